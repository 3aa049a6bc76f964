// Start-up of the real program: time from starting Orvane to its main window
// shown on the screen and connected to the controller simulator, and the
// resident memory of the program at that moment.
//
// Orvane runs from a folder of its own (copies of the program and of the
// component library, Info.ini asking for port 9, a parameter file with two
// configured axes) on a private Xvfb display. It connects during start-up,
// before its window is shown, so the window's appearance marks a finished
// connection; the simulator's log confirms it.
//
// Options: --runs N (default 5).

#include "machineload.h"
#include "programfolder.h"
#include "simulatorprocess.h"
#include "xsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPort = 9;

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--runs")); at >= 0 && at + 1 < arguments.size())
        runs = std::max(1, arguments[at + 1].toInt());

    using namespace orvane::testing;
    XServer server;
    QString reason;
    if (!server.start(&reason)) {
        std::fprintf(stderr, "bench_startup: %s\n", qPrintable(reason));
        return 1;
    }
    QTemporaryDir folder;
    if (!copyProgram(folder.path(), ORVANE_PATH, TARNIX_PATH, TARNIX_SONAME) || !writeStartSettings(folder.path(), kPort)
        || !writeTwoAxes(folder.path(), kPort)) {
        std::fprintf(stderr, "bench_startup: the program folder could not be prepared\n");
        return 1;
    }
    tarnix::testing::SimulatorProcess simulator(kPort);
    simulator.registerIn(folder.path());
    if (!simulator.start(&reason)) {
        std::fprintf(stderr, "bench_startup: %s\n", qPrintable(reason));
        return 1;
    }

    std::printf("Orvane start-up to a shown, connected main window (simulator on port %d, Xvfb)\n", kPort);
    std::vector<double> times;
    std::vector<long> memories;
    for (int run = 0; run <= runs; ++run) { // run 0 warms the caches and is not counted
        const qsizetype logBefore = simulator.loggedCommands().size();
        QProcess orvane;
        orvane.setProcessEnvironment(environmentFor(server.display()));
        QElapsedTimer clock;
        clock.start();
        orvane.start(QDir(folder.path()).filePath(QStringLiteral("Orvane")), {});
        const auto window = waitForWindow(server.display(), QStringLiteral("Orvane Motion Control"), 20000);
        const double seconds = clock.nsecsElapsed() / 1e9;
        const long kib = residentKiB(orvane.processId());
        const QStringList commands = simulator.loggedCommands().mid(logBefore);
        orvane.kill();
        orvane.waitForFinished(5000);
        if (!window || !commands.contains(QStringLiteral("?H"))) {
            std::fprintf(stderr, "bench_startup: run %d: %s\n", run,
                         window ? "the program did not connect" : "no main window appeared");
            return 1;
        }
        if (run == 0)
            continue;
        times.push_back(seconds);
        memories.push_back(kib);
        std::printf("run %d: %.3f s, %.1f MB resident, %s\n", run, seconds, kib / 1024.0,
                    qPrintable(tarnix::testing::machineLoad()));
    }
    std::printf("median: %.3f s (goal < 0.2 s), %.1f MB resident (goal < 50 MB), %s\n", median(times),
                median(memories) / 1024.0, qPrintable(tarnix::testing::machineLoad()));
    return 0;
}
