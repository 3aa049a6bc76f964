// The dry run against the controller simulator: the window's component
// connected to one simulator (the "real" controller, logging every command),
// the rehearsal with one of its own; and real runs on the paced simulator
// against the estimate.
//
// The component comes from the shared library, as in the application, in a
// folder of this test's own: its port map and parameter files are there.

#include "dryrun.h"
#include "fakepanel.h"

#include "brellrundevice.h"
#include "parameterfiles.h"
#include "recordingpresenter.h"
#include "simulatorprocess.h"

#include <tarnix/brellrun.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>

namespace orvane::dryrun {
namespace {

using autorun::AutoRunProject;
using autorun::ProjectInput;
using autorun::UnitMillimetre;
using autorun::UnitStep;
using tarnix::testing::AxisKeys;

class DryRunOnSimulator : public ::testing::Test {
protected:
    static constexpr int kPort = 7;

    void TearDown() override
    {
        component.PortClose();
        simulator.reset();
        QFile::remove(QDir(folder).filePath(QStringLiteral("BrellParameter%1.ini").arg(kPort)));
    }

    void connectWith(const QStringList& options, const std::vector<std::pair<int, AxisKeys>>& axes)
    {
        QFile::remove(QDir(folder).filePath(QStringLiteral("BrellParameter%1.ini").arg(kPort)));
        for (const auto& [axis, keys] : axes)
            tarnix::testing::writeAxisParameters(folder, kPort, axis, keys);
        simulator = std::make_unique<tarnix::testing::SimulatorProcess>(kPort, options);
        simulator->registerIn(folder);
        QString reason;
        ASSERT_TRUE(simulator->start(&reason)) << reason.toStdString();
        component.setMessagePresenter(&presenter);
        component.PortOpen(kPort);
        ASSERT_TRUE(component.blnConnectStatus()) << component.lastConnectionError().toStdString();
    }

    // The project through the project check; the panel's texts beside it.
    DryRunRequest request(const ProjectInput& input)
    {
        DryRunRequest r;
        const autorun::ProjectCheck check = autorun::CheckProject(input, 1);
        EXPECT_TRUE(check.passed);
        r.record = check.record.value_or(AutoRunProject{});
        r.device = snapshotOf(device);
        for (int i = 0; i < kAxisCount; ++i)
            r.startBoxes[std::size_t(i)] = input.axes[std::size_t(i)].startPos;
        for (const auto& row : input.rows)
            r.rowAxisCells.push_back(row[1]);
        return r;
    }

    const QString folder = QCoreApplication::applicationDirPath();
    std::unique_ptr<tarnix::testing::SimulatorProcess> simulator;
    tarnix::testing::RecordingPresenter presenter;
    tarnix::BrellRun component;
    autorun::BrellRunDevice device{component};
    DryRun dryRun{tarnix::testing::SimulatorProcess::executablePath()};
};

std::string describe(const RehearsalOutcome& outcome)
{
    std::string text;
    for (const Finding& f : outcome.findings)
        text += "kind " + std::to_string(f.kind) + " code " + std::to_string(f.errorCode) + " at cycle "
                + std::to_string(f.where.cycle) + " step " + std::to_string(f.where.step) + " repetition "
                + std::to_string(f.where.repetition) + " axis " + std::to_string(f.where.axis) + ": expected "
                + std::to_string(f.expected) + ", reached " + std::to_string(f.reached) + ' '
                + f.message.toStdString() + '\n';
    return text;
}

ProjectInput project(const char* cycles, std::vector<std::array<QString, 6>> rows)
{
    ProjectInput input;
    input.projectName = QStringLiteral("dry run");
    input.totalCycles = QLatin1String(cycles);
    input.rows = std::move(rows);
    return input;
}

TEST_F(DryRunOnSimulator, SendsNothingToTheControllerAndLeavesTheComponentAsItWas)
{
    connectWith({"--position", "X:1200", "--speed", "40"},
                {{0, tarnix::testing::translationStageInMillimetres()}, {1, tarnix::testing::labJackInSteps()}});
    ProjectInput input = project("3", {{"Procedures1", "X-Axis", "2", "100", "0.5", "2"},
                                       {"Procedures2", "Y-Axis", "-150", "200", "0", "2"}});
    input.axes[0] = {true, true, UnitMillimetre, "4"};
    input.axes[1] = {true, true, UnitStep, "1000"};
    const qsizetype logged = simulator->loggedCommands().size();

    const DryRunReport report = dryRun.run(request(input));

    EXPECT_EQ(simulator->loggedCommands().size(), logged) << "the dry run sent to the controller";
    EXPECT_EQ(component.lngStep(0), 1200);
    EXPECT_EQ(component.lngStep(1), 0);
    EXPECT_EQ(component.intSpeed(), 40);
    EXPECT_FALSE(component.blnBusyStatus());
    EXPECT_TRUE(presenter.shown.isEmpty());
    ASSERT_TRUE(report.rehearsal);
    EXPECT_EQ(report.rehearsal->end, RehearsalOutcome::End::Completed) << report.rehearsal->notStartedReason.toStdString();
    EXPECT_FALSE(report.rehearsal->firstCycleOnly);
    EXPECT_EQ(report.rehearsal->findingCount, Count(0)) << describe(*report.rehearsal);
    EXPECT_EQ(report.rehearsal->reached, (RunPoint{3, 2, 2, 0}));
    // X to 4 mm (1600 steps), then 2 mm twice a cycle; Y to 1000, then back 150 twice a cycle.
    EXPECT_EQ(report.estimate.travelSteps[0], Count(400 + 3 * 2 * 800));
    EXPECT_EQ(report.estimate.travelSteps[1], Count(1000 + 3 * 300));
    // Moves: 2 to the start, 4 a cycle; speed changes: 40 to 100 to 200, twice a cycle.
    EXPECT_EQ(report.estimate.commands, Count(2 * (2 + 3 * 4) + 2 * (3 * 2)));
}

TEST_F(DryRunOnSimulator, ReportsTheHardwareLimitARunWouldReach)
{
    // A lab jack of 50 mm (480000 steps) takes no range check: the second
    // cycle's move passes its limit.
    connectWith({}, {{1, tarnix::testing::labJackInSteps()}});
    ProjectInput input = project("2", {{"Procedures1", "Y-Axis", "300000", "255", "0", "1"}});
    input.axes[1] = {true, true, UnitStep, "0"};

    const DryRunReport report = dryRun.run(request(input));

    EXPECT_FALSE(report.rangeRefusal);
    ASSERT_TRUE(report.rehearsal);
    ASSERT_EQ(report.rehearsal->findingCount, Count(1));
    const Finding& limit = report.rehearsal->findings.at(0);
    EXPECT_EQ(limit.kind, Finding::ErrorAnswer);
    EXPECT_EQ(limit.errorCode, 1);
    EXPECT_EQ(limit.where, (RunPoint{2, 1, 1, 1}));
    EXPECT_EQ(limit.expected, 600000);
    EXPECT_EQ(limit.reached, 480000);
    EXPECT_EQ(component.lngStep(1), 0);
}

TEST_F(DryRunOnSimulator, ARangeRefusalIsReportedWithoutRehearsing)
{
    connectWith({}, {{0, tarnix::testing::translationStageInMillimetres()}});
    ProjectInput input = project("1", {{"Procedures1", "X-Axis", "10", "100", "0", "11"}});
    input.axes[0] = {true, true, UnitMillimetre, "0"};

    const DryRunReport report = dryRun.run(request(input));

    ASSERT_TRUE(report.rangeRefusal);
    EXPECT_TRUE(report.rangeRefusal->text.contains("exceed the travel")) << report.rangeRefusal->text.toStdString();
    EXPECT_FALSE(report.rehearsal);
}

TEST_F(DryRunOnSimulator, ARehearsalLongerThanItsBudgetStopsAndSaysHowFarItCame)
{
    connectWith({}, {{1, tarnix::testing::labJackInSteps()}});
    ProjectInput input = project("2", {{"Procedures1", "Y-Axis", "1", "255", "0", "100000"}});
    input.axes[1] = {true, true, UnitStep, "0"};
    dryRun.setBudgetSeconds(1);

    const DryRunReport report = dryRun.run(request(input));

    ASSERT_TRUE(report.rehearsal);
    EXPECT_EQ(report.rehearsal->end, RehearsalOutcome::End::OutOfTime);
    EXPECT_TRUE(report.rehearsal->firstCycleOnly);
    EXPECT_EQ(report.rehearsal->reached.cycle, 1);
    EXPECT_GT(report.rehearsal->reached.repetition, 10);
    EXPECT_LT(report.rehearsal->seconds, 5);
    EXPECT_EQ(report.rehearsal->findingCount, Count(0)) << describe(*report.rehearsal);
}

// ------------------------------------------------ the estimate against runs

class RunOnPacedSimulator : public DryRunOnSimulator {
protected:
    // Runs the project for real and returns measured / estimated duration.
    double measuredOverEstimated(const ProjectInput& input)
    {
        AutoRunProject record;
        autorun::testing::FakePanel panel(record, presenter);
        panel.input = input;
        autorun::AutoRunEngine engine(record, device, panel, presenter, [] { return 1; });
        engine.InitHighResCounter();
        const DryRunRequest planned = request(input);
        const Estimate estimate = estimateRun(planRun(planned.record, stateOf(planned.device)));
        const auto started = std::chrono::steady_clock::now();
        engine.Run();
        const double measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_EQ(presenter.shown.value(0).text, "The project is completed.");
        presenter.shown.clear();
        return measured / estimate.duration.seconds();
    }
};

TEST_F(RunOnPacedSimulator, MeasuredDurationsAreWithinTwoPercentOfTheEstimate)
{
    connectWith({"--pace", "--position", "X:800"},
                {{0, tarnix::testing::translationStageInMillimetres()}, {1, tarnix::testing::labJackInSteps()}});
    struct Case {
        const char* what;
        ProjectInput input;
    };
    // Few exchanges, each with a long motion or delay: the time a loaded
    // machine takes to answer an event stays a small part of the whole.
    std::vector<Case> cases;
    {
        ProjectInput p = project("1", {{"Procedures1", "X-Axis", "1", "20", "0.3", "3"}});
        p.axes[0] = {true, true, UnitMillimetre, "2"};
        cases.push_back({"millimetres with delays", p});
    }
    {
        ProjectInput p = project("1", {{"Procedures1", "Y-Axis", "2000", "60", "0", "1"},
                                       {"Procedures2", "Y-Axis", "-2000", "30", "0", "1"}});
        p.axes[1] = {true, true, UnitStep, "0"};
        cases.push_back({"steps, a speed change at every step", p});
    }
    {
        ProjectInput p = project("2", {{"Procedures1", "X-Axis", "500", "100", "0.5", "2"},
                                       {"Procedures2", "Y-Axis", "300", "20", "0", "1"}});
        p.axes[0] = {true, true, UnitStep, "1000"};
        p.axes[1] = {true, true, UnitStep, "0"};
        cases.push_back({"two axes in turn", p});
    }
    // A busy machine only ever makes a run slower than the line allows, by
    // moments it was not scheduled; such a run is measured again, up to
    // three times in all.
    for (const Case& c : cases) {
        double ratio = 0;
        for (int attempt = 0; attempt < 3 && std::abs(ratio - 1.0) > 0.02; ++attempt)
            ratio = measuredOverEstimated(c.input);
        EXPECT_NEAR(ratio, 1.0, 0.02) << c.what;
    }
}

} // namespace
} // namespace orvane::dryrun
