/*
 * Brings up the real program for an end-to-end run in a fixed order: copy the program files into
 * the run's own temporary folder, write its start settings and two axes, start a simulator
 * registered in that folder, then launch the program on the display. The first step that fails
 * returns its reason, and no later step runs.
 */
#include "programrun.h"

#include "programfolder.h"

#include <QDir>

namespace orvane::testing {

QString ProgramRun::start(int port, const QString& display, const QString& title, const QString& orvanePath,
                          const QString& tarnixPath, const QString& tarnixSoname)
{
    if (!copyProgram(folder.path(), orvanePath, tarnixPath, tarnixSoname))
        return QStringLiteral("the program could not be copied");
    if (!writeStartSettings(folder.path(), port) || !writeTwoAxes(folder.path(), port))
        return QStringLiteral("the settings could not be written");
    // The simulator must exist and be registered in the folder before the program starts, so that
    // the program finds it on the port at start-up.
    simulator = std::make_unique<tarnix::testing::SimulatorProcess>(
        port, QStringList{QStringLiteral("--time-scale"), QStringLiteral("20")});
    simulator->registerIn(folder.path());
    QString reason;
    if (!simulator->start(&reason))
        return reason;

    orvane.setProcessEnvironment(environmentFor(display));
    orvane.setProcessChannelMode(QProcess::ForwardedChannels);
    orvane.start(QDir(folder.path()).filePath(QStringLiteral("Orvane")), {});
    // The process gets 5 seconds to start, then its window up to 20 seconds to appear; an empty
    // result means both succeeded.
    if (!orvane.waitForStarted(5000))
        return QStringLiteral("the program did not start");
    window = waitForWindow(display, title, 20000);
    return window ? QString() : QStringLiteral("no main window appeared");
}

} // namespace orvane::testing
