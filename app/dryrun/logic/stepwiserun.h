#pragma once
// The run walked one repetition at a time, as the engine goes: every move
// adds its own read-back with the digits of the position it reads. It gives
// the same figures as the closed form, at a cost that grows with every
// repetition; the remaining-time display follows a real run with it, and
// the tests hold the closed form against it.

#include "estimate.h"
#include "runplan.h"

namespace orvane::dryrun {

class StepwiseRun {
public:
    // Walks the initial positions at once.
    explicit StepwiseRun(RunPlan plan);

    // Walks on to the beginning of repetition `repetition` of step `step` in
    // cycle `cycle` (after the step's speed change), or to the end of the
    // run if that never comes, and tells what the run has done by then.
    const Estimate& advanceTo(std::int32_t cycle, std::int32_t step, std::int32_t repetition);
    // Walks to the end: the whole run.
    const Estimate& finish();

private:
    // One move on: into a step (its speed change), or through a repetition.
    bool advance();
    bool at(std::int32_t cycle, std::int32_t step, std::int32_t repetition) const;
    void move(int axis, std::int32_t steps, int speed, int step);
    void changeSpeed(int speed);

    RunPlan m_plan;
    Estimate m_done;
    std::array<Signed, kAxisCount> m_position{};
    int m_speed = 0;
    std::int32_t m_cycle = 1;
    std::size_t m_step = 0;       // index into the plan's steps
    std::int32_t m_repetition = 0; // 0 before the step has begun
    bool m_finished = false;
};

} // namespace orvane::dryrun
