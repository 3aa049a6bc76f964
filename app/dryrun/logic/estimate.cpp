/*
 * Computes the estimate in closed form from a RunPlan. The moves to the initial positions come
 * first, then one pass over the steps, with each step weighted by the number of cycles, so the
 * cost grows with the steps rather than with cycles or running times. Tally is where each batch of
 * moves or speed changes is added to the duration, the counters, the travel of each axis and the
 * first too-long move. The position digits sent are summed by digitSum over all cycles and running
 * times without walking them.
 */
#include "estimate.h"

#include "runcosts.h"

namespace orvane::dryrun {

namespace {

// The figures every move adds, whatever the way of summing.
struct Tally {
    Estimate& estimate;

    void moves(int axis, std::int32_t steps, int speed, Count times, int step)
    {
        addMoves(estimate.duration, axis, steps, speed, times);
        estimate.moves += times;
        estimate.travelSteps[std::size_t(axis)] += magnitudeOf(steps) * times;
        // times > 0 keeps a step that never runs from being flagged; only the first long move
        // found is kept.
        if (times > 0 && !estimate.tooLong && outlastsMotionWait(steps, speed))
            estimate.tooLong = LongMove{step, axis};
    }
    void speedChanges(int speed, Count times)
    {
        addSpeedChanges(estimate.duration, speed, times);
        estimate.speedChanges += times;
    }
};

} // namespace

Estimate estimateRun(const RunPlan& plan)
{
    Estimate estimate;
    estimate.stop = plan.stop;
    Tally tally{estimate};

    std::array<Signed, kAxisCount> position{};
    for (int i = 0; i < kAxisCount; ++i)
        position[std::size_t(i)] = plan.startSteps[std::size_t(i)];
    for (const PlannedPositioning& move : plan.positioning) {
        // A positioning without a step count adds no move.
        if (!move.steps)
            continue;
        Signed& p = position[std::size_t(move.axis)];
        tally.moves(move.axis, *move.steps, plan.startSpeed, 1, 0);
        p += *move.steps;
        // The digits of the new absolute position are charged; for example, a position of −120
        // costs 3.
        addPositionDigits(estimate.duration, Count(decimalDigits(magnitudeOf(p))));
    }

    // A negative cycle count counts as zero, which skips the whole cycle part.
    const Count cycles = Count(std::max(0, plan.cyclesRun()));
    if (cycles > 0) {
        // Each cycle moves every axis by the same amount; the cycles after
        // the first begin at the speed the first one ends with.
        std::array<Signed, kAxisCount> shift{};
        int lastSpeed = plan.startSpeed;
        for (const PlannedStep& step : plan.steps) {
            if (!step.takesPart)
                continue;
            lastSpeed = step.speed;
            if (step.move)
                shift[std::size_t(step.axis)] += Signed(std::max(0, step.repetitions)) * *step.move;
        }
        int firstCycleSpeed = plan.startSpeed;
        int laterCycleSpeed = lastSpeed;
        std::array<Signed, kAxisCount> offset{}; // within a cycle, before the step
        for (const PlannedStep& step : plan.steps) {
            if (!step.takesPart)
                continue;
            // For example, with a start speed of 3, steps at speeds 5 and then 3, and 4 cycles:
            // the first step changes once in cycle 1 and 3 times later (the cycles after the first
            // begin at 3), and the second step likewise, 8 changes in all.
            const Count changes = Count(firstCycleSpeed != step.speed ? 1 : 0)
                                  + (laterCycleSpeed != step.speed ? cycles - 1 : 0);
            tally.speedChanges(step.speed, changes);
            firstCycleSpeed = laterCycleSpeed = step.speed;
            // A step without running times still sets the speed but adds no moves or delays.
            if (step.repetitions < 1)
                continue;
            const Count repetitions = Count(step.repetitions);
            const auto a = std::size_t(step.axis);
            if (step.move) {
                tally.moves(step.axis, *step.move, step.speed, repetitions * cycles, step.number);
                // The position before this step in the first cycle, the shift per cycle and this
                // move give the digits of every position this step reaches across all cycles.
                addPositionDigits(estimate.duration,
                                  digitSum(position[a] + offset[a], shift[a], cycles, *step.move, repetitions));
                offset[a] += Signed(repetitions) * *step.move;
            }
            estimate.duration.addDelay(step.delayNanoseconds, repetitions * cycles);
        }
        // A stop after a speed change adds that one change when its speed differs from the speed
        // the first cycle left.
        if (plan.stop && plan.stop->afterSpeedChange && firstCycleSpeed != plan.stop->speed)
            tally.speedChanges(plan.stop->speed, 1);
    }
    estimate.commands = kCommandsPerMove * estimate.moves + kCommandsPerSpeedChange * estimate.speedChanges;
    return estimate;
}

} // namespace orvane::dryrun
