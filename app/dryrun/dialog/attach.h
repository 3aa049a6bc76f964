#pragma once
// Gives the main window its dry run: the button beside the run buttons, the
// remaining time beside the progress bars, and the dialog DlgDryRun.

namespace orvane {

class FrmMain;

// Once the window is built, before its start-up runs.
// The dry run lives as long as the window.
void attachDryRun(FrmMain& window);

} // namespace orvane
