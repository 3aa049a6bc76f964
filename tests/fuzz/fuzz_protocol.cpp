// The reply readers on any buffer the line can deliver: bytes as the link
// reads them (Latin-1), whatever the controller or the line does to them.

#include "fuzzcheck.h"

#include "logic/link/protocol.h"

#include <QString>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

using namespace tarnix;

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// The number a reply holds, read the plain way: from the first digit, blanks
// dropped, digits with an optional point and fraction, an optional exponent
// with at least one digit; nothing readable when the text has no digit.
std::string replyNumberText(const QString& text)
{
    qsizetype first = 0;
    while (first < text.size() && !isDigit(text[first]))
        ++first;
    std::string kept;
    for (qsizetype i = first; i < text.size(); ++i) {
        if (!isBlank(text[i]))
            kept += text[i].unicode() < 0x80 ? char(text[i].unicode()) : '?';
    }
    std::size_t end = 0;
    auto digitsAt = [&](std::size_t at) {
        while (at < kept.size() && kept[at] >= '0' && kept[at] <= '9')
            ++at;
        return at;
    };
    end = digitsAt(0);
    if (end == 0)
        return "0";
    if (end < kept.size() && kept[end] == '.')
        end = digitsAt(end + 1);
    if (end < kept.size() && (kept[end] == 'e' || kept[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < kept.size() && (kept[exponent] == '+' || kept[exponent] == '-'))
            ++exponent;
        if (const std::size_t digitsEnd = digitsAt(exponent); digitsEnd > exponent)
            end = digitsEnd;
    }
    return kept.substr(0, end);
}

void checkReplyNumber(const QString& buffer)
{
    const std::optional<std::int32_t> number = protocol::ReplyNumber(buffer);
    const double expected = std::nearbyint(std::strtod(replyNumberText(buffer).c_str(), nullptr));
    const bool fits = expected <= double(std::numeric_limits<std::int32_t>::max());
    FUZZ_CHECK(number.has_value() == fits);
    if (number) {
        // A sign is never part of the number, so the value is never negative.
        FUZZ_CHECK(*number >= 0);
        FUZZ_CHECK(double(*number) == expected);
    }
}

void checkCompletion(const QString& buffer)
{
    // The rules look at the end of the buffer only: its last five characters
    // ("ERR1" LF is the longest ending) decide.
    const QString tail = buffer.right(5);
    for (int mode : {-1, int(protocol::NoReplyMode), int(protocol::LineReply), int(protocol::MotionReply), 3}) {
        const bool complete = protocol::replyComplete(mode, buffer);
        FUZZ_CHECK(complete == protocol::replyComplete(mode, tail));
        if (mode != protocol::LineReply && mode != protocol::MotionReply)
            FUZZ_CHECK(!complete);
    }
    FUZZ_CHECK(protocol::replyComplete(protocol::LineReply, buffer) == buffer.endsWith(u'\n'));
    if (protocol::replyComplete(protocol::MotionReply, buffer))
        FUZZ_CHECK(buffer.endsWith(u'\n') || buffer.endsWith(QStringLiteral("\nS")));
    if (protocol::isHandshakeReply(buffer))
        FUZZ_CHECK(buffer.size() == 6 && protocol::replyComplete(protocol::LineReply, buffer));
}

void checkPositions(const QString& buffer)
{
    const QChar sign = protocol::positionSign(buffer);
    FUZZ_CHECK(buffer.size() >= 5 ? sign == buffer[4] : sign.isNull());
    const auto flags = protocol::zeroFlags(buffer);
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const qsizetype at = 4 + axis;
        FUZZ_CHECK(flags[std::size_t(axis)] == (at < buffer.size() && buffer[at] == u'1'));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString buffer = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    checkCompletion(buffer);
    checkPositions(buffer);
    checkReplyNumber(buffer);
    return 0;
}
