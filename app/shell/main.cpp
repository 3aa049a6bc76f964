// Orvane: the motion-control application. It hosts the component
// "Tarnix.BrellRun" from libTarnix in its folder.
//
// Usage: Orvane [--demo] [--remote]
//   --demo    try it without a controller: when no controller is configured for
//             the saved port (port 1 when none is saved), start the controller
//             simulator on that port for as long as the application runs.
//             Without it, the status bar points such a port to Connection →
//             Serial ports…
//   --remote  switch remote control on at start (Function menu otherwise):
//             scripts of this user drive the application through the socket
//             $XDG_RUNTIME_DIR/orvane/control.sock.

#include "shell/frmmain.h"
#include "shell/settingsfile.h"
#include "shell/simulatorstart.h"

#include "commissioning/dialogs/attach.h"
#include "dryrun/dialog/attach.h"
#include "journal/shell/attach.h"
#include "journal/logic/motionjournal.h"
#include "journaltrust.h"
#include "remoteapplication.h"
#include "remotecontrol.h"
#include "routedmessages.h"

#include <tarnix/brellrun.h>

#include <cstdio>
#include <optional>

int main(int argc, char** argv)
{
    orvane::remote::RemoteApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    const QString folder = QApplication::applicationDirPath();

    orvane::SimulatorChild simulator;
    int simulatorPort = 0;
    const bool demo = QApplication::arguments().contains(QStringLiteral("--demo"));
    if (demo) {
        const orvane::DemoPlan plan = orvane::planDemo(folder);
        QString error;
        if (!orvane::prepareDemo(plan, folder, simulator, &error))
            std::fprintf(stderr, "Orvane: the controller simulator could not be started: %s\n", qPrintable(error));
        else if (plan.startSimulator)
            simulatorPort = plan.port;
    }

    // Message boxes, except those a script's request raises itself.
    orvane::remote::RoutedMessages messages;
    // Remote reads report the journal's position trust; it goes after the window.
    std::optional<orvane::remote::JournalTrust> trust;
    orvane::FrmMain window(orvane::settingsFilePath(folder), &messages);
    orvane::attachDryRun(window);
    auto* remote = new orvane::remote::RemoteControl(window, messages);
    orvane::attachJournal(window, folder);
    orvane::attachCommissioning(window, demo);
    trust.emplace(orvane::journalOf(window)->trust(), [&window] {
        const tarnix::BrellRun& component = *window.BrellRun1();
        return component.blnConnectStatus() ? int(component.intCurrentPort()) : 0;
    });
    remote->setPositionTrust(&*trust);
    window.setSimulatorPort(simulatorPort);
    window.Form_Load();
    window.show();
    if (QApplication::arguments().contains(QStringLiteral("--remote"))) {
        const auto started = remote->switchOn();
        if (!started.ok)
            std::fprintf(stderr, "Orvane: %s\n", qPrintable(started.problem));
    }
    return app.exec();
}
