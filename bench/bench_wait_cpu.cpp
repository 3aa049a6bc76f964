// Share of one core this process uses while ControllerLink awaits the end of
// a move of several seconds against the simulator (user and system time over
// wall time). Prints it in percent.

#include "benchlink.h"
#include "link/protocol.h"
#include "processtimes.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cmath>
#include <cstdio>

using namespace tarnix;

namespace {
constexpr int kSpeedNumber = 99; // (99 + 1) × 22000 / 720 = 3055.6 steps per second
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("CPU share of the link while it awaits a long move."));
    parser.addHelpOption();
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Length of the move (default 5)."), QStringLiteral("s"), QStringLiteral("5"));
    parser.addOption(secondsOption);
    parser.process(application);
    const double seconds = std::max(0.5, parser.value(secondsOption).toDouble());

    testing::SimulatorProcess simulator(bench::kBenchPort, {QStringLiteral("--speed"), QString::number(kSpeedNumber)});
    ControllerLink link;
    if (!bench::startSimulator(simulator) || !bench::openLink(simulator, link))
        return 1;

    const auto steps = std::int32_t(std::lround(seconds * (kSpeedNumber + 1) * 22000.0 / 720.0));
    const double cpuBefore = testing::processCpuSeconds();
    const testing::Stopwatch stopwatch;
    link.Exchange(protocol::moveCommand(0, steps), protocol::MotionReply, link.timeouts().motionReply);
    const double wall = stopwatch.seconds();
    const double cpu = testing::processCpuSeconds() - cpuBefore;

    std::printf("move of %d steps awaited for %.3f s, reply %s\n", steps, wall,
        link.blnReplyDone() ? "complete" : "NOT complete");
    std::printf("CPU during the wait: %.4f s = %.3f %% of one core (goal < 0.5 %%)\n", cpu, 100.0 * cpu / wall);
    return link.blnReplyDone() ? 0 : 1;
}
