// Orvane: the motion-control application. It hosts the component
// "Tarnix.BrellRun" from libTarnix in its folder.
//
// Usage: Orvane [--demo] [--remote] [--port N] [--remote-socket PATH] | --help | --version | --paths
//   --demo    try it without a controller: when no controller is configured for
//             the port (the saved one, port 1 when none is saved), start the
//             controller simulator on that port for as long as the application runs.
//             Without it, the status bar points such a port to Connection →
//             Serial ports…
//   --remote  switch remote control on at start (Function menu otherwise):
//             scripts of this user drive the application through the socket
//             $XDG_RUNTIME_DIR/orvane/control.sock.
//   --port N, --remote-socket PATH: shell/startoptions.h.
// Where its files live is decided here, once (shell/programplaces.h).

#include "shell/frmmain.h"
#include "shell/programinfo.h"
#include "shell/programplaces.h"
#include "shell/settingsfile.h"
#include "shell/simulatorstart.h"
#include "shell/startoptions.h"

#include "commissioning/dialogs/attach.h"
#include "dryrun/dialog/attach.h"
#include "journal/shell/attach.h"
#include "journal/logic/motionjournal.h"
#include "journalstation.h"
#include "journaltrust.h"
#include "remoteapplication.h"
#include "remotecontrol.h"
#include "remoteserver.h"
#include "routedmessages.h"

#include <tarnix/brellrun.h>

#include <cstdio>
#include <optional>

int main(int argc, char** argv)
{
    if (orvane::asksForInformation(argc, argv)) {
        // Answered without a window, so without a display too.
        const QCoreApplication information(argc, argv);
        return orvane::answerInformation(QCoreApplication::arguments(), QCoreApplication::applicationDirPath(),
                                         orvane::remote::RemoteServer::kProtocol);
    }
    orvane::remote::RemoteApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    const orvane::ProgramPlaces places = orvane::ProgramPlaces::of(QApplication::applicationDirPath());
    QStringList unwritable = places.writeProblems();
    const QString settingsFile = places.settingsFile(&unwritable);
    const bool english = orvane::isEnglish(orvane::LoadSettings(settingsFile).intAppLanguage);
    const orvane::StartOptions options = orvane::parseStartOptions(QApplication::arguments(), english);
    if (!options.problem.isEmpty()) {
        std::fprintf(stderr, "Orvane: %s\n", qPrintable(options.problem));
        return 2;
    }

    orvane::SimulatorLauncher simulator;
    int simulatorPort = 0;
    if (options.demo) {
        const orvane::DemoPlan plan = orvane::planDemo(settingsFile, places.component, options.port);
        QString error;
        if (!orvane::prepareDemo(plan, settingsFile, places, simulator, &error))
            std::fprintf(stderr, "Orvane: the controller simulator could not be started: %s\n", qPrintable(error));
        else if (plan.startSimulator)
            simulatorPort = plan.port;
    }

    // Message boxes, except those a script's request raises itself.
    orvane::remote::RoutedMessages messages;
    // Remote reads report the journal's position trust; it goes after the window.
    std::optional<orvane::remote::JournalTrust> trust;
    // ... and the link's state and a script's connection from its reconnection.
    std::optional<orvane::remote::JournalStation> station;
    orvane::FrmMain window(settingsFile, &messages);
    window.BrellRun1()->setFileFolder(places.componentFolder());
    unwritable.removeDuplicates();
    window.setStorageProblems(unwritable);
    orvane::attachDryRun(window);
    auto* remote = new orvane::remote::RemoteControl(window, messages);
    orvane::attachJournal(window, places.application.configFolder, places.application.stateFolder);
    orvane::attachCommissioning(window, options.demo);
    trust.emplace(orvane::journalOf(window)->trust(), [&window] {
        const tarnix::BrellRun& component = *window.BrellRun1();
        return component.blnConnectStatus() ? int(component.intCurrentPort()) : 0;
    });
    remote->setPositionTrust(&*trust);
    station.emplace(*orvane::reconnectionOf(window));
    remote->setStation(&*station);
    remote->setSocketPlace(options.remoteSocket.isEmpty() ? orvane::remote::defaultSocketPlace(options.port)
                                                          : orvane::remote::socketPlaceAt(options.remoteSocket));
    window.setPortForThisRun(options.port);
    window.setSimulatorPort(simulatorPort);
    window.Form_Load();
    window.show();
    if (options.remote) {
        const auto started = remote->switchOn();
        if (!started.ok)
            std::fprintf(stderr, "Orvane: %s\n", qPrintable(started.problem));
    }
    return app.exec();
}
