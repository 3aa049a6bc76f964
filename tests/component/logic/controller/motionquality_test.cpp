// Soft limits and backlash compensation on every kind of the component's
// moves, against the controller simulator (the rules on their own:
// manualrules_test).

#include "logic/controller/stagecontroller.h"

#include "parameterfilename.h"
#include "parameterfiles.h"
#include "simulatorprocess.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarnix::testing {
namespace {

// Only the soft limits vary here: the other two fields stay at 0.0 and FromBelow. A motion file
// that sets just SoftLow and SoftHigh then reads back as an equal AxisMotion (see the first test).
AxisMotion limits(std::optional<double> low, std::optional<double> high) { return {0.0, Approach::FromBelow, low, high}; }

class MotionQualityTest : public ::testing::Test {
protected:
    // Port number used both by the simulator and by PortOpen, so the controller finds the
    // simulator's device under this number.
    static constexpr int kPort = 6;

    MotionQualityTest()
    {
        // Every message the controller would show is collected by its text and answered Ok. A test
        // can then compare refusals and problems word for word, and an empty list means nothing
        // was said.
        c->setMessageSink([this](const Message& message) {
            shown.append(message.text);
            return MessageAnswer::Ok;
        });
        // Short handshake and line time-outs keep failures quick, while 20 s for a motion reply
        // leaves room for the longer moves.
        c->setLinkTimeouts({.connectHandshake = 1.0, .handshake = 0.5, .lineReply = 0.5, .motionReply = 20.0,
                            .stopPause = 0.2});
    }
    // The controller is released through StageController::release, not deleted directly. The
    // QPointer is null if it has already gone.
    ~MotionQualityTest() override { StageController::release(c); }

    // A translation stage as X, a lab jack in steps as Y and a goniometer
    // (reference zero 5000, -10 to 15 degrees) as R, with the given lines in
    // the motion file. Real time (a scale of 1) lets a stop meet a move.
    void connect(const QStringList& positions, const QByteArray& motionFile, const QString& timeScale = "50")
    {
        // A time scale of 50 runs the simulated moves faster than real time. The stop test passes
        // 1 so that a stop can arrive while a leg is still running.
        QStringList options{"--speed", "200", "--time-scale", timeScale};
        for (const QString& p : positions)
            options << QStringLiteral("--position") << p;
        simulator = std::make_unique<SimulatorProcess>(kPort, options);
        QString error;
        ASSERT_TRUE(simulator->start(&error)) << error.toStdString();
        c->setFilePlaces(FilePlaces::inFolder(simulator->folder()));
        // Parameters are written for axes 0, 1 and 3 only, matching X, Y and R. R's reference zero
        // of 5000 steps is where its angle reads 0.
        writeAxisParameters(simulator->folder(), kPort, 0, translationStageInMillimetres());
        writeAxisParameters(simulator->folder(), kPort, 1, labJackInSteps());
        writeAxisParameters(simulator->folder(), kPort, 3, goniometerInDegrees(5000));
        QFile file(simulator->folder() + u'/' + motionFileName(kPort));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(motionFile);
        file.close();
        // The parameter and motion files must exist before PortOpen, because the connection loads
        // them. A later change needs a PortClose and PortOpen (see the settings test).
        c->PortOpen(kPort);
        ASSERT_TRUE(c->blnConnectStatus());
        ASSERT_TRUE(shown.isEmpty()) << shown.value(0).toStdString();
        // Taken after the connection's own queries, so sent() shows only what the test's moves
        // send.
        sentBefore = simulator->loggedCommands().size();
        // Connected after the connection is made, so reports only collects moves made by the test.
        QObject::connect(c, &StageController::motionEnded, c, [this](const MotionReport& r) { reports.push_back(r); });
    }
    // Stops the move once its `leg`th command has gone out (1 or 2).
    void stopInLeg(int leg)
    {
        QObject::connect(
            c, &StageController::animationStarted, c,
            [this, leg, seen = 0](int) mutable {
                // `seen` counts animationStarted once per leg sent. With a queued connection,
                // StopRun runs when the event loop next turns during the move's wait, not inside
                // the emit.
                if (++seen == leg)
                    c->StopRun();
            },
            Qt::QueuedConnection);
    }
    // The commands since the connection, without the manual page's handshakes.
    QStringList sent() const
    {
        QStringList commands = simulator->loggedCommands().mid(sentBefore);
        // The "?R" handshakes can come between a move's commands, so they are dropped to keep the
        // expected lists exact.
        commands.removeAll(QStringLiteral("?R"));
        return commands;
    }

    QPointer<StageController> c = new StageController;
    QStringList shown;
    std::unique_ptr<SimulatorProcess> simulator;
    qsizetype sentBefore = 0;
    std::vector<MotionReport> reports;
};

TEST_F(MotionQualityTest, EveryKindOfMoveIsRefusedBeforeAnythingIsSent)
{
    // At 0.0025 mm a step, X:6000 is 15 mm and the limits 10 to 20 mm span steps 4000 to 8000. On
    // R, 0.00125 degrees a step counted from 5000 puts 7000 at 2.5 degrees.
    connect({"X:6000", "r:7000"}, "[Dimension1]\r\nSoftLow=10\r\nSoftHigh=20\r\n[Dimension4]\r\nSoftLow=-2\r\n"
                                  "SoftHigh=3\r\n");
    ASSERT_EQ(c->axisMotion(0), limits(10.0, 20.0));

    const QString beyond = QStringLiteral("X-Axis: the move to 25 is refused: it lies beyond the high soft limit (20).");
    // Four ways to reach the same target from 15 mm: a target of 25, an increment of 10, a
    // relative RunPos of 10 and 4000 steps. Each is refused with the same text.
    c->moveToTarget(0, QStringLiteral("25"));
    c->moveByIncrement(0, JogDirection::Up, QStringLiteral("10"));
    c->RunPos(0, 10.0);
    c->RunStep(0, 4000);
    EXPECT_EQ(shown, QStringList({beyond, beyond, beyond, beyond}));
    // 15 - 6 = 9 mm lies under the low limit of 10.
    c->moveByIncrement(0, JogDirection::Down, QStringLiteral("6"));
    EXPECT_EQ(shown.value(4), QStringLiteral("X-Axis: the move to 9 is refused: it lies below the low soft limit (10)."));
    // The goniometer counts from its reference zero: 2.5 degrees now.
    c->RunPos(3, 1.0);
    EXPECT_EQ(shown.value(5),
              QStringLiteral("R-Axis: the move to 3.5 is refused: it lies beyond the high soft limit (3)."));
    EXPECT_TRUE(sent().isEmpty()) << sent().join(u' ').toStdString();
    // A refused move is not recorded in the box's history.
    EXPECT_TRUE(c->history(kAbsoluteHistory, 0)[0].isEmpty());

    // Up to the limits themselves.
    shown.clear();
    // 20 mm is 8000 steps, so X+2000. On R, -4.5 degrees is -3600 steps: 7000 - 3600 = 3400, which
    // reads (3400 - 5000) × 0.00125 = -2 degrees, the low limit itself. A move to exactly a limit
    // is allowed.
    c->moveToTarget(0, QStringLiteral("20"));
    c->RunPos(3, -4.5);
    EXPECT_TRUE(shown.isEmpty()) << shown.value(0).toStdString();
    EXPECT_EQ(sent(), QStringList({"X+2000", "?X", "r-3600", "?r"}));
    EXPECT_EQ(c->axis(0).lngStep, 8000);
    EXPECT_EQ(c->axis(3).lngStep, 3400);
}

TEST_F(MotionQualityTest, AJogStopsAtTheSoftLimit)
{
    connect({"X:6000"}, "[Dimension1]\r\nSoftLow=10\r\nSoftHigh=20\r\n");
    // A jog with no target stops at 20 mm, 8000 steps, instead of running on to the end of travel.
    c->jogPressed(0, JogDirection::Up, true);
    EXPECT_EQ(sent(), QStringList({"X+2000", "?X"}));
    EXPECT_EQ(c->axis(0).lngStep, 8000);
    // Standing at the limit, a jog that way makes no move.
    c->jogPressed(0, JogDirection::Up, true);
    EXPECT_EQ(sent().size(), 2);
    EXPECT_TRUE(shown.isEmpty()) << shown.value(0).toStdString();
}

TEST_F(MotionQualityTest, AnAxisOutsideItsLimitsMayOnlyMoveBack)
{
    // 2000 steps is 5 mm, under the low limit. Going to 3 moves further out and going to 25
    // crosses the whole range, so both are refused. Going to 8 (3200 steps) still ends outside,
    // but it moves toward the range and is sent.
    connect({"X:2000"}, "[Dimension1]\r\nSoftLow=10\r\nSoftHigh=20\r\n");
    c->moveToTarget(0, QStringLiteral("3"));
    c->moveToTarget(0, QStringLiteral("25"));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(sent().isEmpty());
    c->moveToTarget(0, QStringLiteral("8"));
    EXPECT_EQ(sent(), QStringList({"X+1200", "?X"}));
    EXPECT_EQ(c->axis(0).lngStep, 3200);
}

TEST_F(MotionQualityTest, SettingsAreCheckedAgainstTheTravelAndStoredBesideTheParameters)
{
    connect({}, "");
    // The stage's travel is 0 to 100 mm. A setting outside it is refused and leaves the stored
    // AxisMotion at its default.
    EXPECT_EQ(c->setAxisMotion(0, limits(-1.0, 20.0)),
              QStringList({"X-Axis: the low soft limit -1 lies outside the stage's travel (0 to 100)."}));
    EXPECT_EQ(c->axisMotion(0), AxisMotion{});
    EXPECT_TRUE(c->setAxisMotion(0, limits(1.0, 20.0)).isEmpty());
    EXPECT_EQ(c->axisMotion(0), limits(1.0, 20.0));
    // The limits go into the motion file, never into the parameter file.
    EXPECT_EQ(ReadIniValue(QStringLiteral("Dimension1"), QStringLiteral("SoftHigh"), c->motionFile()),
              QStringLiteral("20"));
    EXPECT_EQ(ReadIniValue(QStringLiteral("Dimension1"), QStringLiteral("SoftHigh"), c->parameterFile()), QString());
    // A file the load could not use is said and not used.
    c->PortClose();
    // SoftHigh 200 lies beyond the travel. On the next PortOpen the whole setting is dropped and
    // recorded as one OutsideTravel problem.
    ASSERT_TRUE(WriteIniValue(
        QStringLiteral("Dimension1"), QStringLiteral("SoftHigh"), QStringLiteral("200"), c->motionFile()));
    c->PortOpen(kPort);
    EXPECT_EQ(c->axisMotion(0), AxisMotion{});
    ASSERT_EQ(c->motionSettingsProblems().size(), 1u);
    EXPECT_EQ(c->motionSettingsProblems()[0].kind, MotionProblem::OutsideTravel);
}

// ---- Backlash compensation ----

// Every target is reached from the chosen side: a move from the other side
// goes past it by the backlash and comes back, with one read-back and one
// report that records the overshoot.
TEST_F(MotionQualityTest, TargetsAreReachedFromTheChosenSideInTwoLegsWithOneReadBack)
{
    // X has a backlash of 0.1 mm, which is 40 steps, and sets no Approach. Y has 100 steps with
    // approach from above. R has 0.05 degrees, which is 40 steps, approaching from below.
    connect({"X:4000", "Y:1000", "r:7000"}, "[Dimension1]\r\nBacklash=0.1\r\n[Dimension2]\r\nBacklash=100\r\n"
                                            "Approach=above\r\n[Dimension4]\r\nBacklash=0.05\r\nApproach=below\r\n");
    struct Case {
        const char* name;
        std::function<void()> move;
        QStringList commands;
        std::int32_t stepsAfter;
        std::int32_t compensation;
    };
    // The cases run in order, each starting where the one before ended. For example, X at 4000
    // going to 5 mm (2000 steps) comes from above: it goes to 1960 (X-2040) and then back X+40. Y
    // at 1000 going to 1500 with approach from above goes to 1600 (Y+600) and then back Y-100.
    const std::vector<Case> cases{
        {"target from above, below wanted", [&] { c->moveToTarget(0, QStringLiteral("5")); },
         {"X-2040", "X+40", "?X"}, 2000, -40},
        {"target from below, below wanted", [&] { c->moveToTarget(0, QStringLiteral("8")); }, {"X+1200", "?X"}, 3200,
         0},
        {"increment down", [&] { c->moveByIncrement(0, JogDirection::Down, QStringLiteral("1")); },
         {"X-440", "X+40", "?X"}, 2800, -40},
        {"host step down", [&] { c->RunStep(0, -800); }, {"X-840", "X+40", "?X"}, 2000, -40},
        {"lab jack in steps, above wanted, up", [&] { c->moveToTarget(1, QStringLiteral("1500")); },
         {"Y+600", "Y-100", "?Y"}, 1500, 100},
        {"lab jack in steps, above wanted, down", [&] { c->RunStep(1, -500); }, {"Y-500", "?Y"}, 1000, 0},
        {"goniometer in degrees, down", [&] { c->moveToTarget(3, QStringLiteral("-1")); },
         {"r-2840", "r+40", "?r"}, 4200, -40},
        {"goniometer in degrees, host move up", [&] { c->RunPos(3, 0.5); }, {"r+400", "?r"}, 4600, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        // Reset for each case, so every case sees only its own commands and its single report.
        sentBefore = simulator->loggedCommands().size();
        reports.clear();
        t.move();
        EXPECT_EQ(sent(), t.commands);
        ASSERT_EQ(reports.size(), 1u);
        const MotionReport& r = reports[0];
        EXPECT_EQ(r.outcome, MotionOutcome::Done);
        EXPECT_TRUE(r.positionRead);
        EXPECT_EQ(r.stepsAfter, t.stepsAfter);
        // requested is the net change, since the overshoot leg cancels the extra steps.
        // compensation carries the overshoot's sign: negative when the move went below the target.
        EXPECT_EQ(r.stepsAfter - r.stepsBefore, r.requested);
        EXPECT_EQ(r.compensation, t.compensation);
    }
    EXPECT_TRUE(shown.isEmpty()) << shown.value(0).toStdString();
}

TEST_F(MotionQualityTest, JogsAndHomingRunWithoutCompensation)
{
    // X wants approach from above, yet the jog up ends with no return leg. R's homing sends Hr0
    // and then returns to 7000 in one leg.
    connect({"X:4000", "r:7000"}, "[Dimension1]\r\nBacklash=0.1\r\nApproach=above\r\n[Dimension4]\r\nBacklash=0.05\r\n"
                                  "SoftLow=-9\r\nSoftHigh=9\r\n");
    c->jogPressed(0, JogDirection::Up, true);
    std::int16_t mode = 1;
    c->RunZero(3, mode);
    // 4000 + 36000 = 40000 steps, the 100 mm end of travel.
    EXPECT_EQ(sent(), QStringList({"X+36000", "?X", "Hr0", "?H", "r+7000", "?r"}));
    EXPECT_TRUE(shown.isEmpty()) << shown.value(0).toStdString();
}

TEST_F(MotionQualityTest, AStopInEitherLegEndsTheMoveAndTheNextOneCompensatesFromThere)
{
    // X:40000 is 100 mm, and a backlash of 1 mm is 400 steps. A time scale of 1 keeps the first
    // leg running long enough for the stop to reach it.
    connect({"X:40000"}, "[Dimension1]\r\nBacklash=1\r\n", "1");
    stopInLeg(1);
    // The target is 20000 from above, so the first leg aims at 19600 (X-20400) and is stopped. No
    // return leg follows.
    c->RunStep(0, -20000);
    EXPECT_EQ(sent().mid(0, 3), QStringList({"X-20400", "S", "?X"}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].outcome, MotionOutcome::Stopped);
    EXPECT_EQ(reports[0].compensation, -400);
    const std::int32_t stoppedAt = c->axis(0).lngStep;
    EXPECT_EQ(reports[0].stepsAfter, stoppedAt);
    EXPECT_LE(stoppedAt, 40000);
    // The stop lands somewhere between the start and the overshoot point, so only bounds can be
    // checked.
    EXPECT_GT(stoppedAt, 19600);

    // Stopped in the way back: the next move still ends from below.
    QObject::disconnect(c, &StageController::animationStarted, c, nullptr);
    // The first handler was removed above, so only this one counts legs. It stops in the second
    // leg, the return.
    stopInLeg(2);
    sentBefore = simulator->loggedCommands().size();
    reports.clear();
    c->moveToTarget(0, QStringLiteral("45"));
    // The target lies below: the first leg goes 400 steps past 18000.
    const std::int32_t firstLeg = 18000 - 400 - stoppedAt;
    ASSERT_GE(sent().size(), 4);
    EXPECT_EQ(sent().mid(0, 4), QStringList({QStringLiteral("X%1").arg(firstLeg), "X+400", "S", "?X"}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].outcome, MotionOutcome::Stopped);
    // Stopped during the return from 17600, the axis lies between the overshoot point and the
    // target.
    EXPECT_GE(c->axis(0).lngStep, 17600);
    EXPECT_LT(c->axis(0).lngStep, 18000);
}

TEST_F(MotionQualityTest, AnOvershootPastASoftLimitOrTheTravelIsRefused)
{
    // X:8000 is 20 mm. Reaching 10 from above would overshoot to 9.9, which lies under SoftLow, so
    // the move is refused.
    connect({"X:8000"}, "[Dimension1]\r\nBacklash=0.1\r\nSoftLow=10\r\n");
    c->moveToTarget(0, QStringLiteral("10"));
    c->PortClose();
    // An empty value clears SoftLow. After reconnecting, a move to 0 would overshoot below the
    // travel and meets the BelowZero message instead.
    ASSERT_TRUE(WriteIniValue(QStringLiteral("Dimension1"), QStringLiteral("SoftLow"), QString(), c->motionFile()));
    c->PortOpen(kPort);
    // Taken after the reconnection, so the check below covers only the move to 0.
    sentBefore = simulator->loggedCommands().size();
    c->moveToTarget(0, QStringLiteral("0"));
    EXPECT_EQ(shown, QStringList({"X-Axis: the move to 9.9 is refused: it lies below the low soft limit (10).",
                                  componentMessage(MessageId::BelowZero, true).text}));
    EXPECT_TRUE(sent().isEmpty()) << sent().join(u' ').toStdString();
}

} // namespace
} // namespace tarnix::testing
