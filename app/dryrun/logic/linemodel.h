#pragma once
// The serial line at 9600 baud as the controller uses it, in character times
// (10 bits each: start bit, 8 data bits, stop bit; 960 characters a second).
// A command has arrived when its last character has crossed the line; the
// controller then echoes it and answers, its characters one character time
// apart, the first as soon as the command has arrived. A move starts when
// the command has arrived and is answered when the motion ends, but not
// before the echo is out: the echo crosses while the axis moves.

#include "exactcount.h"

#include <cstdint>

namespace orvane::dryrun::line {

inline constexpr int kCharactersPerSecond = 960;

// The controller's answers, line end included.
inline constexpr int kOkAnswer = 3;              // "OK" LF
inline constexpr int kPositionAnswerFrame = 3;   // "P", the sign and LF around the digits
int positionAnswer(Count magnitude);
int speedAnswer(int speedNumber);                // "V", the digits, LF

// Commands, CR included.
int moveCommand(int axis, std::int32_t steps);
int positionQueryCommand(int axis);
int setSpeedCommand(int speedNumber);
int speedQueryCommand();

// A query or a setting: from writing the command to the answer's last character.
int lineExchange(int commandLength, int answerLength);

// A move of `steps` (magnitude) at a speed number. The motion lasts
// steps × 720 / ((n + 1) × 22000) s; when it outlasts the echo, the move takes
// `characters` character times and the motion; otherwise the echo sets the
// pace and the move takes `characters` alone.
struct MoveTime {
    int characters = 0;
    bool motionCounts = false;
};
MoveTime moveTime(int commandLength, Count steps, int speedNumber);

// The motion of `steps` at speed n as a fraction of a second: steps × 9 / (275 (n + 1)).
inline constexpr std::uint64_t kMotionNumerator = 9;
inline constexpr std::uint64_t motionDenominator(int speedNumber) { return 275u * std::uint64_t(speedNumber + 1); }

} // namespace orvane::dryrun::line
