// What the component costs while it waits on a failing controller: runs the
// fault matrix's cells whose wait lasts (no answer, late answers, answers in
// single characters, a line without end, a hang-up in a motion) and prints
// per cell the wall time of the call, the process's CPU time over it
// (user and system), and the growth of the resident and peak resident size.
// Cells above 5 % of a core, or whose memory grew by more than 1 MiB, are
// marked.

#include "faultmatrix.h"
#include "headlesshost.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <vector>

using namespace tarnix::faults;

namespace {

constexpr double kCpuGoalPercent = 5.0;
constexpr long kMemoryGrowthLimitKb = 1024;
// Shorter calls are mostly the cost of starting and ending the call, not of a wait.
constexpr double kShortestJudgedWait = 0.5;

const Fault kWaitingFaults[] = {Fault::Silent, Fault::Late, Fault::Split, Fault::Babble, Fault::HangupInMotion};

std::vector<Fault> chosenFaults(const QStringList& names)
{
    if (names.isEmpty())
        return {std::begin(kWaitingFaults), std::end(kWaitingFaults)};
    std::vector<Fault> faults;
    for (Fault fault : kFaults)
        if (names.contains(QLatin1String(faultName(fault)), Qt::CaseInsensitive))
            faults.push_back(fault);
    return faults;
}

} // namespace

int main(int argc, char* argv[])
{
    tarnix::testing::useOffscreenWithoutDisplay();
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("CPU share and memory growth of the component while it waits on a failing controller."));
    parser.addHelpOption();
    const QCommandLineOption faultsOption(QStringLiteral("faults"),
        QStringLiteral("Comma-separated columns, e.g. Silent,Babble (default: Silent, Late, Split, Babble, Hangup)."),
        QStringLiteral("names"));
    parser.addOption(faultsOption);
    parser.process(application);
    const std::vector<Fault> faults = chosenFaults(parser.value(faultsOption).split(u',', Qt::SkipEmptyParts));

    // Loads what the first call of the process would otherwise count.
    runCell(cellFor(Row::RunStep, Fault::Split));

    std::printf("%-12s %-8s %8s %8s %7s %10s %10s  %s\n", "sequence", "fault", "wall s", "CPU s", "CPU %",
        "RSS +KiB", "peak +KiB", "mark");
    int marked = 0;
    int failedToStage = 0;
    for (Fault fault : faults) {
        for (Row row : kRows) {
            const Cell cell = cellFor(row, fault);
            if (!cell.applies())
                continue;
            const Observation seen = runCell(cell);
            if (!seen.staged) {
                std::printf("%-12s %-8s not staged: %s\n", rowName(row), faultName(fault), qPrintable(seen.stagingError));
                ++failedToStage;
                continue;
            }
            const bool judged = seen.wallSeconds >= kShortestJudgedWait;
            const double share = 100.0 * seen.cpuSeconds / seen.wallSeconds;
            QStringList marks;
            if (judged && share > kCpuGoalPercent)
                marks << QStringLiteral("CPU > 5 %");
            if (seen.rssGrowthKb > kMemoryGrowthLimitKb || seen.peakRssGrowthKb > kMemoryGrowthLimitKb)
                marks << QStringLiteral("memory grew");
            if (!judged)
                marks << QStringLiteral("(too short to judge the CPU)");
            marked += judged && !marks.isEmpty() ? 1 : 0;
            std::printf("%-12s %-8s %8.3f %8.4f %7.2f %10ld %10ld  %s\n", rowName(row), faultName(fault),
                seen.wallSeconds, seen.cpuSeconds, share, seen.rssGrowthKb, seen.peakRssGrowthKb,
                qPrintable(marks.join(QStringLiteral(", "))));
            std::fflush(stdout);
        }
    }
    std::printf("goal: under %.0f %% of one core and no memory growth while waiting; %d cell(s) marked\n",
        kCpuGoalPercent, marked);
    return failedToStage == 0 ? 0 : 1;
}
