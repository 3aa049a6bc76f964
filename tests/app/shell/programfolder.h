#pragma once
// A folder of its own for the real program: copies of Orvane and of the
// component library, Info.ini and a parameter file, so that the program's
// settings and the simulator's port entry stay out of the build folder.

#include <QString>

namespace orvane::testing {

// Copies the program and the library (under its soname) into the folder.
bool copyProgram(const QString& folder, const QString& orvane, const QString& tarnix, const QString& soname);

// Info.ini asking for English and the port.
bool writeStartSettings(const QString& folder, int port);

// The port's parameter file: X a translation stage in millimetres (0.0025 mm
// per step) whose increment box offers 1 mm, Y a goniometer stage in degrees.
bool writeTwoAxes(const QString& folder, int port);

} // namespace orvane::testing
