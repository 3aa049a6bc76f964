/*
 * Builds the controller's command texts from axis indices, step counts and modes, and reads its
 * replies. It tells whether a buffer is complete, which error ended a motion, and what number,
 * sign or zero flags stand at fixed positions. One table of letters serves both AxisLetter and
 * axisOfLetter, so an index and its letter always stay paired.
 */
#include "protocol.h"

#include "numbers.h"

namespace tarnix::protocol {

namespace {
constexpr std::array<char16_t, kAxisCount> kLetters{u'X', u'Y', u'Z', u'r', u't', u'T'};
constexpr int kSignPosition = 5;      // 1-based: echo of 3, one answer character, then the sign
constexpr int kFirstZeroFlag = 5;     // 1-based: flags of X to T2 at 5 to 10
} // namespace

QString AxisLetter(int axis)
{
    if (axis < 0 || axis >= kAxisCount)
        return {};
    return QString(QChar(kLetters[std::size_t(axis)]));
}

int axisOfLetter(QChar letter)
{
    for (int axis = 0; axis < kAxisCount; ++axis)
        if (letter == QChar(kLetters[std::size_t(axis)]))
            return axis;
    return -1;
}

QString handshakeCommand() { return QStringLiteral("?R"); }
QString speedQueryCommand() { return QStringLiteral("?V"); }
// An index outside 0 to 5 has no letter, so the command is only "?".
QString positionQueryCommand(int axis) { return u'?' + AxisLetter(axis); }
QString zeroFlagQueryCommand() { return QStringLiteral("?H"); }
QString setSpeedCommand(int speedNumber) { return u'V' + QString::number(speedNumber); }
QString stopCommand() { return QStringLiteral("S"); }

QString moveCommand(int axis, std::int32_t steps)
{
    // The magnitude is taken in 64 bits so that the most negative count keeps its full value.
    const std::int64_t wide = steps;
    const QChar sign = wide < 0 ? u'-' : u'+';
    // Traced for the most negative count: moveCommand(0, -2147483648) widens the count to 64 bits
    // and negates it there, giving 2147483648 and the text "X-2147483648".
    return AxisLetter(axis) + sign + QString::number(wide < 0 ? -wide : wide);
}

QString homeCommand(int axis, int mode) { return u'H' + AxisLetter(axis) + QString::number(mode); }

bool replyComplete(int mode, const QString& buffer)
{
    switch (mode) {
    case LineReply:
        return buffer.endsWith(u'\n');
    case MotionReply:
        // The error endings are checked through motionErrorOf, so a buffer ending in "ERR1" LF or
        // "ERR5" LF is complete as well.
        return buffer.endsWith(QStringLiteral("OK\n")) || buffer.endsWith(QStringLiteral("OK\nS"))
            || !motionErrorOf(buffer).isEmpty();
    default:
        return false;
    }
}

QString motionErrorOf(const QString& buffer)
{
    for (const QLatin1String ending : {QLatin1String("ERR1\n"), QLatin1String("ERR5\n")})
        if (buffer.endsWith(ending))
            return QString(ending.chopped(1));
    return {};
}

bool isHandshakeReply(const QString& buffer) { return buffer == QStringLiteral("?R\rOK\n"); }

std::optional<std::int32_t> ReplyNumber(const QString& text)
{
    qsizetype first = 0;
    while (first < text.size() && !(text[first] >= u'0' && text[first] <= u'9'))
        ++first;
    if (first == text.size())
        first = 0; // no digit: read the whole text, which gives 0 unless it holds a number after blanks
    return asWhole32(leadingValue(QStringView(text).mid(first)));
}

QChar positionSign(const QString& buffer)
{
    // In a reply to "?X" the echo takes characters 1 to 3 and the answer character comes 4th, so
    // the sign is index 4. A shorter buffer gives a null QChar.
    return buffer.size() >= kSignPosition ? buffer[kSignPosition - 1] : QChar();
}

std::array<bool, kAxisCount> zeroFlags(const QString& buffer)
{
    std::array<bool, kAxisCount> flags{};
    for (int axis = 0; axis < kAxisCount; ++axis) {
        // Axis 0 reads index 4 (character 5) and axis 5 reads index 9. In a buffer too short to
        // reach an axis, that axis's flag stays false.
        const qsizetype at = kFirstZeroFlag - 1 + axis;
        flags[std::size_t(axis)] = at < buffer.size() && buffer[at] == u'1';
    }
    return flags;
}

} // namespace tarnix::protocol
