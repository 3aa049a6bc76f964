#pragma once
// The soft limits of a move, without widgets and without the controller: a
// move that would end beyond a limit is refused before anything is sent,
// except that an axis standing outside its limits (after a homing, say) may
// move back towards them; a jog stops at the limit.
//
// Positions count as the target box counts them: steps for an axis in
// steps, otherwise the axis's unit from the reference zero.

#include "logic/axes/axisrecord.h"
#include "logic/axes/motionsettings.h"
#include "logic/controller/manualrules.h"

#include <QString>

#include <optional>

namespace tarnix {

// The axis's position as the target box counts it.
double boxPosition(const AxisRecord& record);

// The position the axis reaches after a move of `steps` from where it stands.
double boxPositionAfter(const AxisRecord& record, std::int32_t steps);

// A move refused by a soft limit: which one, its value and where the move
// would have ended.
struct SoftLimitRefusal {
    bool high = false;
    double limit = 0.0;
    double end = 0.0;

    bool operator==(const SoftLimitRefusal&) const = default;
};

// The refusal of a move from `from` to `end`, or nothing when it may run. An
// end within half a step of a limit is at the limit (the move is rounded to
// whole steps). A move that ends nearer to the limits than it began is
// allowed from outside them, as long as it does not pass the other one.
std::optional<SoftLimitRefusal> softLimitRefusal(const AxisRecord& record, const AxisMotion& motion, double from,
                                                 double end);

// The message of the refusal, naming the axis, the limit and its value.
QString softLimitText(int axis, const SoftLimitRefusal& refusal, bool english);

// The jog's move cut at the soft limit of its direction; nothing when the
// axis stands at or beyond it already.
JogMove jogWithinSoftLimits(const AxisRecord& record, const AxisMotion& motion, JogDirection direction, JogMove move);

} // namespace tarnix
