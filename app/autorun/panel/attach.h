#pragma once
// Gives the main window its auto-run: the step table editor in the panel,
// the project commands, and the run engine over the window's component.

namespace orvane {

class FrmMain;

// Once the window is built, before its start-up runs. The auto-run lives as
// long as the window.
void attachAutoRun(FrmMain& window);

} // namespace orvane
