// End to end: the run engine drives the real component through its
// published interface, against the controller simulator.

#include "componentfixture.h" // prints QStrings already
#define AUTORUN_NO_QSTRING_PRINTER
#include "autoruntesting.h"
#include "brellrundevice.h"
#include "fakepanel.h"
#include "oncetrue.h"

#include <QRegularExpression>
#include <QTimer>

namespace orvane::autorun {
namespace {

using tarnix::testing::AxisKeys;

// Members are built in declaration order, so the device, fake panel and presenter exist before the
// engine that is handed references to them; the device wraps the base fixture's component.
class AutoRunOnSimulator : public tarnix::testing::SimulatorTest {
protected:
    AutoRunProject record;
    BrellRunDevice device{component};
    tarnix::testing::RecordingPresenter runMessages;
    testing::FakePanel panel{record, runMessages};
    AutoRunEngine engine{record, device, panel, runMessages, [] { return 1; }};
};

TEST_F(AutoRunOnSimulator, RunsCyclesOfStepsWithSpeedChangesOnce)
{
    // X: translation stage in millimetres (0.0025 mm per step) at step 1200;
    // Y: lab jack in steps.
    startSimulator({"--time-scale", "50", "--position", "X:1200"});
    connectWith({{0, tarnix::testing::translationStageInMillimetres()}, {1, tarnix::testing::labJackInSteps()}});
    newCommands();
    engine.InitHighResCounter();
    panel.input.totalCycles = "2";
    panel.input.axes[0] = {true, true, UnitMillimetre, "4"};
    panel.input.axes[1] = {true, true, UnitStep, "10"};
    // The speed is picked to differ from the component's current one, so a V command has to go
    // out; the run sends it only once for both steps and both cycles.
    const QString speed = QString::number(component.intSpeed() == 50 ? 60 : 50);
    panel.input.rows = {{"Procedures1", "X-Axis", "1", speed, "0", "2"}, {"Procedures2", "Y-Axis", "100", speed, "0.01", "1"}};

    engine.Run();

    EXPECT_EQ(runMessages.shown.value(0).text, "The project is completed.");
    const QStringList commands = newCommands();
    // X starts at step 1200, which is 3 mm, so reaching the 4 mm start is X+400, and each 1 mm
    // step is 400 steps; Y+10 brings Y to its 10-step start. Two cycles of X twice and Y once give
    // 1200 + 5 × 400 = 3200 steps (8 mm) for X and 10 + 2 × 100 = 210 for Y.
    EXPECT_EQ(commands.filter(QRegularExpression("^[XY][+-]")),
              QStringList({"X+400", "Y+10", "X+400", "X+400", "Y+100", "X+400", "X+400", "Y+100"}));
    EXPECT_EQ(commands.filter(QRegularExpression("^V\\d")), QStringList{"V" + speed});
    EXPECT_EQ(component.lngStep(0), 1200 + 5 * 400);
    EXPECT_EQ(component.lngStep(1), 210);
    EXPECT_EQ(panel.positions[0], "8");
    EXPECT_EQ(panel.positions[1], "210");
    EXPECT_EQ(panel.repetitions, QStringList({"1", "2", "1", "1", "2", "1"}));
    EXPECT_FALSE(engine.blnAutoRunning());
    EXPECT_FALSE(component.blnBusyStatus());
}

TEST_F(AutoRunOnSimulator, StopDuringALongMoveEndsTheRun)
{
    startSimulator({"--position", "X:1200"}); // real time: the move would take minutes
    connectWith({{0, tarnix::testing::translationStageInMillimetres()}});
    newCommands();
    panel.input.totalCycles = "1";
    panel.input.axes[0] = {true, true, UnitStep, "1200"};
    panel.input.rows = {{"Procedures1", "X-Axis", "30000", "10", "0", "1"}};
    // Stop is called once the component reports busy, that is while the 30000-step move is under
    // way.
    tarnix::testing::onceTrue(&component, [&] { return component.blnBusyStatus(); }, [&] { engine.Stop(); });
    engine.Run();
    EXPECT_EQ(panel.runTimes, QStringList{"00:00:0"});
    EXPECT_EQ(runMessages.shown.value(0).text, "The project is completed.");
    const QStringList commands = newCommands();
    EXPECT_TRUE(commands.contains("X+30000"));
    EXPECT_TRUE(commands.contains("S"));
    // Stopped early, X ends short of 1200 + 30000.
    EXPECT_LT(component.lngStep(0), 31200);
    EXPECT_FALSE(engine.blnAutoRunning());
}

} // namespace
} // namespace orvane::autorun
