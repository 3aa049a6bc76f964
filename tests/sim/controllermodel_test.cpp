// The simulated controller, fed in-process: the framing of every command as
// the link reads it, motions against the clock, stop, homing and limits.

#include "controllermodel.h"
#include "logic/link/protocol.h"

#include <gtest/gtest.h>

using namespace brellsim;
namespace protocol = tarnix::protocol;

namespace {

// Everything the controller sends for the bytes, as one buffer.
QByteArray sent(ControllerModel& model, const QByteArray& bytes, double now)
{
    // Each reply's echo goes before its answer, so the buffer reads as the line would carry it; a
    // motion command gives only its echo here, because its answer comes later from advance.
    QByteArray all;
    for (const Reply& reply : model.receive(bytes, now))
        all += reply.echo + reply.answer;
    return all;
}

// Only the answers of motions that have ended by `now`; their echoes already went out at receipt.
QByteArray endings(ControllerModel& model, double now)
{
    QByteArray all;
    for (const Reply& reply : model.advance(now))
        all += reply.answer;
    return all;
}

// `mode` is the protocol reply mode that the link uses to decide when a reply is complete.
struct FramingCase {
    const char* command;
    const char* expected;
    int mode;
};

} // namespace

TEST(ControllerModel, AnswersEveryCommandWithItsEchoAndFraming)
{
    // Every case runs on a fresh model at speed 100 with axis 0 at -200, so "?X" answers P-200
    // while "?r", an untouched axis, answers P+0.
    const FramingCase cases[] = {
        {"?R", "?R\rOK\n", protocol::LineReply},
        {"?V", "?V\rV100\n", protocol::LineReply},
        {"?X", "?X\rP-200\n", protocol::LineReply},
        {"?r", "?r\rP+0\n", protocol::LineReply},
        {"?H", "?H\rH000000\n", protocol::LineReply},
        {"V255", "V255\rOK\n", protocol::LineReply},
        {"V0", "V0\rOK\n", protocol::LineReply},
        {"V256", "V256\rERR5\n", protocol::LineReply},
        {"Vx", "Vx\rERR5\n", protocol::LineReply},
        {"T+0", "T+0\rOK\n", protocol::MotionReply}, // a move of no length ends at once
        {"HX2", "HX2\rERR5\n", protocol::MotionReply},
        {"X1500", "X1500\rERR5\n", protocol::MotionReply},
        {"R+5", "R+5\rERR5\n", protocol::MotionReply}, // "R" is no axis letter; "r" is
        {"S", "S\rOK\n", protocol::MotionReply},
    };
    for (const auto& c : cases) {
        ControllerModel model;
        model.setSpeed(100);
        model.setPosition(0, -200);
        const QByteArray output = sent(model, QByteArray(c.command) + '\r', 0);
        EXPECT_EQ(output, QByteArray(c.expected)) << c.command;
        // Completeness is checked on the whole output, echo included, as the link reads it.
        EXPECT_TRUE(protocol::replyComplete(c.mode, QString::fromLatin1(output))) << c.command;
    }
}

TEST(ControllerModel, RepliesReadAsTheLinkReadsThem)
{
    ControllerModel model;
    model.setSpeed(37);
    // Axis 3 answers to the letter "r", so "?r" reads back -12 as sign and number.
    model.setPosition(3, -12);
    EXPECT_TRUE(protocol::isHandshakeReply(QString::fromLatin1(sent(model, "?R\r", 0))));
    EXPECT_EQ(protocol::ReplyNumber(QString::fromLatin1(sent(model, "?V\r", 0))), 37);
    const QString position = QString::fromLatin1(sent(model, "?r\r", 0));
    EXPECT_EQ(protocol::positionSign(position), u'-');
    EXPECT_EQ(protocol::ReplyNumber(position), 12);
}

TEST(ControllerModel, CommandsMayArriveInPiecesAndWithLineFeeds)
{
    ControllerModel model;
    model.setSpeed(100);
    // A lone "?" has no carriage return yet, so nothing is answered; the line feed after the next
    // carriage return is skipped, and the "?" begins the next command.
    EXPECT_EQ(sent(model, "?", 0), QByteArray());
    EXPECT_EQ(sent(model, "V\r\n?", 0), QByteArray("?V\rV100\n"));
    EXPECT_EQ(sent(model, "R\r", 0), QByteArray("?R\rOK\n"));
}

TEST(ControllerModel, MotionTakesTheTimeOfTheSpeedNumber)
{
    struct Case {
        int speed;
        double timeScale;
        std::int64_t steps;
    };
    // The rate is (speed+1)·22000/720 steps per second, times the scale: speed 71 gives 2200
    // steps/s, and speed 100 gives about 3086, so 3085 steps take about 1.0 s.
    for (const Case c : {Case{0, 1, 61}, Case{100, 1, 3085}, Case{255, 1, -7822}, Case{100, 10, 30856}}) {
        ControllerModel model(c.timeScale);
        model.setSpeed(c.speed);
        const QByteArray command = "Z" + QByteArray(c.steps < 0 ? "-" : "+") + QByteArray::number(std::llabs(c.steps));
        // The motion starts at 1.0 s and only its echo is sent, so the end falls at 1.0 plus the
        // duration.
        ASSERT_EQ(sent(model, command + '\r', 1.0), command + '\r');
        const double duration = double(std::llabs(c.steps)) / ((c.speed + 1) * 22000.0 / 720.0 * c.timeScale);
        ASSERT_TRUE(model.nextEventTime());
        EXPECT_NEAR(*model.nextEventTime(), 1.0 + duration, 1e-9) << c.speed;
        // Axis 2 is "Z"; half-way in time it stands within one step of half the distance, so the
        // motion is linear.
        EXPECT_NEAR(double(model.position(2, 1.0 + duration / 2)), double(c.steps) / 2, 1.0);
        EXPECT_EQ(endings(model, 1.0 + duration * 0.99), QByteArray());
        EXPECT_TRUE(model.inMotion());
        EXPECT_EQ(endings(model, 1.0 + duration), QByteArray("OK\n"));
        EXPECT_FALSE(model.inMotion());
        EXPECT_EQ(model.position(2, 100), c.steps);
    }
}

TEST(ControllerModel, PositionQueryDuringMotionReportsWhereTheAxisIs)
{
    ControllerModel model;
    model.setSpeed(71); // 2200 steps per second
    sent(model, "Y-5000\r", 0);
    // After 1 s at 2200 steps/s, Y has covered 2200 of its 5000 steps; the move started at 0, so
    // it ends at 5000/2200 s.
    EXPECT_EQ(sent(model, "?Y\r", 1.0), QByteArray("?Y\rP-2200\n"));
    EXPECT_EQ(sent(model, "X+5\r", 1.0), QByteArray("X+5\rERR5\n")); // one motion at a time
    EXPECT_EQ(endings(model, 5000.0 / 2200.0), QByteArray("OK\n"));
}

TEST(ControllerModel, StopEndsTheMotionWhereItIsAndCompletesItsReply)
{
    ControllerModel model;
    model.setSpeed(71);
    QByteArray buffer = sent(model, "X+10000\r", 0);
    buffer += sent(model, "S\r", 2.0);
    // A stop gives one "OK", and that completes the pending motion reply as well; no second answer
    // follows.
    EXPECT_EQ(buffer, QByteArray("X+10000\rS\rOK\n"));
    EXPECT_TRUE(protocol::replyComplete(protocol::MotionReply, QString::fromLatin1(buffer)));
    EXPECT_FALSE(model.inMotion());
    // At 2.0 s the motion has covered 2·2200 = 4400 steps, and the axis stays there.
    EXPECT_EQ(model.position(0, 10), 4400);
    EXPECT_EQ(endings(model, 100), QByteArray()); // the motion never answers again
}

TEST(ControllerModel, HomingGoesToZeroAndSetsTheZeroFlag)
{
    ControllerModel model;
    model.setSpeed(71);
    model.setPosition(0, 4400);
    model.setPosition(4, -2200);
    sent(model, "HX0\r", 0);
    EXPECT_EQ(endings(model, 1.9), QByteArray());
    EXPECT_FALSE(model.zeroFlag(0));
    // Mode 0 runs straight to zero: 4400 steps at 2200/s take 2.0 s.
    EXPECT_EQ(endings(model, 2.0), QByteArray("OK\n"));
    EXPECT_EQ(model.position(0, 2.0), 0);

    // Mode 1 reaches zero half-way and comes back.
    sent(model, "Ht1\r", 10.0);
    // Axis 4 ("t") starts at -2200, passes zero at 11.0 where the flag is set, and returns to its
    // start by 12.0.
    EXPECT_EQ(model.position(4, 10.5), -1100);
    EXPECT_EQ(endings(model, 11.0), QByteArray());
    EXPECT_TRUE(model.zeroFlag(4));
    EXPECT_EQ(model.position(4, 11.5), -1100);
    EXPECT_EQ(endings(model, 12.0), QByteArray("OK\n"));
    EXPECT_EQ(model.position(4, 12.0), -2200);
    // One zero-flag digit per axis in index order: axes 0 and 4 homed give H100010.
    EXPECT_EQ(sent(model, "?H\r", 12.0), QByteArray("?H\rH100010\n"));
}

TEST(ControllerModel, StoppedHomingLeavesTheZeroFlagClear)
{
    ControllerModel model;
    model.setSpeed(71);
    model.setPosition(1, 4400);
    sent(model, "HY0\r", 0);
    sent(model, "S\r", 1.0);
    EXPECT_FALSE(model.zeroFlag(1));
    // Stopped after 1 s of homing from 4400, Y stands at 2200 and is not flagged.
    EXPECT_EQ(model.position(1, 5), 2200);
}

TEST(ControllerModel, HardwareLimitEndsTheMoveWithErr1)
{
    struct Case {
        const char* command;
        std::int64_t end;
        const char* answer;
    };
    // With limits -1000 to 50000 and a start at 48000, a target past either limit stops at that
    // limit with ERR1, and a target inside ends with OK.
    const Case cases[] = {
        {"X+3000", 50000, "ERR1\n"},
        {"X+1000", 49000, "OK\n"},
        {"X-60000", -1000, "ERR1\n"},
    };
    for (const auto& c : cases) {
        ControllerModel model;
        model.setSpeed(71);
        model.setPosition(0, 48000);
        model.setLimit(0, {-1000, 50000});
        sent(model, QByteArray(c.command) + '\r', 0);
        // The duration counts only the distance actually travelled, at 2200 steps/s.
        const double duration = double(std::llabs(c.end - 48000)) / 2200.0;
        EXPECT_NEAR(*model.nextEventTime(), duration, 1e-9) << c.command;
        EXPECT_EQ(endings(model, duration), QByteArray(c.answer)) << c.command;
        EXPECT_EQ(model.position(0, duration), c.end) << c.command;
    }
}
