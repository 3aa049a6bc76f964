/*
 * Judges a project path from stat and access alone, without opening it. It returns the first
 * refusal that applies, in this order: not a regular file, larger than kLargestProjectFile, not
 * readable.
 */
#include "projectfile.h"

#include "remotetexts.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace orvane::remote {

Refusal projectFileRefusal(const QString& path, bool english)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return {}; // the window's open says so in its own words
    if (!S_ISREG(status.st_mode))
        return {QStringLiteral("not-a-file"), texts::kProjectNotAFile.in(english).arg(path)};
    // The message gives the limit in kibibytes, 1024 for one mebibyte.
    if (status.st_size > kLargestProjectFile)
        return {QStringLiteral("file-too-large"),
                texts::kProjectFileTooLarge.in(english).arg(path).arg(kLargestProjectFile / 1024)};
    if (::access(name.constData(), R_OK) != 0)
        return {QStringLiteral("file-not-readable"), texts::kProjectFileNotReadable.in(english).arg(path)};
    return {};
}

} // namespace orvane::remote
