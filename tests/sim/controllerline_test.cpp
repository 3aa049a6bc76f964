// Both directions of the simulated line on a virtual clock: when characters
// the client writes reach the controller, and when the answers leave.

#include "controllerline.h"
#include "linereceiver.h"

#include <gtest/gtest.h>

using namespace brellsim;

namespace {

constexpr double T = kCharacterTime;

struct Output {
    double at;
    QByteArray bytes;
};

// Runs the line on its own clock from `from` until all is quiet, as the
// simulator's loop does, and returns each write with its time.
std::vector<Output> runUntilQuiet(ControllerLine& line, double from)
{
    std::vector<Output> writes;
    for (std::optional<double> at = from; at; at = line.nextEvent(false)) {
        line.advance(*at);
        const QByteArray bytes = line.due(*at);
        line.drop(bytes.size());
        if (!bytes.isEmpty())
            writes.push_back({*at, bytes});
    }
    return writes;
}

// A client that writes a command, reads until the line feed, waits its
// turnaround and writes again. Returns when its last reply had fully come.
double exchangesEndAt(ControllerLine& line, int count, double turnaround)
{
    double clientTime = 0;
    for (int i = 0; i < count; ++i) {
        line.write("?V\r", clientTime);
        const auto writes = runUntilQuiet(line, clientTime);
        EXPECT_FALSE(writes.empty());
        if (writes.empty() || !writes.back().bytes.endsWith('\n'))
            return -1;
        clientTime = writes.back().at + turnaround;
    }
    return clientTime;
}

} // namespace

TEST(LineReceiver, CharactersCrossTheLineOneAfterAnother)
{
    struct Write {
        QByteArray bytes;
        double at;
    };
    struct Case {
        const char* what;
        double characterTime;
        std::vector<Write> writes;
        std::vector<Arrival> arrivals;
    };
    const Case cases[] = {
        {"paced command", T, {{"?V\r", 0}}, {{T, "?"}, {2 * T, "V"}, {3 * T, "\r"}}},
        {"written while the line is busy: queued behind", T, {{"ab", 0}, {"c", T}}, {{T, "a"}, {2 * T, "b"}, {3 * T, "c"}}},
        {"written on a free line: counted from the write", T, {{"a", 0}, {"b", 5 * T}}, {{T, "a"}, {6 * T, "b"}}},
        {"unpaced: arrives as written", 0, {{"?V\r", 2}, {"S\r", 3}}, {{2, "?V\r"}, {3, "S\r"}}},
    };
    for (const auto& c : cases) {
        LineReceiver receiver(c.characterTime);
        for (const auto& w : c.writes)
            receiver.write(w.bytes, w.at);
        std::vector<Arrival> arrived;
        while (const auto next = receiver.nextArrival())
            for (Arrival& a : receiver.take(*next))
                arrived.push_back(std::move(a));
        ASSERT_EQ(arrived.size(), c.arrivals.size()) << c.what;
        for (std::size_t i = 0; i < arrived.size(); ++i) {
            EXPECT_NEAR(arrived[i].at, c.arrivals[i].at, 1e-12) << c.what << ' ' << i;
            EXPECT_EQ(arrived[i].bytes, c.arrivals[i].bytes) << c.what << ' ' << i;
        }
    }
}

TEST(LineReceiver, NothingArrivesBeforeItsTime)
{
    LineReceiver receiver(T);
    receiver.write("?V\r", 0);
    EXPECT_TRUE(receiver.take(0.999 * T).empty());
    const auto first = receiver.take(2.5 * T);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].bytes, QByteArray("V"));
    EXPECT_NEAR(*receiver.nextArrival(), 3 * T, 1e-12);
}

TEST(ControllerLine, PacedCommandIsReceivedWhenItsLastCharacterArrives)
{
    ControllerModel model;
    model.setSpeed(100);
    ControllerLine line(model, {}, true);
    line.write("?V\r", 0);
    EXPECT_TRUE(line.advance(2.9 * T).empty());
    const auto received = line.advance(3 * T);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].command, QByteArray("?V"));
    EXPECT_NEAR(received[0].at, 3 * T, 1e-12);

    // The answer, "?V" CR "V100" LF, leaves at the character time from then on.
    const auto writes = runUntilQuiet(line, 3 * T);
    QByteArray all;
    for (const auto& w : writes)
        all += w.bytes;
    EXPECT_EQ(all, QByteArray("?V\rV100\n"));
    ASSERT_EQ(writes.size(), 8u);
    EXPECT_NEAR(writes.front().at, 3 * T, 1e-12);
    EXPECT_NEAR(writes.back().at, 10 * T, 1e-12);
}

TEST(ControllerLine, ClientTurnaroundAddsToEveryPacedExchange)
{
    // A turnaround shorter than one character time must not vanish in the pacing.
    constexpr int kExchanges = 10;
    constexpr double kTurnaround = 0.0009;
    ControllerModel promptModel;
    promptModel.setSpeed(100);
    ControllerLine prompt(promptModel, {}, true);
    ControllerModel slowModel;
    slowModel.setSpeed(100);
    ControllerLine slow(slowModel, {}, true);
    const double promptEnd = exchangesEndAt(prompt, kExchanges, 0);
    const double slowEnd = exchangesEndAt(slow, kExchanges, kTurnaround);
    // Three characters in, then "?V" CR "V100" LF out: the last of eight leaves seven character times after the first.
    EXPECT_NEAR(promptEnd, kExchanges * 10 * T, 1e-9);
    EXPECT_NEAR(slowEnd - promptEnd, kExchanges * kTurnaround, 1e-9);
}

TEST(ControllerLine, UnpacedAnswerLeavesAtOnce)
{
    ControllerModel model;
    ControllerLine line(model, {}, false);
    line.write("?R\r", 5.0);
    const auto writes = runUntilQuiet(line, 5.0);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].bytes, QByteArray("?R\rOK\n"));
    EXPECT_EQ(writes[0].at, 5.0);
}

TEST(ControllerLine, MotionRunsFromItsReceiptAndAnswersWhenItEnds)
{
    ControllerModel model;
    model.setSpeed(71); // 2200 steps per second
    ControllerLine line(model, {}, true);
    line.write("X+2200\r", 0); // 7 characters
    const auto writes = runUntilQuiet(line, 0);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().bytes, QByteArray("\n"));
    // "O" leaves as the motion ends (1 s after receipt), "K" and LF one character time apart.
    EXPECT_NEAR(writes.back().at, 7 * T + 1.0 + 2 * T, 1e-9);
    EXPECT_EQ(model.position(0, 10), 2200);
}

TEST(ControllerLine, RefusedCommandIsAnsweredWithItsErrorAndNotCarriedOut)
{
    ControllerModel model;
    FaultMode fault = *parseFault("error:1");
    fault.commands = {"X"};
    ControllerLine line(model, fault, false);
    line.write("X+500\r?X\r", 0);
    QByteArray all;
    for (const auto& write : runUntilQuiet(line, 0))
        all += write.bytes;
    EXPECT_EQ(all, QByteArray("X+500\rERR1\n?X\rP+0\n"));
    EXPECT_FALSE(model.inMotion());
}
