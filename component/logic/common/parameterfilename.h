#pragma once
// Where the component keeps the files of a serial port in its folder: the
// axis parameters in "BrellParameter<port>.ini", the motion settings
// (backlash, soft limits) in "BrellMotion<port>.ini" beside it.

#include <QString>

namespace tarnix {

// "BrellParameter" + port + ".ini".
QString parameterFileName(int port);

// The parameter file of the port in the folder; a separator is put between
// them unless the folder already ends with one.
QString parameterFilePath(const QString& folder, int port);

// "BrellMotion" + port + ".ini".
QString motionFileName(int port);

} // namespace tarnix
