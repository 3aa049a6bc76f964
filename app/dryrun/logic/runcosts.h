#pragma once
// The time and the commands of each thing a run does on the line, one at a
// time: a move with its position read-back, a speed change with its
// read-back. The closed-form estimate and the step-by-step walk both add
// these, so they differ only in how they sum.

#include "duration.h"

#include <cstdint>

namespace orvane::dryrun {

inline constexpr int kCommandsPerMove = 2;        // the move and the position query
inline constexpr int kCommandsPerSpeedChange = 2; // the setting and the speed query

// `times` moves of `steps` by the axis at the speed number and their
// read-backs, but for the digits of the positions read back.
void addMoves(Duration& duration, int axis, std::int32_t steps, int speedNumber, Count times);
// The digits of the positions read back (each one a character).
inline void addPositionDigits(Duration& duration, Count digits) { duration.addCharacters(digits); }
// `times` changes to the speed number, each read back.
void addSpeedChanges(Duration& duration, int speedNumber, Count times);

// Whether the controller answers a move later than the component waits for it.
bool outlastsMotionWait(std::int32_t steps, int speedNumber);

} // namespace orvane::dryrun
