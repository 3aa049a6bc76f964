#include "attach.h"

#include "dryruncommands.h"

#include "autorunwindow.h"

#include "shell/frmmain.h"

#include <QCoreApplication>
#include <QDir>

namespace orvane {

void attachDryRun(FrmMain& window)
{
    auto* autoRun = window.findChild<autorun::AutoRunCommands*>(QStringLiteral("AutoRunCommands"));
    if (!autoRun)
        return;
    // The simulator ships beside the application.
    const QString simulator = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("brellsim"));
    new dryrun::DryRunCommands(window, *autoRun, simulator); // a child of the window
}

} // namespace orvane
