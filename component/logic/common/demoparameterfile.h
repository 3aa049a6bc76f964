#pragma once
// The demo parameter file, so the component can be tried against the
// controller simulator at once: a translation stage on X, a rotary stage on Y
// and a goniometer stage on Z. The application's demo start (Orvane --demo)
// and the simulator (brellsim --demo-parameters) write it for a port that has
// no parameter file yet.

#include "filewrite.h"

#include <QString>

namespace tarnix {

// Writes the parameter file of the port in the folder; fails with the
// reason when it could not be written.
FileWrite writeDemoParameterFile(const QString& folder, int port);

} // namespace tarnix
