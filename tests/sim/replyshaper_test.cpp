// Pacing and the fault modes of the simulator's output.

#include "replyshaper.h"

#include <gtest/gtest.h>

using namespace brellsim;

namespace {

// The command, its echo and its answer, as the model would produce them.
const Reply kSpeedReply{"?V", "?V\r", "V100\n"};

// (time, bytes) of each write a loop that writes all due bytes at every due time would make.
std::vector<std::pair<double, QByteArray>> writes(ReplyShaper& shaper)
{
    // This loop ends only when nothing is due any more, so an endless fault such as babble would
    // keep it running forever.
    std::vector<std::pair<double, QByteArray>> result;
    while (const auto at = shaper.nextDue()) {
        const QByteArray bytes = shaper.due(*at);
        shaper.drop(bytes.size());
        result.push_back({*at, bytes});
    }
    return result;
}

} // namespace

TEST(ReplyShaper, ParsesFaultModes)
{
    EXPECT_EQ(parseFault("silent")->kind, FaultKind::Silent);
    EXPECT_EQ(parseFault("hangup-in-motion")->kind, FaultKind::HangupInMotion);
    // The number after "late:" is in milliseconds: 250 becomes 0.25 s.
    EXPECT_DOUBLE_EQ(parseFault("late:250")->lateSeconds, 0.25);
    EXPECT_FALSE(parseFault("late:"));
    EXPECT_FALSE(parseFault("loud"));
    EXPECT_EQ(parseFault("error:1")->errorCode, 1);
    EXPECT_EQ(parseFault("chaos:7")->seed, 7u);
    EXPECT_EQ(parseFault("babble")->kind, FaultKind::Babble);
    EXPECT_FALSE(parseFault("error:x"));
}

TEST(ReplyShaper, FaultAppliesOnlyToTheCommandsNamed)
{
    FaultMode mode = *parseFault("silent");
    mode.commands = {"X", "H"};
    // Only X and H commands fall silent, and their echoes go with them; the speed reply passes
    // unchanged.
    ReplyShaper shaper(mode, false);
    shaper.schedule(kSpeedReply, 0);
    shaper.schedule({"X+10", "X+10\r", ""}, 0);
    shaper.schedule({"HX0", "HX0\r", ""}, 0);
    QByteArray all;
    for (const auto& [at, bytes] : writes(shaper))
        all += bytes;
    EXPECT_EQ(all, "?V\rV100\n");
}

TEST(ReplyShaper, BabbleNeverEndsAndDrownsLaterReplies)
{
    ReplyShaper shaper(*parseFault("babble"), false);
    shaper.schedule(kSpeedReply, 0);
    shaper.schedule(kSpeedReply, 0.001);
    QByteArray all;
    // The loop is bounded because babble is always due.
    for (int i = 0; i < 100; ++i) {
        const auto at = shaper.nextDue();
        ASSERT_TRUE(at);
        const QByteArray bytes = shaper.due(*at);
        shaper.drop(bytes.size());
        all += bytes;
    }
    EXPECT_TRUE(all.startsWith("?V\r#"));
    // Everything after the first echo "?V\r" is '#', so the second reply never appears.
    EXPECT_EQ(all.count('#'), all.size() - 3);
    EXPECT_GT(all.size(), 100 * (kBabbleChunk - 1));
    // However long nobody read, one write holds a bounded amount.
    EXPECT_LE(shaper.due(1e6).size(), 4096);
}

TEST(ReplyShaper, ChaosIsRepeatableForItsSeed)
{
    const auto run = [](const char* fault) {
        ReplyShaper shaper(*parseFault(fault), false);
        // 200 replies are scheduled one second apart, so differences can show over many replies.
        for (int i = 0; i < 200; ++i)
            shaper.schedule(kSpeedReply, i);
        QByteArray all;
        for (const auto& [at, bytes] : writes(shaper))
            all += bytes;
        return all;
    };
    const QByteArray first = run("chaos:3");
    EXPECT_EQ(first, run("chaos:3"));
    EXPECT_NE(first, run("chaos:4"));
    EXPECT_NE(first, run("none"));
}

TEST(ReplyShaper, UnpacedOutputGoesAtOnce)
{
    ReplyShaper shaper({}, false);
    shaper.schedule(kSpeedReply, 2.0);
    const auto sent = writes(shaper);
    ASSERT_EQ(sent.size(), 1u);
    // Unpaced, the whole reply is one write at the time it was scheduled.
    EXPECT_EQ(sent[0], std::make_pair(2.0, QByteArray("?V\rV100\n")));
}

TEST(ReplyShaper, PacedOutputKeepsTheCharacterTime)
{
    ReplyShaper shaper({}, true);
    shaper.schedule(kSpeedReply, 0);
    shaper.schedule(kSpeedReply, 0); // queued behind the first
    const auto sent = writes(shaper);
    // Paced, each character is its own write: two 8-byte replies give 16 writes, the first at 0
    // and the last 15 character times later.
    ASSERT_EQ(sent.size(), 16u);
    EXPECT_NEAR(sent.back().first, 15 * kCharacterTime, 1e-12);
}

TEST(ReplyShaper, FaultsChangeWhatIsSentAndWhen)
{
    struct Case {
        const char* fault;
        Reply reply;
        QByteArray expected;
        double lastAt;
        std::size_t writeCount;
    };
    // late:300 gives two writes, the last at 0.3 s; split gives one byte per write, kSplitGap
    // apart; garbage inserts "#~*" before the answer; bad-handshake changes only the answer to
    // "?R".
    const Case cases[] = {
        {"silent", kSpeedReply, "", 0, 0},
        {"late:300", kSpeedReply, "?V\rV100\n", 0.3, 2},
        {"split", kSpeedReply, "?V\rV100\n", 7 * kSplitGap, 8},
        {"garbage", kSpeedReply, "?V\r#~*V100\n", 0, 1},
        {"bad-handshake", {"?R", "?R\r", "OK\n"}, "?R\rERR5\n", 0, 1},
        {"bad-handshake", kSpeedReply, "?V\rV100\n", 0, 1},
    };
    for (const auto& c : cases) {
        ReplyShaper shaper(*parseFault(c.fault), false);
        shaper.schedule(c.reply, 0);
        QByteArray all;
        const auto sent = writes(shaper);
        for (const auto& [at, bytes] : sent)
            all += bytes;
        EXPECT_EQ(all, c.expected) << c.fault;
        EXPECT_EQ(sent.size(), c.writeCount) << c.fault;
        // The silent case has no writes, so it has no time to check.
        if (!sent.empty()) {
            EXPECT_NEAR(sent.back().first, c.lastAt, 1e-12) << c.fault;
        }
    }
}
