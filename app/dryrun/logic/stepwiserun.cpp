/*
 * Walks a RunPlan repetition by repetition, adding each move, read-back and speed change to one
 * Estimate as the run does them. The constructor adds the initial positioning at once; advanceTo
 * walks forward only, so its calls must come in the run's order, and finish walks what is left.
 * Positions are kept per axis so each read-back counts the digits of the position it returns.
 */
#include "stepwiserun.h"

#include "runcosts.h"

namespace orvane::dryrun {

StepwiseRun::StepwiseRun(RunPlan plan) : m_plan(std::move(plan)), m_speed(m_plan.startSpeed)
{
    m_done.stop = m_plan.stop;
    for (int i = 0; i < kAxisCount; ++i)
        m_position[std::size_t(i)] = m_plan.startSteps[std::size_t(i)];
    for (const PlannedPositioning& positioning : m_plan.positioning)
        if (positioning.steps)
            move(positioning.axis, *positioning.steps, m_speed, 0);
}

void StepwiseRun::move(int axis, std::int32_t steps, int speed, int step)
{
    addMoves(m_done.duration, axis, steps, speed, 1);
    ++m_done.moves;
    m_done.travelSteps[std::size_t(axis)] += magnitudeOf(steps);
    // Only the first move that outlasts the wait is kept, with its step number (0 for an initial
    // positioning).
    if (!m_done.tooLong && outlastsMotionWait(steps, speed))
        m_done.tooLong = LongMove{step, axis};
    Signed& p = m_position[std::size_t(axis)];
    p += steps;
    // The position is updated before its digits count, e.g. from -5 by +120 to 115, counting the
    // digits of 115.
    addPositionDigits(m_done.duration, Count(decimalDigits(magnitudeOf(p))));
    m_done.commands += kCommandsPerMove;
}

void StepwiseRun::changeSpeed(int speed)
{
    // A change to the speed already set sends nothing and counts nothing.
    if (m_speed == speed)
        return;
    addSpeedChanges(m_done.duration, speed, 1);
    ++m_done.speedChanges;
    m_done.commands += kCommandsPerSpeedChange;
    m_speed = speed;
}

bool StepwiseRun::advance()
{
    if (m_finished)
        return false;
    // Past the last cycle run, or with no steps, the walk ends; a stop marked after a speed change
    // still adds that change, but only when the stop is at a step, so a cycle runs.
    if (m_cycle > m_plan.cyclesRun() || m_plan.steps.empty()) {
        if (m_plan.stop && m_plan.stop->afterSpeedChange && m_plan.cyclesRun() >= 1)
            changeSpeed(m_plan.stop->speed);
        m_finished = true;
        return false;
    }
    const PlannedStep& step = m_plan.steps[m_step];
    const bool repeats = step.takesPart && step.repetitions >= 1;
    // Repetition 0 is entering the step: its speed change, then repetition 1 if it repeats; a step
    // that does not repeat is passed in the same call.
    if (m_repetition == 0) {
        if (step.takesPart)
            changeSpeed(step.speed);
        if (repeats) {
            m_repetition = 1;
            return true;
        }
    } else {
        // A repetition adds its move when there is one, and its delay in any case.
        if (step.move)
            move(step.axis, *step.move, step.speed, step.number);
        m_done.duration.addDelay(step.delayNanoseconds, 1);
        if (m_repetition < step.repetitions) {
            ++m_repetition;
            return true;
        }
    }
    m_repetition = 0;
    // After the last step the walk wraps to the first step of the next cycle.
    if (++m_step == m_plan.steps.size()) {
        m_step = 0;
        ++m_cycle;
    }
    return true;
}

bool StepwiseRun::at(std::int32_t cycle, std::int32_t step, std::int32_t repetition) const
{
    // The walk is only ever here between advances, so advanceTo stops before that repetition's
    // move is added.
    return !m_finished && m_repetition == repetition && m_cycle == cycle && m_step < m_plan.steps.size()
           && m_plan.steps[m_step].number == step;
}

const Estimate& StepwiseRun::advanceTo(std::int32_t cycle, std::int32_t step, std::int32_t repetition)
{
    // A point already passed is not met again, so the walk then runs to the end of the run.
    while (!at(cycle, step, repetition) && advance()) {
    }
    return m_done;
}

const Estimate& StepwiseRun::finish()
{
    while (advance()) {
    }
    return m_done;
}

} // namespace orvane::dryrun
