// The dry run's estimate:
//  1. its time on 100 steps over all six axes whose cycles and running times
//     are all 2147483647, with displacements up to 2147483647 steps, every
//     speed number and delays (goal: under 1 ms);
//  2. the estimate against real runs on the simulator paced at 9600 baud at
//     time scale 1, for five projects: measured / estimated duration (goal:
//     within 2 %);
//  3. what a rehearsal costs per command beside its motions and delays (the
//     figure the dry run plans its rehearsals with).
//
// The runs drive the component BrellRun from the shared library through the
// run engine, as in the application; the simulator registers port 12 beside
// the library, and the port's parameter file is written there for the runs
// and put back afterwards.
//
// Options: --estimates N (default 2000), --no-runs.

#include "dryrun.h"
#include "estimate.h"
#include "runplan.h"

#include "autorunengine.h"
#include "benchcomponent.h"
#include "brellrundevice.h"
#include "fakepanel.h"
#include "headlesshost.h"
#include "parameterfiles.h"
#include "simulatorprocess.h"

#include <tarnix/brellrun.h>

#include <QApplication>
#include <QCommandLineParser>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

using namespace orvane::dryrun;
using namespace orvane::autorun;
using Clock = std::chrono::steady_clock;

namespace {

// Times the dry run's estimate on the largest project, then compares it with real runs of five
// projects on the simulator, and finally prices a rehearsal per command. main always does the
// timing, and runs the comparison unless --no-runs is given. compareWithRuns writes the port's
// parameter file before it starts the simulator and connects the component. Each project's
// estimate is taken from a device snapshot made just before that project's run, so it starts from
// the positions the previous run left. The exit code is 1 only when the parameter file, the
// connection or the rehearsal fails.
constexpr int kPort = 12;

// 100 steps over the six axes (X, Y, Z in millimetres, R, T1, T2 in steps),
// every count at its largest.
AutoRunProject largestProject()
{
    AutoRunProject r;
    r.strAxisFlags = QStringLiteral("111111");
    for (int i = 0; i < kAxisCount; ++i) {
        r.strUnit[std::size_t(i)] = i < 3 ? QStringLiteral("0") : QStringLiteral("2");
        r.strStartPos[std::size_t(i)] = QStringLiteral("0");
    }
    r.strTotalCycles = QStringLiteral("2147483647");
    r.strStepCount = QStringLiteral("100");
    r.resizeSteps(100);
    // A fixed seed, so every invocation times the same record.
    std::mt19937 random(100);
    for (std::size_t s = 0; s < 100; ++s) {
        // Steps go to the axes in turn (step s to axis s % kAxisCount), so each axis gets several
        // of the 100 steps.
        const int axis = int(s % kAxisCount);
        const double sign = random() % 2 ? 1 : -1;
        r.strSteps[StepAxis][s] = QString::number(axis);
        // Millimetre displacements are a random count below 5000000 divided by 7, up to about
        // 714285.7 with as many as 12 significant digits, so they are rarely whole steps.
        // Step-axis displacements reach 2147483646.
        r.strSteps[StepDisplacement][s] = axis < 3 ? QString::number(sign * double(random() % 5000000) / 7.0, 'g', 12)
                                                   : QString::number(sign * double(random() % 2147483647), 'f', 0);
        // Speeds range over 0 to 255.
        r.strSteps[StepSpeed][s] = QString::number(random() % 256);
        r.strSteps[StepDelay][s] = QStringLiteral("0.25");
        r.strSteps[StepRunningTime][s] = QStringLiteral("2147483647");
    }
    return r;
}

void timeTheEstimate(int times)
{
    // The record is built once, outside the timed loop. Each timed call still parses its strings
    // through planRun.
    const AutoRunProject record = largestProject();
    DeviceState device;
    device.types.fill(StageTranslation);
    device.minDisplace.fill(0.0025);
    device.steps.fill(1234);
    device.positions.fill(3.085);
    device.speed = 100;
    std::vector<double> micros;
    Estimate e;
    for (int i = 0; i < times; ++i) {
        const auto start = Clock::now();
        // e keeps the last iteration's estimate, which is printed below.
        e = estimateRun(planRun(record, device));
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    // Sorting lets the percentiles be read by index. With 2000 times, the median is micros[1000]
    // and the 90th percentile is micros[1800]. main passes at least 1, so the vector is never
    // empty.
    std::sort(micros.begin(), micros.end());
    std::printf("Estimate of 100 steps, cycles and running times 2147483647 (reading the record included), %d times\n",
                times);
    std::printf("  median %.1f us, 90th percentile %.1f us (goal under 1000 us)\n", micros[micros.size() / 2],
                micros[micros.size() * 9 / 10]);
    std::printf("  commands %s, duration %s\n", qPrintable(countText(e.commands)),
                qPrintable(clockText(e.duration.roundedSeconds())));
}

struct Project {
    const char* what;
    ProjectInput input;
};

// Enables only the given axis. Each row reads as name, axis cell, displacement, speed, delay and
// repetitions, as the project descriptions below show.
ProjectInput input(const char* cycles, std::vector<std::array<QString, 6>> rows, int axis, int unit, const char* start)
{
    ProjectInput p;
    p.projectName = QStringLiteral("bench");
    p.totalCycles = QLatin1String(cycles);
    p.rows = std::move(rows);
    p.axes[std::size_t(axis)] = {true, true, unit, QLatin1String(start)};
    return p;
}

std::vector<Project> projects()
{
    std::vector<Project> list;
    list.push_back({"X 1 mm at speed 20, 0.3 s delays, 3 times",
                    input("1", {{"P1", "X-Axis", "1", "20", "0.3", "3"}}, 0, UnitMillimetre, "2")});
    list.push_back({"Y +2000 at 60, -2000 at 30 (speed changes)",
                    input("1", {{"P1", "Y-Axis", "2000", "60", "0", "1"}, {"P2", "Y-Axis", "-2000", "30", "0", "1"}}, 1,
                          UnitStep, "0")});
    ProjectInput both = input("2", {{"P1", "X-Axis", "500", "100", "0.5", "2"}, {"P2", "Y-Axis", "300", "20", "0", "1"}},
                              0, UnitStep, "1000");
    // input enabled only X, so Y is switched on here in steps, starting at 0.
    both.axes[1] = {true, true, UnitStep, "0"};
    list.push_back({"X and Y in turn, 2 cycles", both});
    list.push_back({"Y 3000 steps at speed 30, one long move",
                    input("1", {{"P1", "Y-Axis", "3000", "30", "0", "1"}}, 1, UnitStep, "0")});
    list.push_back({"X +20 at 255, 40 times (the line sets the pace)",
                    input("1", {{"P1", "X-Axis", "20", "255", "0", "40"}}, 0, UnitStep, "1000")});
    return list;
}

int compareWithRuns()
{
    // X a translation stage in millimetres, Y a lab jack in steps.
    const tarnix::bench::PortParameterFile parameters(
        kPort, {{0, tarnix::testing::translationStageInMillimetres()}, {1, tarnix::testing::labJackInSteps()}});
    // Nothing is started if the file cannot be written.
    if (!parameters.written()) {
        std::fprintf(stderr, "bench_dryrun_estimate: cannot write the parameter file\n");
        return 1;
    }
    tarnix::testing::SimulatorProcess simulator(kPort, {QStringLiteral("--pace")});
    tarnix::testing::PrintingPresenter presenter;
    tarnix::BrellRun component;
    component.setMessagePresenter(&presenter);
    if (!tarnix::bench::connectToSimulator(simulator, component, "bench_dryrun_estimate"))
        return 1;
    // One device wraps the component for every project's engine and for the snapshots the
    // estimates start from.
    BrellRunDevice device(component);

    std::printf("\nEstimate against runs on brellsim --pace (time scale 1)\n");
    std::printf("  %-50s %10s %10s %8s\n", "project", "estimate s", "measured s", "ratio");
    // Starts at an exact ratio and takes any ratio farther from 1. For example, after 0.99 and
    // 1.015 it holds 1.015, because 0.015 is more than 0.01.
    double worst = 1;
    for (const Project& p : projects()) {
        AutoRunProject record;
        testing::FakePanel panel(record, presenter);
        panel.input = p.input;
        // A fresh record, panel and engine for each project, so the only thing carried between
        // projects is the device's state.
        AutoRunEngine engine(record, device, panel, presenter, [] { return 1; });
        engine.InitHighResCounter();
        const ProjectCheck check = CheckProject(p.input, 1);
        // If CheckProject yields no record, an empty project is estimated.
        const Estimate e = estimateRun(planRun(check.record.value_or(AutoRunProject{}), stateOf(snapshotOf(device))));
        const auto start = Clock::now();
        engine.Run();
        // Only engine.Run is timed, not the check or the estimate.
        const double measured = std::chrono::duration<double>(Clock::now() - start).count();
        const double ratio = measured / e.duration.seconds();
        worst = std::abs(ratio - 1) > std::abs(worst - 1) ? ratio : worst;
        std::printf("  %-50s %10.3f %10.3f %8.4f\n", p.what, e.duration.seconds(), measured, ratio);
    }
    std::printf("  farthest ratio %.4f (goal within 2 %%: 0.98 to 1.02)\n", worst);

    // A rehearsal of the line-bound project: its cost per command.
    DryRun dryRun(tarnix::testing::SimulatorProcess::executablePath());
    DryRunRequest request;
    // 2000 repetitions of a 20-step move at speed 255, so the commands' own cost outweighs the
    // short motions.
    ProjectInput many = input("1", {{"P1", "Y-Axis", "20", "255", "0", "2000"}}, 1, UnitStep, "0");
    request.record = CheckProject(many, 1).record.value_or(AutoRunProject{});
    request.device = snapshotOf(device);
    request.startBoxes[1] = QStringLiteral("0");
    // Fills the start box and axis cell as the panel would for Y.
    request.rowAxisCells = {QStringLiteral("Y-Axis")};
    const DryRunReport report = dryRun.run(request);
    if (!report.rehearsal) {
        std::fprintf(stderr, "bench_dryrun_estimate: the rehearsal did not run\n");
        return 1;
    }
    {
        const double commands = double(report.estimate.commands);
        // The estimate's motion and delay seconds are scaled to the rehearsal's time scale. What
        // remains of the rehearsal's time, divided by the commands, is the per-command cost. For
        // example, a 2.0 s rehearsal with 0.5 s of waits over 2000 commands gives 0.75 ms.
        const double waits = (report.estimate.duration.motionSeconds() + report.estimate.duration.delaySeconds())
                             / report.rehearsal->timeScale;
        std::printf("\nRehearsal of %s commands: %.3f s, %.3f ms per command beside motions and delays "
                    "(the dry run plans with %.3f ms)\n",
                    qPrintable(countText(report.estimate.commands)), report.rehearsal->seconds,
                    (report.rehearsal->seconds - waits) / commands * 1e3, kRehearsalSecondsPerCommand * 1e3);
    }
    // Reached only when every step succeeded. The early returns above leave the port as it is.
    component.PortClose();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    tarnix::testing::useOffscreenWithoutDisplay();
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The dry run's estimate: its cost and its agreement with runs."));
    parser.addHelpOption();
    const QCommandLineOption estimates(QStringLiteral("estimates"), QStringLiteral("Estimates timed (default 2000)."),
                                       QStringLiteral("n"), QStringLiteral("2000"));
    const QCommandLineOption noRuns(QStringLiteral("no-runs"), QStringLiteral("Only time the estimate."));
    parser.addOption(estimates);
    parser.addOption(noRuns);
    parser.process(application);
    // A missing or non-numeric value reads as 0 and is raised to 1, so the timing always has at
    // least one sample.
    timeTheEstimate(std::max(1, parser.value(estimates).toInt()));
    // With --no-runs the program exits 0 after the timing alone.
    return parser.isSet(noRuns) ? 0 : compareWithRuns();
}
