/*
 * Builds the per-port parameter and motion file names, and joins the parameter file name onto a
 * folder.
 */
#include "parameterfilename.h"

namespace tarnix {

QString parameterFileName(int port) { return QStringLiteral("BrellParameter%1.ini").arg(port); }

QString motionFileName(int port) { return QStringLiteral("BrellMotion%1.ini").arg(port); }

QString parameterFilePath(const QString& folder, int port)
{
    // A slash or a backslash at the end both count, so no second separator is added.
    const bool endsWithSeparator = folder.endsWith(u'/') || folder.endsWith(u'\\');
    return folder + (endsWithSeparator ? QString() : QStringLiteral("/")) + parameterFileName(port);
}

} // namespace tarnix
