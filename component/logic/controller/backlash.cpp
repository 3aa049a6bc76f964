/*
 * Splits a move into an overshoot leg and a way back when its end would be approached against the
 * axis's chosen side, using the backlash converted to whole steps.
 */
#include "logic/controller/backlash.h"

#include "numbers.h"

#include <cmath>

namespace tarnix {

std::int32_t backlashSteps(const AxisRecord& record, const AxisMotion& motion)
{
    if (!(motion.backlash > 0.0))
        return 0;
    const auto steps = record.intRunUnit == StepUnit ? asWhole32(motion.backlash)
                                                     : stepsForDisplacement(motion.backlash, record.dblMinDisplace);
    return steps ? std::abs(*steps) : 0;
}

MoveLegs backlashLegs(const AxisRecord& record, const AxisMotion& motion, std::int32_t steps)
{
    const std::int32_t backlash = backlashSteps(record, motion);
    // From below, the last leg must go up; from above, down.
    const bool fromBelow = motion.approach == Approach::FromBelow;
    const bool wrongSide = fromBelow ? steps < 0 : steps > 0;
    if (backlash == 0 || !wrongSide)
        return {steps, 0};
    const std::int32_t back = fromBelow ? backlash : -backlash;
    // Example: from below, steps -100 and backlash 20 give a first leg of -120 and a way back of
    // +20, so the axis reaches -100 moving up; a first leg beyond 32 bits keeps the single leg.
    const auto first = asWhole32(double(steps) - double(back));
    if (!first)
        return {steps, 0};
    return {*first, back};
}

} // namespace tarnix
