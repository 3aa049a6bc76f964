#pragma once
// The controller's command language: one builder per command and one reader
// per reply form. Every command is its text followed by CR; the controller
// echoes it, CR included, before it answers, so character positions in a
// reply buffer count from the first character of the echo, starting at 1.

#include "controllerlimits.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace tarnix::protocol {

inline constexpr QChar kCommandEnd = u'\r';

// Reply modes of an exchange.
enum ReplyMode : int {
    NoReplyMode = 0,
    LineReply = 1,   // complete at LF
    MotionReply = 2, // complete at "OK" LF, "OK" LF "S", "ERR1" LF or "ERR5" LF
};

// "X", "Y", "Z", "r", "t", "T" for axes 0 to 5; empty for any other index.
QString AxisLetter(int axis);
// The axis index of a letter, or -1.
int axisOfLetter(QChar letter);

QString handshakeCommand();                       // ?R
QString speedQueryCommand();                      // ?V
QString positionQueryCommand(int axis);           // ?X
QString zeroFlagQueryCommand();                   // ?H
QString setSpeedCommand(int speedNumber);         // V100
QString moveCommand(int axis, std::int32_t steps); // X+1500, r-200, T+0
QString homeCommand(int axis, int mode);          // HX0
QString stopCommand();                            // S

// True when the buffer of a line or motion reply is complete.
bool replyComplete(int mode, const QString& buffer);

// The error answer ending a motion reply ("ERR1" or "ERR5"), or an empty text.
QString motionErrorOf(const QString& buffer);

// The whole buffer is exactly "?R" CR "OK" LF.
bool isHandshakeReply(const QString& buffer);

// The number that begins at the first decimal digit of the text, rounded
// halves to even; nothing readable gives 0, a number outside 32 bits nothing.
std::optional<std::int32_t> ReplyNumber(const QString& text);

// Sign character of a position reply (character 5), or a null QChar.
QChar positionSign(const QString& buffer);

// Zero flags of a "?H" reply: characters 5 to 10, "1" is set.
std::array<bool, kAxisCount> zeroFlags(const QString& buffer);

} // namespace tarnix::protocol
