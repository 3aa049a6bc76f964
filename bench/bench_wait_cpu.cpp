// Share of one core this process uses (user and system time over wall time)
// while a move of several seconds is awaited against the simulator:
//  1. by ControllerLink alone;
//  2. by the component BrellRun from the shared library, shown, with the
//     position animation running at the highest speed number.
// Prints each in percent.

#include "benchlink.h"
#include "headlesshost.h"
#include "logic/link/protocol.h"
#include "machineload.h"
#include "processtimes.h"
#include "profilefile.h"

#include <tarnix/brellrun.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <optional>

using namespace tarnix;

namespace {

constexpr int kLinkSpeedNumber = 99;     // 3055.6 steps per second
constexpr int kHighestSpeedNumber = 255; // 7822.2 steps per second
constexpr std::int16_t kAxisX = 0;

// (number + 1) × 22000 / 720, e.g. 99 gives 3055.6 and 255 gives 7822.2 steps per second.
double stepsPerSecond(int speedNumber) { return (speedNumber + 1) * 22000.0 / 720.0; }

// For example, 5 s at speed 99 is 15277.8, which rounds to 15278 steps.
std::int32_t stepsFor(double seconds, int speedNumber)
{
    return std::int32_t(std::lround(seconds * stepsPerSecond(speedNumber)));
}

// share() is CPU over wall time in percent, e.g. 0.01 s over 5 s gives 0.2 %.
struct WaitFigures {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double share() const { return 100.0 * cpuSeconds / wallSeconds; }
};

// Whole-process CPU time is read before and after wait(), so every thread of the process counts,
// not only the caller.
template <typename Wait>
WaitFigures measure(Wait&& wait)
{
    const double cpuBefore = testing::processCpuSeconds();
    const testing::Stopwatch stopwatch;
    wait();
    return {stopwatch.seconds(), testing::processCpuSeconds() - cpuBefore};
}

// The folder of libTarnix: the component reads SerialPorts.ini and its
// parameter files there, and only there.
QString componentLibraryFolder()
{
    // dladdr on a function of the library yields the path of the shared object that contains it.
    // On failure, an empty string is returned.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&tarnix::createControl), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// The port's parameter file beside the component, with axis X a translation
// stage (1.8°, subdivision 8, lead 4 mm: 0.0025 mm per step, travel 100 mm).
// A file that was there before is put back afterwards.
class BenchParameterFile {
public:
    BenchParameterFile(const QString& folder, int port)
        : m_path(QDir(folder).filePath(QStringLiteral("BrellParameter%1.ini").arg(port)))
    {
        // Any content already at the path is kept for the destructor.
        if (QFile old(m_path); old.open(QIODevice::ReadOnly))
            m_previous = old.readAll();
        // Removed so that the new file holds only the keys below.
        QFile::remove(m_path);
        const std::pair<const char*, const char*> keys[] = {{"Type", "1"}, {"RunUnit", "0"}, {"MotorAngle", "0"},
            {"Pitch", "4"}, {"ChuanDongVal", "0"}, {"XiFen", "0"}, {"Travel", "100"}};
        // m_written comes after the call in the &&, so every key is still attempted after a
        // failure, while any single failure clears the flag.
        for (const auto& [key, value] : keys)
            m_written = WriteIniValue(QStringLiteral("Dimension1"), QLatin1String(key), QLatin1String(value), m_path) && m_written;
    }
    // Without an earlier file, the path is simply left removed.
    ~BenchParameterFile()
    {
        QFile::remove(m_path);
        if (QFile old(m_path); m_previous && old.open(QIODevice::WriteOnly))
            old.write(*m_previous);
    }
    // Not copyable, so that two objects never restore the same file.
    BenchParameterFile(const BenchParameterFile&) = delete;
    BenchParameterFile& operator=(const BenchParameterFile&) = delete;

    bool written() const { return m_written; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    std::optional<QByteArray> m_previous;
    bool m_written = true;
};

bool awaitWithLink(const testing::SimulatorProcess& simulator, double seconds)
{
    ControllerLink link;
    if (!bench::openLink(simulator, link))
        return false;
    // The simulator is started with --speed 99, the speed used for these steps; 5 s gives 15278
    // steps.
    const std::int32_t steps = stepsFor(seconds, kLinkSpeedNumber);
    const WaitFigures figures = measure(
        [&] { link.Exchange(protocol::moveCommand(kAxisX, steps), protocol::MotionReply, link.timeouts().motionReply); });
    std::printf("ControllerLink, speed %d: move of %d steps awaited for %.3f s, reply %s\n", kLinkSpeedNumber, steps,
        figures.wallSeconds, link.blnReplyDone() ? "complete" : "NOT complete");
    std::printf("  CPU %.4f s = %.3f %% of one core (goal < 0.5 %%), %s\n", figures.cpuSeconds, figures.share(),
        qPrintable(testing::machineLoad()));
    return link.blnReplyDone();
}

bool awaitWithComponent(const testing::SimulatorProcess& simulator, double seconds)
{
    // The file is written before PortOpen, and the parameter flag checked below confirms axis X
    // was configured.
    BenchParameterFile parameters(componentLibraryFolder(), simulator.portNumber());
    if (!parameters.written()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(parameters.path()));
        return false;
    }
    testing::PrintingPresenter presenter;
    BrellRun component;
    component.setMessagePresenter(&presenter);
    // Shown, with pending events handled once, so the measured wait includes a visible window.
    component.show();
    QApplication::processEvents();

    component.PortOpen(std::int16_t(simulator.portNumber()));
    if (!component.blnConnectStatus() || !component.blnParameterFlag()) {
        std::fprintf(stderr, "component: not connected with a configured axis X: %s\n",
            qPrintable(component.lastConnectionError()));
        return false;
    }
    // The step count uses intSpeed() as read back, and the return value checks it against 255.
    component.ChangeSpeed(kHighestSpeedNumber);
    const std::int32_t start = component.lngStep(kAxisX);
    const std::int32_t steps = stepsFor(seconds, component.intSpeed());
    const WaitFigures figures = measure([&] { component.RunStep(kAxisX, steps); });
    // Arrival means the position read back after RunStep equals the start plus the requested
    // steps.
    const bool arrived = component.lngStep(kAxisX) == start + steps;
    std::printf("BrellRun (shown, %s platform), speed %d: RunStep of %d steps on X took %.3f s, position %s\n",
        qPrintable(QGuiApplication::platformName()), component.intSpeed(), steps, figures.wallSeconds,
        arrived ? "read back" : "NOT reached");
    std::printf("  CPU %.4f s = %.3f %% of one core (goal < 0.5 %%), %s\n", figures.cpuSeconds, figures.share(),
        qPrintable(testing::machineLoad()));
    component.PortClose();
    // Passes only if X arrived, the speed stayed at the highest number, and the presenter showed
    // no message.
    return arrived && component.intSpeed() == kHighestSpeedNumber && presenter.shown() == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    testing::useOffscreenWithoutDisplay();
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("CPU share of the link and of the component while they await a long move."));
    parser.addHelpOption();
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Length of each move (default 5)."), QStringLiteral("s"), QStringLiteral("5"));
    parser.addOption(secondsOption);
    parser.process(application);
    // Moves shorter than 0.5 s are raised to 0.5 s.
    const double seconds = std::max(0.5, parser.value(secondsOption).toDouble());

    // Registered beside the component library, where the component looks for it.
    testing::SimulatorProcess simulator(bench::kBenchPort, {QStringLiteral("--speed"), QString::number(kLinkSpeedNumber)});
    simulator.registerIn(componentLibraryFolder());
    if (!bench::startSimulator(simulator))
        return 1;
    // Both waits always run, even when the first fails, and the exit code combines them.
    const bool linkOk = awaitWithLink(simulator, seconds);
    const bool componentOk = awaitWithComponent(simulator, seconds);
    return linkOk && componentOk ? 0 : 1;
}
