// Soft limits on every kind of the component's moves, against the
// controller simulator (the rules on their own: manualrules_test).

#include "logic/controller/stagecontroller.h"

#include "parameterfilename.h"
#include "parameterfiles.h"
#include "simulatorprocess.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace tarnix::testing {
namespace {

// Only the soft limits vary; the other fields stay at 0.0 and FromBelow. A file that sets just
// SoftLow and SoftHigh then reads back equal.
AxisMotion limits(std::optional<double> low, std::optional<double> high) { return {0.0, Approach::FromBelow, low, high}; }

class SoftLimitSimulatorTest : public ::testing::Test {
protected:
    static constexpr int kPort = 6;

    SoftLimitSimulatorTest()
    {
        // Collects the text of every message and answers Ok, so a refusal can be compared word for
        // word and an empty list means silence.
        c->setMessageSink([this](const Message& message) {
            shown.append(message.text);
            return MessageAnswer::Ok;
        });
        c->setLinkTimeouts({.connectHandshake = 1.0, .handshake = 0.5, .lineReply = 0.5, .motionReply = 20.0,
                            .stopPause = 0.2});
    }
    // The controller is released, not deleted directly; the QPointer is null if it is already
    // gone.
    ~SoftLimitSimulatorTest() override { StageController::release(c); }

    // A translation stage as X and a goniometer (reference zero 5000, -10 to
    // 15 degrees) as R, with the given lines in the motion file.
    void connect(const QStringList& positions, const QByteArray& motionFile)
    {
        QStringList options{"--speed", "200", "--time-scale", "50"};
        for (const QString& p : positions)
            options << QStringLiteral("--position") << p;
        simulator = std::make_unique<SimulatorProcess>(kPort, options);
        QString error;
        ASSERT_TRUE(simulator->start(&error)) << error.toStdString();
        c->setFilePlaces(FilePlaces::inFolder(simulator->folder()));
        writeAxisParameters(simulator->folder(), kPort, 0, translationStageInMillimetres());
        // Only axes 0 and 3 get parameters. R reads 0 degrees at step 5000.
        writeAxisParameters(simulator->folder(), kPort, 3, goniometerInDegrees(5000));
        QFile file(simulator->folder() + u'/' + motionFileName(kPort));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(motionFile);
        file.close();
        // The motion file is written first because the connection loads it.
        c->PortOpen(kPort);
        ASSERT_TRUE(c->blnConnectStatus());
        ASSERT_TRUE(shown.isEmpty()) << shown.value(0).toStdString();
        // Taken after the connection's queries, so sent() shows only the test's moves.
        sentBefore = simulator->loggedCommands().size();
    }
    // The commands since the connection, without the manual page's handshakes.
    QStringList sent() const
    {
        QStringList commands = simulator->loggedCommands().mid(sentBefore);
        // Handshakes can interleave with a move's commands and are dropped.
        commands.removeAll(QStringLiteral("?R"));
        return commands;
    }

    QPointer<StageController> c = new StageController;
    QStringList shown;
    std::unique_ptr<SimulatorProcess> simulator;
    qsizetype sentBefore = 0;
};

TEST_F(SoftLimitSimulatorTest, EveryKindOfMoveIsRefusedBeforeAnythingIsSent)
{
    // At 0.0025 mm a step, X:6000 is 15 mm and the limits are steps 4000 to 8000. R at 7000 reads
    // (7000 - 5000) × 0.00125 = 2.5 degrees.
    connect({"X:6000", "r:7000"}, "[Dimension1]\r\nSoftLow=10\r\nSoftHigh=20\r\n[Dimension4]\r\nSoftLow=-2\r\n"
                                  "SoftHigh=3\r\n");
    ASSERT_EQ(c->axisMotion(0), limits(10.0, 20.0));

    const QString beyond = QStringLiteral("X-Axis: the move to 25 is refused: it lies beyond the high soft limit (20).");
    // From 15 mm a target of 25, an increment of 10, a relative RunPos of 10 and 4000 steps all
    // end at 25 and are refused alike.
    c->moveToTarget(0, QStringLiteral("25"));
    c->moveByIncrement(0, JogDirection::Up, QStringLiteral("10"));
    c->RunPos(0, 10.0);
    c->RunStep(0, 4000);
    EXPECT_EQ(shown, QStringList({beyond, beyond, beyond, beyond}));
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
    // 8000 - 6000 gives X+2000. R goes 7000 - 3600 = 3400, which is -2 degrees, exactly the low
    // limit and allowed.
    c->moveToTarget(0, QStringLiteral("20"));
    c->RunPos(3, -4.5);
    EXPECT_TRUE(shown.isEmpty()) << shown.value(0).toStdString();
    EXPECT_EQ(sent(), QStringList({"X+2000", "?X", "r-3600", "?r"}));
    EXPECT_EQ(c->axis(0).lngStep, 8000);
    EXPECT_EQ(c->axis(3).lngStep, 3400);
}

TEST_F(SoftLimitSimulatorTest, AJogStopsAtTheSoftLimit)
{
    connect({"X:6000"}, "[Dimension1]\r\nSoftLow=10\r\nSoftHigh=20\r\n");
    // The jog ends at 8000 steps, the high limit, and a second jog that way sends nothing.
    c->jogPressed(0, JogDirection::Up, true);
    EXPECT_EQ(sent(), QStringList({"X+2000", "?X"}));
    EXPECT_EQ(c->axis(0).lngStep, 8000);
    // Standing at the limit, a jog that way makes no move.
    c->jogPressed(0, JogDirection::Up, true);
    EXPECT_EQ(sent().size(), 2);
    EXPECT_TRUE(shown.isEmpty()) << shown.value(0).toStdString();
}

TEST_F(SoftLimitSimulatorTest, AnAxisOutsideItsLimitsMayOnlyMoveBack)
{
    connect({"X:2000"}, "[Dimension1]\r\nSoftLow=10\r\nSoftHigh=20\r\n");
    // At 5 mm, under the limit, moves further out or across the range are refused. A move to 8 mm
    // goes back toward the range and is sent.
    c->moveToTarget(0, QStringLiteral("3"));
    c->moveToTarget(0, QStringLiteral("25"));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(sent().isEmpty());
    c->moveToTarget(0, QStringLiteral("8"));
    EXPECT_EQ(sent(), QStringList({"X+1200", "?X"}));
    EXPECT_EQ(c->axis(0).lngStep, 3200);
}

TEST_F(SoftLimitSimulatorTest, SettingsAreCheckedAgainstTheTravelAndStoredBesideTheParameters)
{
    connect({}, "");
    // The travel is 0 to 100 mm. A refused setting leaves the default AxisMotion.
    EXPECT_EQ(c->setAxisMotion(0, limits(-1.0, 20.0)),
              QStringList({"X-Axis: the low soft limit -1 lies outside the stage's travel (0 to 100)."}));
    EXPECT_EQ(c->axisMotion(0), AxisMotion{});
    EXPECT_TRUE(c->setAxisMotion(0, limits(1.0, 20.0)).isEmpty());
    EXPECT_EQ(c->axisMotion(0), limits(1.0, 20.0));
    // Limits are stored in the motion file and never in the parameter file.
    EXPECT_EQ(ReadIniValue(QStringLiteral("Dimension1"), QStringLiteral("SoftHigh"), c->motionFile()),
              QStringLiteral("20"));
    EXPECT_EQ(ReadIniValue(QStringLiteral("Dimension1"), QStringLiteral("SoftHigh"), c->parameterFile()), QString());
    // A file the load could not use is said and not used.
    c->PortClose();
    // 200 is beyond the travel, so the reload drops the setting and reports one OutsideTravel
    // problem.
    ASSERT_TRUE(WriteIniValue(
        QStringLiteral("Dimension1"), QStringLiteral("SoftHigh"), QStringLiteral("200"), c->motionFile()));
    c->PortOpen(kPort);
    EXPECT_EQ(c->axisMotion(0), AxisMotion{});
    ASSERT_EQ(c->motionSettingsProblems().size(), 1u);
    EXPECT_EQ(c->motionSettingsProblems()[0].kind, MotionProblem::OutsideTravel);
}

} // namespace
} // namespace tarnix::testing
