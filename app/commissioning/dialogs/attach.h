#pragma once
// Gives the main window its commissioning (see commissioningwindow.h).

namespace orvane {

class FrmMain;

// Once the window is built, before its start-up runs; `demo` tells that the
// application was started with --demo. Commissioning lives as long as the window.
void attachCommissioning(FrmMain& window, bool demo);

} // namespace orvane
