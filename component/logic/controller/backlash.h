#pragma once
// Backlash compensation, without the controller: a move whose end would be
// approached from the other side than the axis's chosen one goes past its
// target by the backlash and comes back, so that every target is reached
// from the same side.

#include "logic/axes/axisrecord.h"
#include "logic/axes/motionsettings.h"

#include <cstdint>

namespace tarnix {

// The legs of a move: the first, and the way back (0: none, one leg only).
struct MoveLegs {
    std::int32_t first = 0;
    std::int32_t back = 0;

    bool operator==(const MoveLegs&) const = default;
};

// The backlash in whole steps (rounded, halves to even); 0 when off or when
// it cannot be counted.
std::int32_t backlashSteps(const AxisRecord& record, const AxisMotion& motion);

// The legs of a move of `steps`: one leg when it already ends towards the
// chosen side, when there is no backlash, or when the overshoot would not
// fit a 32-bit count.
MoveLegs backlashLegs(const AxisRecord& record, const AxisMotion& motion, std::int32_t steps);

} // namespace tarnix
