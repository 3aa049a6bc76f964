#pragma once
// The travel rules of the manual pages, without widgets and without the
// controller: how far a jog goes, and which increment or target the travel
// limits refuse, per stage type and unit. The manual-page sequences of the
// controller apply them.
//
// Terms: an axis works in steps when its running unit is the step, in
// millimetres or degrees otherwise. The limits in steps are
// N = travel / displacement per step, L = negative travel / displacement per
// step, H = positive travel / displacement per step (in double precision),
// and Z is the reference zero in steps.

#include "logic/axes/axisrecord.h"
#include "logic/axes/motionsettings.h"
#include "logic/controller/componentmessages.h"

#include <cstdint>
#include <optional>

namespace tarnix {

// Down moves towards the low end of the travel, Up towards the high end.
enum class JogDirection { Down, Up };

// The move a jog makes, in steps or as a displacement in the axis's unit.
struct JogMove {
    enum Kind { Nothing, Steps, Displacement };
    Kind kind = Nothing;
    std::int32_t steps = 0;
    double displacement = 0.0;

    bool operator==(const JogMove&) const = default;
};

// A stage with travel limits jogs to the end of its travel (0 or N; Z - L
// or Z + H around a reference zero) and does nothing when it stands there
// already; any other stage jogs 100000 steps. A step count that does not
// fit 32 bits makes no move.
JogMove jogMove(const AxisRecord& record, JogDirection direction);

// The limit message refusing an increment of `value` by the Down or Up
// button, or nothing when the move may run. An increment whose value is
// negative moves the other way and meets the limit of that side. Stages in
// steps are held to 0 to N like those in millimetres; rotary stages and
// axes without a stage have no limits.
std::optional<MessageId> incrementRefusal(const AxisRecord& record, JogDirection direction, double value);

// Only a goniometer stage in degrees takes a negative target.
bool acceptsNegativeTarget(const AxisRecord& record);

// The limit message refusing the target `target` (steps, or the axis's unit
// counted from the reference zero), or nothing when the move may run.
// Positions count from a reference zero only on a goniometer stage, so a
// zero left in memory from an earlier configuration does not change the
// limits of another stage.
std::optional<MessageId> targetRefusal(const AxisRecord& record, double target);

// The ends of the travel as targetRefusal holds a target to them; nothing
// for a stage without travel limits (rotary stages, axes without a stage).
std::optional<TravelRange> travelRange(const AxisRecord& record);

} // namespace tarnix
