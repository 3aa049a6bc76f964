// Orvane: the motion-control application. It hosts the component
// "Tarnix.BrellRun" from libTarnix in its folder.
//
// Usage: Orvane [--demo]
//   --demo  try it without a controller: when no controller is configured for
//           the saved port (port 1 when none is saved), start the controller
//           simulator on that port for as long as the application runs.

#include "shell/frmmain.h"
#include "shell/settingsfile.h"
#include "shell/simulatorstart.h"

#if defined(ORVANE_WITH_AUTORUN) && __has_include("autorun/attach.h")
#include "autorun/attach.h"
#define ORVANE_ATTACH_AUTORUN 1
#endif
#if defined(ORVANE_WITH_JOURNAL) && __has_include("journal/shell/attach.h")
#include "journal/shell/attach.h"
#define ORVANE_ATTACH_JOURNAL 1
#endif

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    const QString folder = QApplication::applicationDirPath();

    orvane::SimulatorChild simulator;
    int simulatorPort = 0;
    if (QApplication::arguments().contains(QStringLiteral("--demo"))) {
        const orvane::DemoPlan plan = orvane::planDemo(folder);
        QString error;
        if (!orvane::prepareDemo(plan, folder, simulator, &error))
            std::fprintf(stderr, "Orvane: the controller simulator could not be started: %s\n", qPrintable(error));
        else if (plan.startSimulator)
            simulatorPort = plan.port;
    }

    orvane::FrmMain window(orvane::settingsFilePath(folder));
#ifdef ORVANE_ATTACH_AUTORUN
    orvane::attachAutoRun(window);
#endif
#ifdef ORVANE_ATTACH_JOURNAL
    orvane::attachJournal(window, folder);
#endif
    window.setSimulatorPort(simulatorPort);
    window.Form_Load();
    window.show();
    return app.exec();
}
