#include "attach.h"

#include "dryruncommands.h"

#include "autoruncommands.h"
#include "autorunwidget.h"

#include "shell/frmmain.h"

#include <QCoreApplication>
#include <QDir>

namespace orvane {

void attachDryRun(FrmMain& window)
{
    // The simulator ships beside the application.
    const QString simulator = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("brellsim"));
    new dryrun::DryRunCommands(window, window.autoRun().commands(), simulator); // a child of the window
}

} // namespace orvane
