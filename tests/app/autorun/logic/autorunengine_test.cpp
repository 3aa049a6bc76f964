// The run engine against a fake device: order of a run, cycles, steps and
// repetitions, speed changes, delays, pause, stop, progress and the time.

#include "autorunengine.h"
#include "autoruntesting.h"
#include "fakedevice.h"
#include "fakepanel.h"
#include "recordingpresenter.h"

#include <QRegularExpression>
#include <QTimer>

namespace orvane::autorun {
namespace {

using namespace testing;
using tarnix::MessageIcon;
using tarnix::testing::RecordingPresenter;

// Every finished run ends with this message, including runs that were stopped or refused by the
// range check; its empty title differs from a missing title, which stands for the application's
// title.
const tarnix::Message kCompleted = withTitle("The project is completed.", QString(), MessageIcon::Information);

class EngineTest : public ::testing::Test {
protected:
    EngineTest()
    {
        // X is a translation stage of 100 mm travel at 0.01 mm a step, standing at step 300, which
        // is 3 mm; Y is a lab jack of 50 mm at 0.001 mm a step.
        device.limits[0] = {StageTranslation, 100, 0.01, 0, 0, 0};
        device.limits[1] = {StageLabJack, 50, 0.001, 0, 0, 0};
        device.steps[0] = 300;
        device.positions[0] = 3;
        panel.input.totalCycles = "2";
        // X starts at 100 steps and Y at 2.5 mm; the row fields are name, axis, displacement,
        // speed, delay and repetitions.
        panel.input.axes[0] = {true, true, UnitStep, "100"};
        panel.input.axes[1] = {true, true, UnitMillimetre, "2.5"};
        panel.input.rows = {{"Procedures1", "X-Axis", "50", "100", "0", "3"}, {"Procedures2", "Y-Axis", "-0.5", "100", "0", "1"}};
        // Called before any Run, as every test here relies on it for the running time.
        engine.InitHighResCounter();
    }

    // Takes the shown messages and clears the list, so each check sees only what came after the
    // one before.
    QStringList messages()
    {
        QStringList texts;
        for (const auto& m : std::exchange(presenter.shown, {}))
            texts << m.text;
        return texts;
    }

    AutoRunProject record;
    FakeDevice device;
    RecordingPresenter presenter;
    FakePanel panel{record, presenter};
    // The language callback always answers English, so the texts below are the English ones.
    AutoRunEngine engine{record, device, panel, presenter, [] { return kEnglish; }};
};

TEST_F(EngineTest, RefusesWhenNotConnectedBusyOrRunning)
{
    device.connected = false;
    engine.Run();
    EXPECT_EQ(presenter.shown, QList<tarnix::Message>{withTitle("The project can't run because the device has not been connected.",
                                                                QString(), MessageIcon::Information)});
    device.connected = true;
    device.busy = true;
    presenter.shown.clear();
    engine.Run();
    EXPECT_EQ(messages(), QStringList{"The device is busy."});
    device.busy = false;

    // Run again from inside a move of the run.
    device.duringMove = [&] {
        // The first call is X's initial move; busy is cleared so that the inner Run gets past the
        // busy check and is refused as already running, while the outer run goes on to the end.
        if (device.calls.size() == 1) {
            device.busy = false; // as between two exchanges
            engine.Run();
        }
    };
    engine.Run();
    EXPECT_EQ(messages(), QStringList({"Already have an project in progress.", "The project is completed."}));
    // Two initial moves plus two cycles of three X and one Y repetitions.
    EXPECT_TRUE(panel.input.rows.size() == 2 && device.moves().size() == 2 + 8);
}

TEST_F(EngineTest, TwoCyclesOfThreeAndOneRepetitions)
{
    // X goes from step 300 to 100 (-200 steps), Y from 0 to 2.5 mm; afterwards X stands at 100 + 6
    // × 50 = 400 and Y at 2.5 - 2 × 0.5 = 1.5.
    engine.Run();
    EXPECT_EQ(presenter.shown, QList<tarnix::Message>{kCompleted});
    // Initial positions first (X in steps, Y in millimetres), then 2 × (3 + 1) moves.
    EXPECT_EQ(device.calls, QStringList({"step 0 -200", "pos 1 2.5", "step 0 50", "step 0 50", "step 0 50", "pos 1 -0.5",
                                         "step 0 50", "step 0 50", "step 0 50", "pos 1 -0.5"}));
    // The repetition count starts again at 1 for every step.
    EXPECT_EQ(panel.repetitions, QStringList({"1", "2", "3", "1", "1", "2", "3", "1"}));
    EXPECT_EQ(panel.cycles, QStringList({"1", "2"}));
    EXPECT_EQ(panel.steps, QStringList({"1", "2", "1", "2"}));
    // The cycle bar moves in halves over two cycles; the step bar goes to 50 after step 1 and to
    // 100 after step 2, and its second cycle begins with 50, not 0.
    EXPECT_EQ(panel.progress[2], QList<double>({0, 50, 100}));
    EXPECT_EQ(panel.progress[1], QList<double>({0, 50, 100, 50, 100}));
    // The third value of the repetition bar is two thirds, after two of X's three repetitions.
    EXPECT_DOUBLE_EQ(panel.progress[0][2], 200.0 / 3);
    EXPECT_EQ(panel.positions[0], "400");
    EXPECT_EQ(panel.positions[1], "1.5");
    EXPECT_EQ(panel.labels[0], "X-Axis(Step)");
    EXPECT_EQ(panel.labels[1], "Y-Axis(mm)");
    EXPECT_EQ(panel.labels[2], "Z-Axis(mm)"); // not taking part: unit "0"
    // A run this short shows zero seconds, with up to three millisecond digits or none.
    EXPECT_TRUE(QRegularExpression("^00:00:0(\\.\\d{1,3})?$").match(panel.runTimes.value(0)).hasMatch()) << panel.runTimes.value(0).toStdString();
    // Both the run button and the manual panel are off for the run and back on at its end.
    EXPECT_EQ(panel.runEnabled, QList<bool>({false, true}));
    EXPECT_EQ(panel.manualEnabled, QList<bool>({false, true}));
    EXPECT_EQ(panel.pauseCaptions, QStringList{"Pause"});
    EXPECT_FALSE(engine.blnAutoRunning());
}

TEST_F(EngineTest, ChangesTheSpeedOnlyWhenItDiffers)
{
    // Speeds 100, 50, 50, 100 against a device at 100: only the second and fourth rows need a
    // change.
    panel.input.totalCycles = "1";
    panel.input.rows = {{"", "X-Axis", "1", "100", "0", "1"}, {"", "X-Axis", "1", "50", "0", "1"},
                        {"", "X-Axis", "1", "50", "0", "1"}, {"", "Y-Axis", "1", "100", "0", "1"}};
    engine.Run();
    EXPECT_EQ(device.calls.filter(QRegularExpression("^V")), QStringList({"V50", "V100"}));
    // The first two calls are the initial moves, made with no speed change.
    EXPECT_EQ(device.calls.mid(2), QStringList({"step 0 1", "V50", "step 0 1", "step 0 1", "V100", "pos 1 1"}));
}

TEST_F(EngineTest, StepsOfAnAxisNotTakingPartAreSkipped)
{
    // Y left out drops its initial move and its row, so its endless delay is never waited for.
    panel.input.axes[1].checked = false;
    panel.input.totalCycles = "1";
    panel.input.rows[1][4] = "100000"; // its delay would never end
    engine.Run();
    EXPECT_EQ(device.moves(), QStringList({"step 0 -200", "step 0 50", "step 0 50", "step 0 50"}));
    EXPECT_EQ(panel.repetitions, QStringList({"1", "2", "3"}));
    // The skipped Y step still fills the step bar to 100.
    EXPECT_EQ(panel.progress[1], QList<double>({0, 50, 100}));
    EXPECT_EQ(messages(), QStringList{"The project is completed."});
}

TEST_F(EngineTest, StopEndsALongDelayAtOnce)
{
    // The delay follows X's first repetition; the timer can only fire inside Run, so Run must
    // serve events while it waits.
    panel.input.rows[0][4] = "100000";
    QTimer::singleShot(20, [&] { engine.Stop(); });
    engine.Run(); // returns only because Stop ended the delay
    EXPECT_EQ(device.moves(), QStringList({"step 0 -200", "pos 1 2.5", "step 0 50"}));
    EXPECT_EQ(panel.runTimes, QStringList{"00:00:0"});
    EXPECT_EQ(messages(), QStringList{"The project is completed."});
    EXPECT_FALSE(engine.blnAutoRunning());
    // Stop ends the delay without StopRun, because nothing was moving.
    EXPECT_FALSE(device.calls.contains("stop")); // the device was not busy
}

TEST_F(EngineTest, StopDuringAMoveStopsTheDevice)
{
    // The fourth move is X's second repetition; StopRun is called while it is busy and nothing
    // follows it.
    device.duringMove = [&] {
        if (device.moves().size() == 4)
            engine.Stop();
    };
    engine.Run();
    EXPECT_EQ(device.calls.mid(4), QStringList({"stop"}));
    EXPECT_EQ(panel.runTimes, QStringList{"00:00:0"});
    EXPECT_EQ(messages(), QStringList{"The project is completed."});
}

TEST_F(EngineTest, PauseDuringAMoveWaitsAfterTheRepetitionUntilContinue)
{
    // Records how many moves were made while the run was paused; -1 means the timer never fired.
    qsizetype movesWhilePaused = -1;
    device.duringMove = [&] {
        if (device.moves().size() != 3)
            return;
        // Cleared so that the pause is asked for only once.
        device.duringMove = nullptr;
        engine.Pause();
        QTimer::singleShot(30, [&] {
            movesWhilePaused = device.moves().size();
            engine.Pause(); // Continue
        });
    };
    engine.Run();
    // No move starts during the pause: the third move finishes and the run waits before the next
    // repetition.
    EXPECT_EQ(movesWhilePaused, 3);
    EXPECT_EQ(device.moves().size(), 10);
    EXPECT_EQ(panel.pauseCaptions, QStringList({"Pause", "Continue", "Pause"}));
    EXPECT_EQ(messages(), QStringList{"The project is completed."});
}

TEST_F(EngineTest, StopEndsAPause)
{
    // After the third move the run is paused, and Stop then ends the wait without any further
    // move.
    device.duringMove = [&] {
        if (device.moves().size() == 3) {
            device.duringMove = nullptr;
            engine.Pause();
            QTimer::singleShot(20, [&] { engine.Stop(); });
        }
    };
    engine.Run();
    EXPECT_EQ(device.moves().size(), 3);
    EXPECT_EQ(panel.runTimes, QStringList{"00:00:0"});
    EXPECT_FALSE(engine.blnPauseRequest());
    // Pause with no run changes nothing, so the captions stay at "Pause" and "Continue".
    engine.Pause(); // no run: nothing
    EXPECT_EQ(panel.pauseCaptions.size(), 2);
}

TEST_F(EngineTest, ARunRefusedByTheRangeCheckStillCompletes)
{
    // From 100 steps, the first repetition reaches 5100 steps (51 mm) and the second 10100 steps
    // (101 mm), past 100 mm, so the check refuses before any move.
    panel.input.rows[0][2] = "5000"; // from step 100, the second 5000 steps pass 100 mm at 0.01 mm
    engine.Run();
    EXPECT_TRUE(device.moves().isEmpty());
    EXPECT_EQ(messages(), QStringList({"Please note that the position of X-Axis will be exceed the travel range when it runs "
                                       "to 2 running time in procedure 1 of a cycle time 1.Please reset the project.",
                                       "The project is completed."}));
    EXPECT_EQ(panel.runTimes, QStringList{"00:00:0"});
    EXPECT_FALSE(engine.blnAutoRunning());
}

// An axis without any step is held to its limits before anything moves; a
// refusal ends the run as the range check's does, and the range check speaks first.
TEST_F(EngineTest, InitialPositionsOutOfRangeMoveNothing)
{
    // A start of 500 degrees against a 25-degree travel: the initial positions are checked before
    // anything moves.
    device.limits[2] = {StageGoniometer, 25, 0.01, 0, 0, 0};
    panel.input.axes[2] = {true, true, UnitDegree, "500"};
    engine.Run();
    EXPECT_TRUE(device.moves().isEmpty());
    EXPECT_EQ(messages(), QStringList({"Please note that the initial position of Z-Axis can't exceed the travel range.",
                                       "The project is completed."}));
    EXPECT_EQ(panel.runTimes, QStringList{"00:00:0"});
    EXPECT_EQ(panel.runEnabled, QList<bool>({false, true}));
    EXPECT_FALSE(engine.blnAutoRunning());

    // With both faults only the range check's message comes first.
    panel.input.rows[0][2] = "5000";
    engine.Run();
    EXPECT_TRUE(device.moves().isEmpty());
    EXPECT_EQ(messages().value(0).left(47), "Please note that the position of X-Axis will be");

    // Within its travel the axis is moved there first, in axis order.
    panel.input.rows[0][2] = "50";
    // A start equal to the travel is within it, so Z moves there after X and Y.
    panel.input.axes[2].startPos = "25";
    engine.Run();
    EXPECT_EQ(device.moves().mid(0, 3), QStringList({"step 0 -200", "pos 1 2.5", "pos 2 25"}));
}

TEST_F(EngineTest, AProjectRefusedByTheCheckDoesNotStart)
{
    // Speed 300 fails the project check, so Run ends before it disables the run button.
    panel.input.rows[0][3] = "300";
    engine.Run();
    EXPECT_EQ(messages(), QStringList{"The speed must be an integer from 0 to 255"});
    EXPECT_TRUE(panel.runEnabled.isEmpty());
}

TEST_F(EngineTest, AValueThatCannotBeReadEndsTheRunInOrder)
{
    // The record read afresh at every step holds a delay that is no finite number.
    device.duringMove = [&] {
        // After X's initial move, Y's delay in the record becomes infinite; it is read when Y's
        // step comes up, so the five moves are the two initial ones and X's three repetitions.
        if (device.moves().size() == 1)
            record.strSteps[StepDelay][1] = "1e999";
    };
    engine.Run();
    EXPECT_EQ(messages(), QStringList{"The project has stopped: one of its values could not be read as a number."});
    EXPECT_EQ(device.moves().size(), 5);
    EXPECT_FALSE(engine.blnAutoRunning());
    EXPECT_EQ(panel.runEnabled, QList<bool>({false, true}));
    EXPECT_EQ(panel.manualEnabled, QList<bool>({false, true}));
}

TEST_F(EngineTest, FocusRefreshShowsUnitsAndPlainPositions)
{
    // With no units in the record nothing is written to the panel.
    engine.RefreshPositions(); // empty record: nothing
    EXPECT_EQ(panel.labels[0], "");
    // Unit "2" shows as steps and "1" as degrees; X shows its step count, 300, not its position of
    // 3.
    record.strUnit = {"2", "1", "0", "0", "0", "0"};
    device.positions[1] = 12.34567;
    engine.RefreshPositions();
    EXPECT_EQ(panel.labels[0], "X-Axis(Step)");
    EXPECT_EQ(panel.positions[0], "300");
    EXPECT_EQ(panel.labels[1], "Y-Axis(Degree)");
    EXPECT_EQ(panel.positions[1], "12.34567");
    device.busy = true;
    // While the device is busy nothing is refreshed, so the new step count of 7 is not shown.
    device.steps[0] = 7;
    engine.RefreshPositions();
    EXPECT_EQ(panel.positions[0], "300");
}

TEST(RunningTime, Texts)
{
    // The counter runs at a billion ticks a second, so `ms` ticks make one millisecond.
    const std::int64_t ms = 1000000; // ticks of a nanosecond counter
    EXPECT_EQ(runningTimeText(0, 1000000000), "00:00:0");
    // Two minutes and 5.125 s: seconds are not zero-padded and the milliseconds appear only when
    // not zero.
    EXPECT_EQ(runningTimeText(2 * 60000 * ms + 5125 * ms, 1000000000), "00:02:5.125");
    EXPECT_EQ(runningTimeText(3600000 * ms, 1000000000), "01:00:0");
    // 2.5 ms rounds to the even 2 and 3.5 ms to 4.
    EXPECT_EQ(runningTimeText(2500000, 1000000000), "00:00:0.002"); // 2.5 ms: halves to even
    EXPECT_EQ(runningTimeText(3500000, 1000000000), "00:00:0.004");
    // The hours are not cut at two digits.
    EXPECT_EQ(runningTimeText(100LL * 3600000 * ms + 59999 * ms, 1000000000), "100:00:59.999");
}

} // namespace
} // namespace orvane::autorun
