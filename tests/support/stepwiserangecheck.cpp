/*
 * Checks a project's travel range by walking every cycle, step and repetition in order, tracking
 * each axis position and returning the first failure message. A start failure from readProject
 * ends the check at once. A data failure limits the walk to cycle 1, up to and including the
 * failing step, and then returns that step's message. A DecimalOverflow raised anywhere becomes
 * the tooLarge message.
 */
#include "stepwiserangecheck.h"

#include "travelrules.h"

namespace orvane::autorun {

using namespace travel;
using Wide = Decimal::Wide;

namespace {

// The position after one repetition of a step from `p`: a move in units goes
// by the exact displacement, a move in steps to the nearest whole step.
Decimal advance(const AxisRule& rule, const Decimal& p, const Decimal& displacement)
{
    if (rule.mode == Mode::Units)
        return p + displacement;
    // Half-even rounding sends 2.5 to 2 and 3.5 to 4.
    return Decimal::whole((p + displacement).roundHalfEven());
}

std::optional<Message> stepwise(const AutoRunProject& record, const TravelInput& input, int language)
{
    const Messages m{language, input};
    Reading reading = readProject(record, input, m, language);
    if (reading.startFailure)
        return reading.startFailure;
    std::array<Decimal, kAxisCount> p = reading.starts;
    // With a data failure, later cycles are never reached, since the message is returned after
    // cycle 1.
    const std::int64_t lastCycle = reading.dataFailure ? 1 : reading.cycles;
    for (std::int64_t c = 1; c <= lastCycle; ++c) {
        for (const StepData& step : reading.steps) {
            if (reading.dataFailure && step.number > reading.dataFailure->step)
                break;
            const AxisRule& rule = reading.rules[step.axis];
            for (std::int64_t r = 1; r <= step.repetitions; ++r) {
                // In step mode, the unrounded target is range-checked before the position moves.
                // So a result outside kLowestStep..kHighestStep reports this cycle, step and
                // repetition.
                const Decimal next = (rule.mode == Mode::Steps) ? p[step.axis] + step.displacement : Decimal();
                if (rule.mode == Mode::Steps) {
                    const Wide whole = next.roundHalfEven();
                    if (whole < kLowestStep || whole > kHighestStep)
                        return m.wholeSteps(c, step.number, r);
                }
                p[step.axis] = advance(rule, p[step.axis], step.displacement);
                // A units-mode axis with a bad start reports it at the first repetition that moves
                // it.
                if (rule.mode == Mode::Units && rule.startFailure)
                    return m.initial(*rule.startFailure, step.number);
                if (auto failure = rule.failureAt(p[step.axis], c, step.number, r, m))
                    return failure;
            }
        }
        if (reading.dataFailure)
            return reading.dataFailure->message;
    }
    return std::nullopt;
}

} // namespace

std::optional<Message> CheckTravelRangeStepwise(const AutoRunProject& record, const TravelInput& input, int language)
{
    try {
        return stepwise(record, input, language);
    } catch (const DecimalOverflow&) {
        return Messages{language, input}.tooLarge();
    }
}

} // namespace orvane::autorun
