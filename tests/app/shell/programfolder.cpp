/*
 * Prepares a folder from which the real program runs as a portable copy: the program with its
 * library, Info.ini for English and a port, and that port's parameter file with two axes. Each
 * function returns false when a copy or write fails.
 */
#include "programfolder.h"

#include "profilefile.h"

#include <QDir>
#include <QFile>
#include <utility>
#include <vector>

namespace orvane::testing {

bool copyProgram(const QString& folder, const QString& orvane, const QString& tarnix, const QString& soname)
{
    const QDir dir(folder);
    const QString program = dir.filePath(QStringLiteral("Orvane"));
    // The copy is portable, as a user makes it: its files stay beside it.
    QFile marker(dir.filePath(QStringLiteral("Orvane.portable")));
    // QFile::copy does not overwrite, so the folder must not already hold these files. Copying the
    // permissions keeps the program executable. The chain stops at the first failure, and the
    // empty marker file is only opened for writing.
    return QFile::copy(orvane, program) && QFile::copy(tarnix, dir.filePath(soname))
           && QFile::setPermissions(program, QFile::permissions(orvane)) && marker.open(QIODevice::WriteOnly);
}

bool writeStartSettings(const QString& folder, int port)
{
    const QString file = QDir(folder).filePath(QStringLiteral("Info.ini"));
    return tarnix::WriteIniValue(QStringLiteral("Set Language"), QStringLiteral("Language"), QStringLiteral("1"), file)
           && tarnix::WriteIniValue(QStringLiteral("Port"), QStringLiteral("Com"), QString::number(port), file);
}

bool writeTwoAxes(const QString& folder, int port)
{
    // The file name carries the port, so port 2 gives BrellParameter2.ini.
    const QString file = QDir(folder).filePath(QStringLiteral("BrellParameter%1.ini").arg(port));
    const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> sections{
        {"Dimension1",
         {{"Type", "1"}, {"RunUnit", "0"}, {"MotorAngle", "0"}, {"Pitch", "4"}, {"ChuanDongVal", "0"},
          {"XiFen", "0"}, {"Travel", "100"}, {"RelativePos1", "1"}}},
        {"Dimension2",
         {{"Type", "3"}, {"RunUnit", "1"}, {"MotorAngle", "0"}, {"Pitch", "0"}, {"ChuanDongVal", "180"},
          {"XiFen", "0"}, {"Travel", "25"}}},
    };
    // Keys are written one at a time, and the first failed write ends the loop with false. Keys
    // written before it stay in the file.
    for (const auto& [section, keys] : sections)
        for (const auto& [key, value] : keys)
            if (!tarnix::WriteIniValue(QLatin1String(section), QLatin1String(key), QLatin1String(value), file))
                return false;
    return true;
}

} // namespace orvane::testing
