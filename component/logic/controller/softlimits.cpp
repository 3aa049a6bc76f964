/*
 * Turns an axis record into the position the target box counts and checks moves and jogs against
 * the soft limits. boxPositionAfter adds a move's steps to lngStep and, unless the axis counts in
 * steps, scales the result by dblMinDisplace from the reference zero. softLimitRefusal compares
 * that end with softHigh and softLow. jogWithinSoftLimits cuts a jog to the room left before its
 * limit.
 */
#include "logic/controller/softlimits.h"

#include "axiscaption.h"
#include "numbers.h"

#include <cmath>

namespace tarnix {
namespace {

bool inSteps(const AxisRecord& record) { return record.intRunUnit == StepUnit; }

// How far past a limit a rounded end may lie and still count as at it.
double tolerance(const AxisRecord& record) { return inSteps(record) ? 0.0 : std::abs(record.dblMinDisplace) / 2; }

} // namespace

double boxPosition(const AxisRecord& record) { return inSteps(record) ? double(record.lngStep) : record.dblPos; }

double boxPositionAfter(const AxisRecord& record, std::int32_t steps)
{
    const double endSteps = double(record.lngStep) + double(steps);
    if (inSteps(record))
        return endSteps;
    // Example: lngStep 100, steps 50, lngZeroPos 20, dblMinDisplace 0.01 gives (150 - 20) * 0.01 =
    // 1.3.
    const double zero = isGoniometerWithZero(record) ? double(record.lngZeroPos) : 0.0;
    return (endSteps - zero) * record.dblMinDisplace;
}

std::optional<SoftLimitRefusal> softLimitRefusal(const AxisRecord& record, const AxisMotion& motion, double from,
                                                 double end)
{
    const double slack = tolerance(record);
    // Example with softHigh 10: from 12 to 11 passes this test, from 12 to 13 is refused; the low
    // limit is still checked below.
    if (motion.softHigh && end > *motion.softHigh + slack && !(from > *motion.softHigh && end < from))
        return SoftLimitRefusal{true, *motion.softHigh, end};
    if (motion.softLow && end < *motion.softLow - slack && !(from < *motion.softLow && end > from))
        return SoftLimitRefusal{false, *motion.softLow, end};
    return std::nullopt;
}

QString softLimitText(int axis, const SoftLimitRefusal& refusal, bool english)
{
    const QString name = axisCaption(axis, english);
    const QString end = shortestText(refusal.end);
    const QString limit = shortestText(refusal.limit);
    if (refusal.high)
        return english ? QStringLiteral("%1: the move to %2 is refused: it lies beyond the high soft limit (%3).")
                             .arg(name, end, limit)
                       : QStringLiteral("%1：拒绝移动到 %2：超出软上限（%3）。").arg(name, end, limit);
    return english ? QStringLiteral("%1: the move to %2 is refused: it lies below the low soft limit (%3).")
                         .arg(name, end, limit)
                   : QStringLiteral("%1：拒绝移动到 %2：低于软下限（%3）。").arg(name, end, limit);
}

JogMove jogWithinSoftLimits(const AxisRecord& record, const AxisMotion& motion, JogDirection direction, JogMove move)
{
    const bool up = direction == JogDirection::Up;
    const std::optional<double>& limit = up ? motion.softHigh : motion.softLow;
    if (!limit || move.kind == JogMove::Nothing)
        return move;
    const double from = boxPosition(record);
    // Example: softHigh 5 at position 3 gives room 2; at 6 room is -2 and the jog makes nothing.
    const double room = *limit - from; // signed: up is positive
    if (up ? room <= 0 : room >= 0)
        return {};
    if (move.kind == JogMove::Displacement) {
        if (up ? move.displacement > room : move.displacement < room)
            move.displacement = room;
        return move;
    }
    // A jog in steps on an axis in millimetres or degrees (an open-ended one)
    // stops at the step nearest to the limit on this side of it.
    const double roomSteps = inSteps(record) ? room : room / record.dblMinDisplace;
    // Rounding toward zero keeps the end short of the limit: 7.6 up gives 7, -7.6 down gives -7.
    const double whole = up ? std::floor(roomSteps) : std::ceil(roomSteps);
    const auto steps = asWhole32(whole);
    // No whole step fits, or asWhole32 gives nothing: the jog is dropped.
    if (!steps || *steps == 0)
        return {};
    if (up ? move.steps > *steps : move.steps < *steps)
        move.steps = *steps;
    return move;
}

} // namespace tarnix
