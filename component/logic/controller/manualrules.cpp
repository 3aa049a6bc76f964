/*
 * Decides, per stage type and running unit, how far a jog goes and whether an increment or a
 * target lies outside the travel. Only translation, goniometer and lab-jack stages are held to
 * limits; any other type jogs a fixed open-ended count and is never refused. travelEnds gathers
 * both ends and the message refusing a position beyond each, and incrementRefusal, targetRefusal
 * and travelRange all read them from it, so a change there moves all three together.
 */
#include "logic/controller/manualrules.h"

#include "numbers.h"

#include <cmath>

namespace tarnix {
namespace {

// A stage without travel limits jogs this far, in either direction, until
// its button is released.
constexpr std::int32_t kOpenEndedJogSteps = 100000;

bool hasTravelLimits(const AxisRecord& record)
{
    return record.intObjectType == TranslationStage || record.intObjectType == GoniometerStage
        || record.intObjectType == LabJack;
}

bool worksInSteps(const AxisRecord& record) { return record.intRunUnit == StepUnit; }

// The travel in steps.
struct StepLimits {
    double N, L, H, Z;
};

// The travel and its two sides are divided by the displacement per step, while the reference zero
// is already a step count. Example: a travel of 50 with 0.005 per step gives N = 10000.
StepLimits stepLimits(const AxisRecord& record)
{
    const double perStep = record.dblMinDisplace;
    return {record.dblTravel / perStep, record.lngLowTravel / perStep, record.lngHighTravel / perStep,
            double(record.lngZeroPos)};
}

// A zero count gives Nothing rather than a command that moves no step, the same as a count that
// does not fit 32 bits.
JogMove stepsMove(double steps)
{
    const auto whole = asWhole32(steps);
    if (!whole || *whole == 0)
        return {};
    return {JogMove::Steps, *whole, 0.0};
}

JogMove displacementMove(double displacement) { return {JogMove::Displacement, 0, displacement}; }

// The two ends of the travel in the unit of the boxes, with the message
// refusing a position beyond each. At the low end around a reference zero in
// steps, the end itself is refused too.
struct TravelEnds {
    double low;
    bool lowEndRefused;
    MessageId belowLow;
    double high;
    MessageId aboveHigh;

    std::optional<MessageId> refusalBelow(double position) const
    {
        // With lowEndRefused the low end is exclusive: a position equal to it is refused as well.
        if (position < low || (lowEndRefused && position == low))
            return belowLow;
        return std::nullopt;
    }
    std::optional<MessageId> refusalAbove(double position) const
    {
        if (position > high)
            return aboveHigh;
        return std::nullopt;
    }
};

enum class Box { Increment, Target };

TravelEnds travelEnds(const AxisRecord& record, Box box)
{
    const bool aroundZero = isGoniometerWithZero(record);
    if (worksInSteps(record)) {
        const StepLimits s = stepLimits(record);
        // Example: L = 2000, H = 3000, Z = 500 gives a low end of 1500, refused itself, and a high
        // end of 3500.
        if (aroundZero)
            return {std::abs(s.L - s.Z), true, MessageId::BelowNegativeTravel, s.Z + s.H, MessageId::BeyondTravel};
        return {0.0, false, MessageId::BelowZero, s.N, MessageId::BeyondTravel};
    }
    if (!aroundZero)
        return {0.0, false, MessageId::BelowZero, record.dblTravel, MessageId::BeyondTravel};
    // Around a reference zero in the axis's unit, positions count from that zero, so the low end
    // is the negative travel with its sign turned.
    const double low = -double(record.lngLowTravel);
    const double high = double(record.lngHighTravel);
    // Only the target box uses the messages naming the negative and positive travel; the increment
    // box keeps the plain ones.
    if (box == Box::Target)
        return {low, false, MessageId::BelowNegativeTravel, high, MessageId::BeyondPositiveTravel};
    return {low, false, MessageId::BelowZero, high, MessageId::BeyondTravel};
}

} // namespace

JogMove jogMove(const AxisRecord& record, JogDirection direction)
{
    const bool up = direction == JogDirection::Up;
    if (!hasTravelLimits(record))
        return {JogMove::Steps, up ? kOpenEndedJogSteps : -kOpenEndedJogSteps, 0.0};
    const bool inSteps = worksInSteps(record);
    const StepLimits s = stepLimits(record);
    // The end checks compare step counts even for an axis in millimetres or degrees; only the move
    // itself is sent in that axis's unit.
    const double at = record.lngStep;
    if (isGoniometerWithZero(record)) {
        if (up) {
            // Example: H = 3000, Z = 500 and the axis at step 3200 gives a jog of 300 steps; at
            // 3500 or beyond nothing moves.
            if (at >= s.H + s.Z)
                return {};
            return inSteps ? stepsMove(s.H - at + s.Z) : displacementMove(record.lngHighTravel - record.dblPos);
        }
        if (at <= s.Z - s.L)
            return {};
        return inSteps ? stepsMove(s.Z - s.L - at) : displacementMove(-(record.dblPos + record.lngLowTravel));
    }
    if (up) {
        if (at == s.N)
            return {};
        return inSteps ? stepsMove(s.N - at) : displacementMove(record.dblTravel - record.dblPos);
    }
    // A down jog runs back to step 0, and does nothing when the axis already stands there.
    if (record.lngStep == 0)
        return {};
    return inSteps ? stepsMove(-at) : displacementMove(-record.dblPos);
}

std::optional<MessageId> incrementRefusal(const AxisRecord& record, JogDirection direction, double value)
{
    if (!hasTravelLimits(record))
        return std::nullopt;
    const double move = direction == JogDirection::Down ? -value : value;
    // The start is taken in the unit of `value`, steps or the axis's unit, so that from + move is
    // measured against ends of that same unit.
    const double from = worksInSteps(record) ? double(record.lngStep) : record.dblPos;
    // The button chooses the direction of a positive value; a negative one
    // turns it round.
    const bool downwards = (direction == JogDirection::Down) == (value >= 0);
    const TravelEnds ends = travelEnds(record, Box::Increment);
    return downwards ? ends.refusalBelow(from + move) : ends.refusalAbove(from + move);
}

bool acceptsNegativeTarget(const AxisRecord& record)
{
    return record.intObjectType == GoniometerStage && record.intRunUnit == DegreeUnit;
}

std::optional<MessageId> targetRefusal(const AxisRecord& record, double target)
{
    if (!hasTravelLimits(record))
        return std::nullopt;
    const TravelEnds ends = travelEnds(record, Box::Target);
    // The low end is checked first, so its message wins when a target fails both checks.
    if (const auto below = ends.refusalBelow(target))
        return below;
    return ends.refusalAbove(target);
}

std::optional<TravelRange> travelRange(const AxisRecord& record)
{
    if (!hasTravelLimits(record))
        return std::nullopt;
    // The range is built from the target box's ends, so motion settings are checked against the
    // same ends that a target is held to.
    const TravelEnds ends = travelEnds(record, Box::Target);
    return TravelRange{ends.low, ends.high};
}

} // namespace tarnix
