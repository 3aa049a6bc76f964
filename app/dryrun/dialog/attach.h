#pragma once
// Gives the main window its dry run: the button beside the run buttons, the
// remaining time beside the progress bars, and the dialog DlgDryRun.

namespace orvane {

class FrmMain;

// After the auto-run is attached (attachAutoRun), before the start-up runs.
// The dry run lives as long as the window.
void attachDryRun(FrmMain& window);

} // namespace orvane
