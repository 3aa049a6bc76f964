// random_driver: drives the component through its published members with
// random calls against the controller simulator, checking after every call
// what a host can read. Usage: random_driver [--seed N] [--duration SECONDS]
// [--port N]. Exit code 0: no violation; 1: a violation (the seed and the
// last calls are printed); 2: the run could not be set up.

#include "headlesshost.h"
#include "randomdriver.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>
#include <dlfcn.h>
#include <random>

namespace {

// The folder of the component library: its SerialPorts.ini and parameter
// files are the ones the component reads.
QString componentFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&tarnix::createControl), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

} // namespace

int main(int argc, char** argv)
{
    tarnix::testing::useOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption seed("seed", "Seed of the random calls (default: a random one).", "N");
    const QCommandLineOption duration("duration", "Seconds to drive (default 30).", "SECONDS", "30");
    const QCommandLineOption port("port", "Serial port number of the simulator, 1 to 16 (default 7).", "N", "7");
    parser.addOptions({seed, duration, port});
    parser.process(app);

    tarnix::randomdriver::DriverOptions options;
    bool ok = true;
    options.seed = parser.isSet(seed) ? parser.value(seed).toULongLong(&ok) : std::random_device()();
    if (!ok)
        parser.showHelp(2);
    options.durationSeconds = parser.value(duration).toDouble(&ok);
    if (!ok || options.durationSeconds < 0)
        parser.showHelp(2);
    options.port = parser.value(port).toInt(&ok);
    if (!ok || options.port < 1 || options.port > 16)
        parser.showHelp(2);

    const QString folder = componentFolder();
    if (folder.isEmpty()) {
        std::fprintf(stderr, "cannot find the component library's folder\n");
        return 2;
    }
    std::printf("random driver: seed %llu, %.0f s, component folder %s\n",
                static_cast<unsigned long long>(options.seed), options.durationSeconds, qPrintable(folder));
    std::fflush(stdout);
    tarnix::randomdriver::RandomDriver driver(options, folder);
    return driver.run();
}
