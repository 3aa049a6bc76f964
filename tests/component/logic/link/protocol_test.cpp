/*
 * Checks the controller protocol helpers as pure functions on text, with no link or channel
 * involved. The tests cover axis letters and their reverse lookup, the exact text of each command,
 * when a reply buffer counts as complete in each reply mode, and recognition of the handshake
 * reply. They also cover reading a number out of a reply, and the sign and zero-flag characters
 * taken from fixed positions. Every case passes literal Latin-1 text through text() and compares
 * the helper's result with the expected value.
 */
#include "logic/link/protocol.h"

#include <gtest/gtest.h>
#include <limits>

using namespace tarnix::protocol;

namespace {

// Latin-1 conversion gives one character per byte, so each case string reads exactly as the bytes
// on the wire.
QString text(const char* s) { return QString::fromLatin1(s); }

TEST(Protocol, AxisLettersAreCaseSensitive)
{
    const char* letters[] = {"X", "Y", "Z", "r", "t", "T"};
    // Axis indices 0 to 5 map to these letters, and the reverse lookup gives the index back. Case
    // decides the match: 'r' is axis 3 and 'T' is axis 5.
    for (int axis = 0; axis < 6; ++axis) {
        EXPECT_EQ(AxisLetter(axis), text(letters[axis]));
        EXPECT_EQ(axisOfLetter(AxisLetter(axis)[0]), axis);
    }
    // Indices outside 0 to 5 give an empty string. An upper-case 'R' is no axis letter and gives
    // -1.
    EXPECT_EQ(AxisLetter(-1), QString());
    EXPECT_EQ(AxisLetter(6), QString());
    EXPECT_EQ(axisOfLetter(u'R'), -1);
}

TEST(Protocol, CommandTexts)
{
    struct Case {
        QString built;
        const char* expected;
    };
    // A move always carries a sign, with '+' for zero. The two 32-bit extremes show the distance
    // printed in full, for example -2147483648 with no wrap.
    const Case cases[] = {
        {handshakeCommand(), "?R"},
        {speedQueryCommand(), "?V"},
        {positionQueryCommand(3), "?r"},
        {zeroFlagQueryCommand(), "?H"},
        {setSpeedCommand(0), "V0"},
        {setSpeedCommand(255), "V255"},
        {moveCommand(0, 1500), "X+1500"},
        {moveCommand(3, -200), "r-200"},
        {moveCommand(5, 0), "T+0"},
        {moveCommand(4, std::numeric_limits<std::int32_t>::min()), "t-2147483648"},
        {moveCommand(1, std::numeric_limits<std::int32_t>::max()), "Y+2147483647"},
        {homeCommand(0, 0), "HX0"},
        {homeCommand(3, 1), "Hr1"},
        {homeCommand(2, 7), "HZ7"},
        {stopCommand(), "S"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.built, text(c.expected));
}

// Each row is the whole buffer after a read.
TEST(Protocol, CompletionLooksOnlyAtTheEndOfTheBuffer)
{
    struct Case {
        int mode;
        const char* buffer;
        bool complete;
    };
    // In LineReply mode, a buffer that ends in LF is complete, whatever the line holds. In
    // MotionReply mode, only the endings "OK" LF, "ERR1" LF, "ERR5" LF or "OK" LF "S" complete it,
    // so lower-case "ok" or "ERR2" does not. NoReplyMode and an unknown mode such as 7 never
    // complete.
    const Case cases[] = {
        {LineReply, "?V\r", false},
        {LineReply, "?V\r12", false},
        {LineReply, "?V\r123\n", true},
        {LineReply, "?V\r1\n2", false},      // terminator followed by more characters
        {LineReply, "?V\r1\n2\n", true},     // a later read ends with one again
        {LineReply, "X+1\rERR5\n", true},    // any LF completes a line
        {MotionReply, "X+1\r", false},
        {MotionReply, "X+1\rOK\n", true},
        {MotionReply, "X+1\rOK\nS", true},
        {MotionReply, "X+1\rOK\nS\r", false},
        {MotionReply, "X+1\rOK\nS\rOK\n", true},
        {MotionReply, "X+1\rERR1\n", true},
        {MotionReply, "X+1\rERR5\n", true},
        {MotionReply, "X+1\rERR2\n", false},
        {MotionReply, "X+1\rok\n", false},
        {MotionReply, "X+1\r\n", false},
        {MotionReply, "OK", false},
        {NoReplyMode, "?V\r1\n", false},
        {7, "X+1\rOK\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replyComplete(c.mode, text(c.buffer)), c.complete) << c.mode << " " << c.buffer;
}

TEST(Protocol, HandshakeOnlyForTheExactSixCharacters)
{
    EXPECT_TRUE(isHandshakeReply(text("?R\rOK\n")));
    // Only the exact six characters count as a handshake. A second LF, a CR before the LF, lower
    // case, an error, a bare echo or a leading blank each fail.
    for (const char* wrong : {"OK\n", "?R\rOK\n\n", "?R\rOK\r\n", "?R\rok\n", "?R\rERR1\n", "", "?R\r", " ?R\rOK\n"})
        EXPECT_FALSE(isHandshakeReply(text(wrong))) << wrong;
}

TEST(Protocol, ReplyNumberReadsFromTheFirstDigit)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> number;
    };
    // Reading begins at the first digit, so the sign is dropped. Blanks are skipped and CR stops
    // the reading. The cases show halves rounding to the even neighbour, 12.5 to 12 and 13.5 to
    // 14. A value beyond the int32 range gives nullopt, and text with no digit gives 0.
    const Case cases[] = {
        {"?X\rP-0012\n", 12},     // the sign is never part of it
        {"?V\r255\n", 255},
        {"?V\r", 0},              // no digit
        {"", 0},
        {"12.5", 12},
        {"13.5", 14},
        {"?V\r1 2 3\n", 123},     // blanks are skipped wherever they stand
        {"?X\rP+00\t45\r\n", 45},
        {"?V\r7E2\n", 700},       // an exponent
        {"?V\r7\rE2\n", 7},       // reading stops at CR
        {"?V\rabc9x\n", 9},
        {"?X\rP+2147483647\n", 2147483647},
        {"?X\rP+2147483648\n", std::nullopt}, // beyond 32 bits is reported, not wrapped
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplyNumber(text(c.text)), c.number) << c.text;
}

TEST(Protocol, PositionSignAndZeroFlagsByCharacterPosition)
{
    // The sign is whatever character stands at index 4, just after "?X" CR "P". In "?X\rP512" that
    // index holds the digit '5'. A buffer too short to reach it gives a null QChar.
    EXPECT_EQ(positionSign(text("?X\rP-12\n")), QChar(u'-'));
    EXPECT_EQ(positionSign(text("?X\rP+12\n")), QChar(u'+'));
    EXPECT_EQ(positionSign(text("?X\rP512\n")), QChar(u'5'));
    EXPECT_EQ(positionSign(text("?X\r")), QChar());

    using Flags = std::array<bool, 6>;
    // Flags come from indices 4 to 9, and only a '1' there counts as true. Blanks and positions
    // past the end of a short buffer are false, as "?H\rH11" shows.
    EXPECT_EQ(zeroFlags(text("?H\rH101   \n")), (Flags{true, false, true, false, false, false}));
    EXPECT_EQ(zeroFlags(text("?H\rH111111\n")), (Flags{true, true, true, true, true, true}));
    EXPECT_EQ(zeroFlags(text("?H\rH11")), (Flags{true, true, false, false, false, false}));
    EXPECT_EQ(zeroFlags(text("")), Flags{});
}

} // namespace
