#pragma once
// Where the component keeps the axis parameters of a serial port: the file
// "BrellParameter<port>.ini" in the component's folder.

#include <QString>

namespace tarnix {

// "BrellParameter" + port + ".ini".
QString parameterFileName(int port);

// The parameter file of the port in the folder; a separator is put between
// them unless the folder already ends with one.
QString parameterFilePath(const QString& folder, int port);

} // namespace tarnix
