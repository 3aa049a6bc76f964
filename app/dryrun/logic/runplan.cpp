/*
 * Builds a RunPlan from the record's texts and the component's state in the order the run engine
 * reads them: the units of every axis, then the initial positioning of each flagged axis, then the
 * cycle and step counts and each step's fields. The first text that cannot be read ends the plan
 * with a PlanStop naming where, and what was planned before it is kept. The plan holds one cycle's
 * steps; cyclesRun tells how many cycles walk them.
 */
#include "runplan.h"

#include "autorunengine.h"
#include "numbertext.h"

#include "logic/axes/axisrecord.h"
#include "logic/common/controllerlimits.h"

#include <chrono>
#include <cmath>

namespace orvane::dryrun {

using namespace autorun;

namespace {

// Empty when the text is no number, or is infinite or NaN.
std::optional<double> finiteNumber(const QString& text)
{
    const auto value = asNumber(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

// The five texts of step k (1-based), as the engine reads them.
struct StepTexts {
    std::optional<int> axis;
    std::optional<double> displacement;
    std::optional<std::int16_t> speed;
    std::optional<double> delay;
};

StepTexts readStep(const AutoRunProject& record, int k)
{
    StepTexts texts;
    // A step number outside the held steps leaves all four empty, so planRun stops at that step.
    if (k < 1 || k > record.stepsHeld())
        return texts;
    const auto text = [&](int field) -> const QString& { return record.strSteps[std::size_t(field)][std::size_t(k - 1)]; };
    // An axis outside 0 to kAxisCount - 1 is left empty, as unreadable.
    const auto axis = wholeText16(text(StepAxis));
    if (axis && *axis >= 0 && *axis < kAxisCount)
        texts.axis = *axis;
    texts.displacement = finiteNumber(text(StepDisplacement));
    texts.speed = wholeText16(text(StepSpeed));
    texts.delay = finiteNumber(text(StepDelay));
    return texts;
}

std::int64_t delayNanoseconds(double seconds)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(AutoRunEngine::delayDuration(seconds)).count();
}

} // namespace

RunPlan planRun(const AutoRunProject& record, const DeviceState& device)
{
    RunPlan plan;
    plan.startSpeed = device.speed;
    plan.startSteps = device.steps;
    // Records the stop and hands back the plan as it stands, so every early return keeps the parts
    // already planned.
    const auto stopAt = [&](PlanStop::Where where, int index, bool afterSpeedChange = false, int speed = 0) {
        plan.stop = PlanStop{where, index, afterSpeedChange, speed};
        return plan;
    };

    std::array<int, kAxisCount> units{};
    for (int i = 0; i < kAxisCount; ++i) {
        const auto unit = wholeText16(record.strUnit[std::size_t(i)]);
        // Every axis's unit must read, flagged or not, before anything moves; the index is the
        // first axis whose unit does not.
        if (!unit)
            return stopAt(PlanStop::BeforeMoving, i);
        units[std::size_t(i)] = *unit;
    }

    for (int i = 0; i < kAxisCount; ++i) {
        if (!record.axisFlagged(i))
            continue;
        const auto a = std::size_t(i);
        PlannedPositioning move{i, {}};
        // In steps the start is a whole number and the move is its difference from the counted
        // steps, taken in 64 bits; the plan stops when asWhole32 refuses that difference.
        if (units[a] == UnitStep) {
            const auto start = wholeText32(record.strStartPos[a]);
            const auto steps = start ? asWhole32(double(std::int64_t(*start) - device.steps[a])) : std::nullopt;
            if (!steps)
                return stopAt(PlanStop::Positioning, i);
            move.steps = *steps;
        } else {
            const auto start = finiteNumber(record.strStartPos[a]);
            if (!start)
                return stopAt(PlanStop::Positioning, i);
            // Other units turn the displacement into steps by the axis's smallest displacement; an
            // empty result is kept, and then nothing is sent.
            move.steps = tarnix::stepsForDisplacement(*start - device.positions[a], device.minDisplace[a]);
        }
        plan.positioning.push_back(move);
    }

    const auto cycles = wholeText32(record.strTotalCycles);
    const auto count = wholeText32(record.strStepCount);
    // Both counts must read before any cycle; a cycle count below 1 gives a plan with no steps and
    // no stop.
    if (!cycles || !count)
        return stopAt(PlanStop::BeforeCycles, 0);
    plan.cycles = *cycles;
    if (plan.cycles < 1)
        return plan;
    // Steps are read up to the step count; a count of 0 or less reads none.
    for (int k = 1; k <= *count; ++k) {
        const StepTexts texts = readStep(record, k);
        // A speed beyond 0 to 255 (the project check refuses one) is no more usable than an unreadable one.
        if (!texts.axis || !texts.displacement || !texts.speed || !texts.delay || *texts.speed < 0
            || *texts.speed > tarnix::kHighestSpeedNumber)
            return stopAt(PlanStop::Step, k);
        PlannedStep step;
        step.number = k;
        step.axis = *texts.axis;
        step.takesPart = record.axisFlagged(step.axis);
        step.speed = *texts.speed;
        step.delayNanoseconds = delayNanoseconds(*texts.delay);
        // Only a taking-part step reads its running time and move; a step of an unflagged axis
        // keeps zero repetitions and no move.
        if (step.takesPart) {
            const auto repetitions = wholeText32(record.strSteps[StepRunningTime][std::size_t(k - 1)]);
            // The speed was readable, so the stop is marked as coming after the step's speed
            // change.
            if (!repetitions)
                return stopAt(PlanStop::Step, k, true, step.speed);
            step.repetitions = *repetitions;
            const std::size_t a = std::size_t(step.axis);
            if (units[a] == UnitStep) {
                step.move = asWhole32(*texts.displacement);
                // An unreadable move stops the plan only when the step repeats at least once; with
                // zero repetitions it is never sent.
                if (!step.move && step.repetitions >= 1)
                    return stopAt(PlanStop::Step, k, true, step.speed);
            } else {
                step.move = tarnix::stepsForDisplacement(*texts.displacement, device.minDisplace[a]);
            }
        }
        plan.steps.push_back(step);
    }
    return plan;
}

} // namespace orvane::dryrun
