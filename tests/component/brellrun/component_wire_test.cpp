// The exact bytes on the wire and the handling of odd, missing and failing
// answers, with the controller scripted in-process.

#include "componentfixture.h"

#include "brellrun/componenttesting.h"
#include "logic/link/serialportmap.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QWheelEvent>
#include <chrono>
#include <QTimer>
#include <limits>

namespace tarnix::testing {
namespace {

using WireTest = ComponentTest;

// Every command without a scripted answer (moves, homing, speed settings) is
// echoed and answered "OK".
void answerEverythingElseWithOk(ScriptedChannel* channel)
{
    // Scripted answers take precedence; only commands without one reach this handler, which
    // replies with the command echoed, a carriage return, then "OK" and a newline. The captured
    // pointer stays valid as long as the component, which owns the channel.
    channel->onUnscripted = [channel](const QByteArray& command) { channel->deliver(command + "\rOK\n"); };
}

// Each move is written as the axis letter, an explicit sign (a plus sign even for zero), the
// decimal step count and a carriage return, followed at once by the "?X" position query; the
// 32-bit extremes show the count is formatted without overflow.
TEST_F(WireTest, MoveCommandBytesThenPositionQuery)
{
    ScriptedChannel* channel = installScriptedController();
    connectScripted(channel);
    answerEverythingElseWithOk(channel);
    struct Case {
        std::int32_t steps;
        QByteArray command;
    };
    const Case cases[] = {{0, "X+0"}, {1500, "X+1500"}, {-200, "X-200"},
                          {std::numeric_limits<std::int32_t>::min(), "X-2147483648"},
                          {std::numeric_limits<std::int32_t>::max(), "X+2147483647"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        // Cleared per case so the comparison below sees exactly one move and its query.
        channel->written.clear();
        component.RunStep(0, c.steps);
        EXPECT_EQ(channel->written, c.command + "\r?X\r");
        EXPECT_FALSE(component.blnBusyStatus());
    }
    // The idle controller answers every position query with "P+0", so after all the moves axis X
    // still reads zero, shown with three decimals.
    EXPECT_EQ(text(QStringLiteral("TxtPosDisplay_0")), QStringLiteral("0.000"));
}

TEST_F(WireTest, PositionMovesRoundHalvesToEven)
{
    ScriptedChannel* channel = installScriptedController();
    connectScripted(channel);
    answerEverythingElseWithOk(channel);
    struct Case {
        double minDisplace;
        double displace;
        QByteArray command; // empty: nothing sent
    };
    const Case cases[] = {{0.0025, 1.0, "X+400"}, {0.5, 1.25, "X+2"}, {0.5, 1.75, "X+4"},
                          {0.5, -1.25, "X-2"},    {0.5, 0.0, "X+0"},  {0.0, 1.0, {}},
                          {1e-9, 10.0, {}}}; // 1e10 steps do not fit 32 bits
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displace);
        // Overrides, for this case, the displacement per step loaded from the parameter file.
        component.SetMinDisplace(0, c.minDisplace);
        channel->written.clear();
        component.RunPos(0, c.displace);
        // A refused move writes nothing, not even the position query.
        EXPECT_EQ(channel->written, c.command.isEmpty() ? QByteArray() : c.command + "\r?X\r");
        EXPECT_FALSE(component.blnBusyStatus());
    }
}

// The reply reads "?X", carriage return, "P", then the sign as its fifth character: "-0500" is
// -500 steps, which at 0.0025 mm per step is -1.25 mm.
TEST_F(WireTest, PositionSignAtCharacterFive)
{
    ScriptedChannel* channel = installScriptedController();
    channel->echoAnd("?X", "P-0500\n");
    connectScripted(channel);
    EXPECT_EQ(component.lngStep(0), -500);
    EXPECT_DOUBLE_EQ(component.dblPos(0), -1.25);

    // Without a sign the connection keeps the earlier count...
    channel->echoAnd("?X", "P1200\n");
    // Opening the already connected port again repeats the connection sequence, whose position
    // query now answers without a sign.
    component.PortOpen(3);
    ASSERT_TRUE(component.blnConnectStatus());
    EXPECT_EQ(component.lngStep(0), -500);
    EXPECT_DOUBLE_EQ(component.dblPos(0), -1.25);
    EXPECT_EQ(text(QStringLiteral("TxtPosDisplay_0")), QStringLiteral("-1.250"));

    // ...while the read-back after a move counts it as positive.
    answerEverythingElseWithOk(channel);
    // A zero-step move still sends "X+0" and the query; this read-back takes the unsigned 1200 as
    // +1200, which at 0.0025 mm per step is 3.0 mm.
    component.RunStep(0, 0);
    EXPECT_EQ(component.lngStep(0), 1200);
    EXPECT_DOUBLE_EQ(component.dblPos(0), 3.0);
    EXPECT_EQ(text(QStringLiteral("TxtPosDisplay_0")), QStringLiteral("3.000"));

    // Leading zeros after the sign are accepted: "-0012" reads as -12.
    channel->echoAnd("?X", "P-0012\n");
    component.RunStep(0, 0);
    EXPECT_EQ(component.lngStep(0), -12);
}

TEST_F(WireTest, RotaryStageDoesNotCountFromAZeroLeftInMemory)
{
    // A reference zero left in memory from when the axis was a goniometer:
    // the rotary stage's file holds no zero the load would read, so its
    // position counts from its home.
    component.SetObjectType(3, 3);
    // A zero of 1000 steps set in memory before the connection; the expectations show that neither
    // it nor the file's "Zero" of 3000 is subtracted from the rotary position.
    component.SetZeroStep(3, 1000);
    ScriptedChannel* channel = installScriptedController();
    // Axis 3 is queried with the letter "r" rather than an upper-case one.
    channel->echoAnd("?r", "P+7000\n");
    writeAxisParameters(folder.path(), 3, 3,
                        {{"Type", "2"}, {"RunUnit", "1"}, {"MotorAngle", "0"}, {"ChuanDongVal", "180"},
                         {"XiFen", "0"}, {"Zero", "3000"}});
    connectScripted(channel);
    EXPECT_EQ(component.lngZeroPos(3), 1000);
    // The raw count 7000 at the 0.00125 per step the test expects gives 8.75, displayed with five
    // decimals for this axis.
    EXPECT_DOUBLE_EQ(component.dblPos(3), 7000 * 0.00125);
    EXPECT_EQ(text(QStringLiteral("TxtPosDisplay_3")), QStringLiteral("8.75000"));

    answerEverythingElseWithOk(channel);
    // The read-back after a move applies the same rule as the connection: still no zero is
    // subtracted.
    component.RunStep(3, 0);
    EXPECT_DOUBLE_EQ(component.dblPos(3), 7000 * 0.00125);
    EXPECT_EQ(text(QStringLiteral("TxtPosDisplay_3")), QStringLiteral("8.75000"));
}

TEST_F(WireTest, ParameterFileThatCannotLoadLeavesTheComponentConnected)
{
    ScriptedChannel* channel = installScriptedController();
    component.setFileFolder(folder.path());
    // A goniometer without transmission ratio has no displacement per step.
    writeAxisParameters(folder.path(), 3, 0, translationStageInMillimetres());
    // Axis 2 is a goniometer (list index 3) with neither a transmission ratio nor a running unit,
    // so its load fails.
    writeAxisParameters(folder.path(), 3, 2, {{"Type", "3"}, {"MotorAngle", "0"}, {"XiFen", "0"}});
    component.PortOpen(3);
    expectMessages({connectionMessage(3)});
    EXPECT_TRUE(component.blnConnectStatus());
    EXPECT_FALSE(component.blnBusyStatus());
    // The parameter flag drops while the connection itself stays up.
    EXPECT_FALSE(component.blnParameterFlag());
    EXPECT_EQ(component.intCurrentPort(), 3);
    // Axes before the failing one are complete; the one after is not read.
    EXPECT_DOUBLE_EQ(component.dblMinDisplace(0), 0.0025);
    EXPECT_EQ(component.intObjectType(2), 3);
    EXPECT_EQ(component.dblMinDisplace(2), 0.0);
    // Only the handshake went out: once the load fails, none of the speed, zero-flag or position
    // queries that a full connection sends follow.
    EXPECT_EQ(channel->written, QByteArray("?R\r"));
}

TEST_F(WireTest, ZeroFlagsFromCharactersFiveToTen)
{
    ScriptedChannel* channel = installScriptedController();
    // After the echo and "H", the six flag characters map to axes 0 to 5 in order; "1" sets a
    // flag, while "0" and the trailing spaces leave it false.
    channel->echoAnd("?H", "H101   \n");
    connectScripted(channel);
    const bool expected[] = {true, false, true, false, false, false};
    for (std::int16_t axis = 0; axis < 6; ++axis)
        EXPECT_EQ(component.blnZeroFlag(axis), expected[axis]) << axis;
}

TEST_F(WireTest, HandshakeOkWithoutEchoFails)
{
    ScriptedChannel* channel = installScriptedController();
    // The reply lacks the echoed "?R" and carriage return, so the handshake is refused even though
    // it says "OK".
    channel->answer("?R", {{"OK\n"}});
    component.setFileFolder(folder.path());
    writeAxisParameters(folder.path(), 3, 0, translationStageInMillimetres());
    component.PortOpen(3);
    expectMessages({connectionMessage(3)});
    EXPECT_FALSE(component.blnConnectStatus());
    EXPECT_FALSE(component.blnBusyStatus());
    EXPECT_FALSE(channel->isOpen());
    // A failed connection resets the current port to 0 and loads no parameters.
    EXPECT_EQ(component.intCurrentPort(), 0);
    EXPECT_EQ(component.intObjectType(0), 0); // nothing was loaded
    EXPECT_FALSE(component.lastConnectionError().isEmpty());
    EXPECT_EQ(channel->written, QByteArray("?R\r"));
}

TEST_F(WireTest, HandshakeOnOpenPort)
{
    ScriptedChannel* channel = installScriptedController();
    connectScripted(channel);
    // The idle controller's default handshake answer succeeds while connected.
    EXPECT_TRUE(component.HandShake());
    // An extra newline after "OK" makes the reply no longer match, and the handshake fails.
    channel->answer("?R", {{"?R\rOK\n\n"}});
    EXPECT_FALSE(component.HandShake());
    // No answer at all fails once the handshake wait expires; neither failure drops the open
    // connection.
    channel->answer("?R", {});
    EXPECT_FALSE(component.HandShake());
    EXPECT_EQ(channel->written, QByteArray("?R\r?R\r?R\r"));
    EXPECT_TRUE(component.blnConnectStatus());
}

TEST_F(WireTest, MissingAnswersReadAsZero)
{
    // Only the handshake is answered: the speed reads 0, the zero flags false,
    // the position keeps its count at connection and reads 0 after a move.
    auto* channel = installScriptedController();
    for (const char* unanswered : {"?V", "?H", "?X"})
        channel->answer(unanswered, {});
    // Short reply waits so each unanswered query or move gives up within fractions of a second.
    component.setLinkTimeouts({.lineReply = 0.2, .motionReply = 0.3});
    connectScripted(channel);
    // The unanswered "?V" leaves speed number 0.
    EXPECT_EQ(component.intSpeed(), 0);
    for (std::int16_t axis = 0; axis < 6; ++axis)
        EXPECT_FALSE(component.blnZeroFlag(axis)) << axis;
    // Speed number 0 at 0.0025 mm per step: 22000 × 0.0025 / 720 mm/s.
    EXPECT_DOUBLE_EQ(component.dblSpeed(0), 22000 * 0.0025 / 720);
    EXPECT_EQ(labelText(QStringLiteral("lblSpeedDisplay_0")), QStringLiteral("000.076 mm/s"));

    // This reply spells out the echo itself instead of relying on echoAnd.
    channel->answer("?X", {{"?X\rP+0040\n"}});
    component.RunStep(0, 40);
    ASSERT_EQ(component.lngStep(0), 40);
    channel->answer("?X", {});
    // The move goes unanswered and still its position query follows; with no answer to that
    // either, the count falls to 0, unlike a lost device, which keeps the last position.
    component.RunStep(0, 40); // the move is never answered either
    EXPECT_EQ(component.lngStep(0), 0);
    EXPECT_EQ(component.dblPos(0), 0.0);
    EXPECT_FALSE(component.blnBusyStatus());
    EXPECT_EQ(channel->written, QByteArray("X+40\r?X\rX+40\r?X\r"));
}

TEST_F(WireTest, WriteFailureMidSequenceClearsBusyQuietly)
{
    ScriptedChannel* channel = installScriptedController();
    // The position read at connection, 100 steps, must survive each failed case below.
    channel->echoAnd("?X", "P+0100\n");
    connectScripted(channel);
    // The command itself goes out and is answered; the query after it cannot be written.
    channel->onUnscripted = [channel](const QByteArray& command) {
        channel->deliver(command + "\rOK\n");
        channel->failWrites = true;
    };
    struct Case {
        const char* name;
        std::function<void()> call;
        QByteArray written;
    };
    const Case cases[] = {
        {"move", [this] { component.RunStep(0, 50); }, "X+50\r"},
        {"speed", [this] { component.ChangeSpeed(7); }, "V7\r"},
        {"homing", [this] { std::int16_t mode = 0; component.RunZero(0, mode); }, "HX0\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset so that each case's own command can be written.
        channel->failWrites = false;
        channel->written.clear();
        c.call();
        // Only the command bytes are recorded; the failing query leaves no trace, and TearDown
        // checks that no message was shown.
        EXPECT_EQ(channel->written, c.written);
        EXPECT_FALSE(component.blnBusyStatus());
        EXPECT_EQ(component.lngStep(0), 100);
        // Neither the position nor the speed number is reread, so both keep their values from the
        // connection.
        EXPECT_EQ(component.intSpeed(), 100);
    }
}

TEST_F(WireTest, SpeedNumberOutOfRangeIsRefusedAndNothingSent)
{
    ScriptedChannel* channel = installScriptedController();
    connectScripted(channel);
    // Speed numbers are limited to 0..255; values outside are refused with an information message
    // and nothing is written.
    component.ChangeSpeed(256);
    component.ChangeSpeed(-1);
    // Language 0 is Chinese, so the third refusal shows the Chinese text.
    component.setIntLanguage(0);
    component.ChangeSpeed(1000);
    const Message english = informationMessage(QStringLiteral("The intNumber must be an integer from 0 to 255."));
    expectMessages({english, english, informationMessage(QStringLiteral("参数intNumber必须是0到255的整数!"))});
    EXPECT_TRUE(channel->written.isEmpty());
    // The speed number read at connection is unchanged.
    EXPECT_EQ(component.intSpeed(), 100);
}

TEST_F(WireTest, SpeedChangeSendsTheNumberAndReadsItBack)
{
    ScriptedChannel* channel = installScriptedController(100);
    connectScripted(channel);
    answerEverythingElseWithOk(channel);
    // The controller reports its own number, not the one sent.
    channel->echoAnd("?V", "V42\n");
    // A speed change writes "V" with the number, then "?V", and keeps whatever number the
    // controller reports.
    component.ChangeSpeed(0);
    EXPECT_EQ(channel->written, QByteArray("V0\r?V\r"));
    EXPECT_EQ(component.intSpeed(), 42);
    EXPECT_FALSE(component.blnBusyStatus());
}

TEST_F(WireTest, MotionRequestsDuringAWaitAreIgnored)
{
    ScriptedChannel* channel = installScriptedController();
    connectScripted(channel);
    // Axis 3 gets type 3 so that a homing request on it would have commands to send if it were not
    // ignored.
    component.SetObjectType(3, 3);
    bool busyDuringWait = false;
    QString animation;
    // Only the awaited move gets an answer, and only after 20 ms; any other command written during
    // the wait stays unanswered and shows up in `written`.
    channel->onUnscripted = [&](const QByteArray& command) {
        if (command != "X+100")
            return; // anything else sent is a fault, seen in `written`
        // The timer firing before RunStep returns shows that RunStep keeps processing events while
        // it waits for the answer.
        QTimer::singleShot(20, &component, [&, channel, command] {
            busyDuringWait = component.blnBusyStatus();
            animation = text(QStringLiteral("TxtPosDisplay_0"));
            // Every one of these motion requests arrives while the move is busy and must send
            // nothing.
            component.RunStep(0, 5);
            component.RunPos(0, 1.0);
            component.ChangeSpeed(5);
            std::int16_t mode = 0;
            component.RunZero(0, mode);
            component.RunZero(3, mode);
            channel->deliver(command + "\rOK\n");
        });
    };
    component.RunStep(0, 100);
    EXPECT_TRUE(busyDuringWait);
    // During the wait the position box shows the dots animation instead of a number.
    EXPECT_EQ(animation, QStringLiteral("......   "));
    // Only the original move and its query were written; none of the requests made during the wait
    // went out.
    EXPECT_EQ(channel->written, QByteArray("X+100\r?X\r"));
    EXPECT_FALSE(component.blnBusyStatus());
}

TEST_F(WireTest, HomingCommandsByStageAndMode)
{
    ScriptedChannel* channel = installScriptedController();
    connectScripted(channel);
    answerEverythingElseWithOk(channel);
    // Zero flags for the homing read-back: axes 0 and 3 set, the rest clear.
    channel->echoAnd("?H", "H100100\n");
    component.SetObjectType(3, 3);
    // With a reference zero of 5000 steps, homing on axis 3 is followed by a move out to that
    // zero.
    component.SetZeroStep(3, 5000);
    struct Case {
        std::int16_t axis;
        std::int16_t mode;
        QByteArray written;
    };
    // A stage without a reference zero homes with "H", the axis letter and the mode, then rereads
    // zero flags and position; axis 3 homes with mode 0, rereads its flags, moves to +5000 and
    // queries "?r"; mode 2 with a reference zero sends nothing.
    const Case cases[] = {
        {0, 1, "HX1\r?H\r?X\r"},
        {0, 0, "HX0\r?H\r?X\r"},
        {0, 2, "HX2\r?H\r?X\r"}, // passed through for a stage without reference zero
        {3, 0, "Hr0\r?H\rr+5000\r?r\r"},
        {3, 2, ""}, // no such variant with a reference zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        channel->written.clear();
        std::int16_t mode = c.mode;
        component.RunZero(c.axis, mode);
        // The mode is passed by reference yet must come back unchanged.
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(channel->written, c.written);
        EXPECT_FALSE(component.blnBusyStatus());
    }
    EXPECT_TRUE(component.blnZeroFlag(0));
    EXPECT_TRUE(component.blnZeroFlag(3));
    EXPECT_FALSE(component.blnZeroFlag(1));
}

TEST_F(WireTest, StopRunWhileIdleSendsNothing)
{
    ScriptedChannel* channel = installScriptedController();
    connectScripted(channel);
    // Stopping with nothing running writes no stop command.
    component.StopRun();
    component.StopDelay();
    EXPECT_TRUE(channel->written.isEmpty());
    EXPECT_FALSE(component.blnBusyStatus());
}

TEST_F(WireTest, CloseNeedsNoCommandAndLeavesThePortNumber)
{
    ScriptedChannel* channel = installScriptedController();
    // Port 12 is used to check that the number survives the close.
    connectScripted(channel, 12);
    component.PortClose();
    EXPECT_FALSE(component.blnConnectStatus());
    EXPECT_FALSE(channel->isOpen());
    // Closing keeps the current port number, unlike a failed connection, which resets it to 0.
    EXPECT_EQ(component.intCurrentPort(), 12);
    EXPECT_EQ(channel->openedPort, 12);
    EXPECT_TRUE(channel->written.isEmpty());
    // After the close the handshake fails without writing anything.
    EXPECT_FALSE(component.HandShake());
}

TEST_F(WireTest, VanishedDeviceLeavesTheComponentDisconnected)
{
    ScriptedChannel* channel = installScriptedController();
    connectScripted(channel);
    ASSERT_TRUE(component.blnConnectStatus());
    channel->close();
    // The channel is closed first and then reports the loss, the order in which a removed device
    // is seen.
    emit channel->lost(QStringLiteral("device removed"));
    EXPECT_FALSE(component.blnConnectStatus());
    // The reason given with the loss is kept in the last connection error.
    EXPECT_TRUE(component.lastConnectionError().contains(QStringLiteral("device removed")))
        << component.lastConnectionError().toStdString();
    component.RunStep(0, 10); // the write fails: busy cleared, nothing shown
    EXPECT_FALSE(component.blnBusyStatus());
}

TEST_F(WireTest, DeviceLostBeforeThePositionAnswerKeepsTheLastPosition)
{
    // The controller answers the move, then goes away before it answers the
    // position query: no answer came, so the position read before stands
    // rather than step 0.
    ScriptedChannel* channel = installScriptedController();
    connectScripted(channel);
    channel->echoAnd("?X", "P+400\n");
    answerEverythingElseWithOk(channel);
    // Establishes a known position of 400 steps before the device is lost.
    component.RunStep(0, 400);
    ASSERT_EQ(component.lngStep(0), 400);

    channel->answer("?X", {}); // never answered
    // The move is answered, then 20 ms later the device goes away while the position query waits.
    channel->onUnscripted = [channel](const QByteArray& command) {
        channel->deliver(command + "\rOK\n");
        QTimer::singleShot(20, channel, [channel] {
            channel->close();
            emit channel->lost(QStringLiteral("device removed"));
        });
    };
    component.RunStep(0, 400);
    EXPECT_EQ(component.lngStep(0), 400);
    // 400 steps × 0.0025 mm = 1.000, the position read before the loss.
    EXPECT_EQ(text(QStringLiteral("TxtPosDisplay_0")), QStringLiteral("1.000"));
    EXPECT_FALSE(component.blnBusyStatus());
    EXPECT_FALSE(component.blnConnectStatus());
}

TEST_F(WireTest, PortCloseFromInsideAMoveWaitEndsTheMoveAtOnce)
{
    // A host disconnects while a move waits for an answer that can no longer
    // come: the move returns at once with the last known position.
    ScriptedChannel* channel = installScriptedController();
    connectScripted(channel);
    // A very long motion wait, so only the close can end the call in time.
    component.setLinkTimeouts({.motionReply = 1000.0});
    // Replacing answerEverythingElseWithOk by a scripted empty answer leaves this move unanswered.
    channel->answer("X+100000", {}); // never answered
    // The timer is attached to the component, so it fires inside the wait RunStep runs.
    QTimer::singleShot(50, &component, [this] { component.PortClose(); });
    const auto start = std::chrono::steady_clock::now();
    component.RunStep(0, 100000);
    // Far below the motion wait, which shows the close ended the wait early.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    EXPECT_FALSE(component.blnBusyStatus());
    EXPECT_FALSE(component.blnConnectStatus());
    // The last known position is the "P+0" read at connection.
    EXPECT_EQ(component.lngStep(0), 0);
}

TEST_F(WireTest, DeletingTheComponentWhileItWaitsEndsTheCallQuietly)
{
    // A host window closed while a move waits: the call returns at once and
    // nothing touches the deleted component (checked under the sanitizers).
    auto* doomed = new BrellRun;
    doomed->setMessagePresenter(&presenter);
    auto owned = std::make_unique<ScriptedChannel>();
    ScriptedChannel* channel = owned.get();
    channel->answerAsIdleController();
    // The channel is handed over to this component, which owns it from here on.
    installSerialChannel(*doomed, std::move(owned));
    doomed->setFileFolder(folder.path());
    writeAxisParameters(folder.path(), 3, 0, translationStageInMillimetres());
    doomed->PortOpen(3);
    ASSERT_TRUE(doomed->blnConnectStatus());
    doomed->setLinkTimeouts({.motionReply = 1000.0});

    // Scheduled without a context object, so the deletion runs in the wait's event processing
    // regardless of which object is waiting.
    QTimer::singleShot(50, [doomed] { delete doomed; });
    const auto start = std::chrono::steady_clock::now();
    // Nothing may touch `doomed` after this call, since it is deleted by then.
    doomed->RunStep(0, 100000); // never answered
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
}

TEST_F(WireTest, FailedReadBackShowsTheLastKnownPositionNotTheAnimation)
{
    ScriptedChannel* channel = installScriptedController();
    connectScripted(channel);
    answerEverythingElseWithOk(channel);
    // A first move reads "P+0", so the display holds 0.000.
    component.RunStep(0, 400);
    ASSERT_EQ(text(QStringLiteral("TxtPosDisplay_0")), QStringLiteral("0.000"));
    // A position beyond 32 bits cannot be read: the move fails unreported.
    channel->echoAnd("?X", "P+99999999999\n");
    component.RunStep(0, 400);
    // After the failure the box returns to the last known position rather than keeping the dots
    // animation.
    EXPECT_EQ(text(QStringLiteral("TxtPosDisplay_0")), QStringLiteral("0.000"));
    EXPECT_FALSE(component.blnBusyStatus());
}

TEST_F(WireTest, LanguageChangeShowsTheRealSpeedOfConnectedAxes)
{
    ScriptedChannel* channel = installScriptedController(100);
    connectScripted(channel);
    // Speed number 100 at 0.0025 mm per step shows 7.715 mm/s, zero-padded to three integer
    // digits.
    EXPECT_EQ(labelText(QStringLiteral("lblSpeedDisplay_0")), QStringLiteral("007.715 mm/s"));
    component.setIntLanguage(0);
    EXPECT_EQ(labelText(QStringLiteral("lblSpeedDisplay_0")), QStringLiteral("007.715 毫米/秒"));
    // An axis without a stage knows no speed: it keeps the sample.
    EXPECT_EQ(labelText(QStringLiteral("lblSpeedDisplay_1")), QStringLiteral("010.005 毫米/秒"));

    answerEverythingElseWithOk(channel);
    // After this speed change the English speed text puts the unit on its own line, after a
    // carriage return and line feed.
    component.ChangeSpeed(100);
    component.setIntLanguage(1);
    EXPECT_EQ(labelText(QStringLiteral("lblSpeedDisplay_0")), QStringLiteral("007.715\r\nmm/s"));
}

TEST_F(WireTest, TheMouseWheelOverTheSpeedListSendsNothing)
{
    ScriptedChannel* channel = installScriptedController(100);
    connectScripted(channel);
    auto* list = widget<QComboBox>(QStringLiteral("cboSpeed_0"));
    const int before = list->currentIndex();
    // An angle delta of (0, -120) is one wheel notch downward.
    QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &wheel);
    // Neither the selection changes nor anything is sent.
    EXPECT_EQ(list->currentIndex(), before);
    EXPECT_TRUE(channel->written.isEmpty());
}

} // namespace
} // namespace tarnix::testing
