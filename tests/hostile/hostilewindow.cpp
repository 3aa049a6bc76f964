/*
 * Saves English and port 0, builds the window with one-path dialogs, loads it, opens auto-run,
 * then clears shown messages.
 */
#include "hostilewindow.h"

namespace orvane::autorun {

void HostileWindowTest::SetUp()
{
    writeInfo("Set Language", "Language", "1");
    writeInfo("Port", "Com", "0");
    createWindow(false);
    window->autoRun().setFileDialogs(&dialogs);
    commands = &window->autoRun().commands();
    window->Form_Load();
    window->autoRunCommand();
    dialogs.path = settingsFolder.filePath(QStringLiteral("hostile.arp"));
    presenter.shown.clear();
}

} // namespace orvane::autorun
