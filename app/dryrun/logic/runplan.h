#pragma once
// What a run of the project will do, read from the record as the run engine
// reads it: the move of each taking-part axis to its initial position, then
// for every step its axis, the steps of each repetition's move, the speed,
// the delay as the engine waits it and the running time. A value the engine
// cannot read ends its run; the plan says where.

#include "exactcount.h"

#include "autorunproject.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvane::dryrun {

using autorun::kAxisCount;

// What the run reads from the component before it moves anything.
struct DeviceState {
    std::array<int, kAxisCount> types{};
    std::array<double, kAxisCount> minDisplace{};
    std::array<std::int32_t, kAxisCount> steps{};
    std::array<double, kAxisCount> positions{};
    int speed = 0;
};

// The initial move of a taking-part axis; no steps when the component would
// refuse the displacement (it then sends nothing).
struct PlannedPositioning {
    int axis = 0;
    std::optional<std::int32_t> steps;
};

struct PlannedStep {
    int number = 0; // 1-based
    int axis = 0;
    bool takesPart = false;
    int speed = 0;
    std::optional<std::int32_t> move; // steps of each repetition; none: nothing is sent
    std::int64_t delayNanoseconds = 0;
    std::int32_t repetitions = 0;
};

// Where the run would end on a value it cannot read.
struct PlanStop {
    enum Where { BeforeMoving, Positioning, BeforeCycles, Step } where = BeforeMoving;
    int index = 0;                 // the axis (Positioning) or the step number (Step, in cycle 1)
    bool afterSpeedChange = false; // Step: the step's speed change happens first
    int speed = 0;                 // ... to this speed number

    bool operator==(const PlanStop&) const = default;
};

struct RunPlan {
    int startSpeed = 0;
    std::array<std::int32_t, kAxisCount> startSteps{};
    std::vector<PlannedPositioning> positioning;
    std::int32_t cycles = 0;
    std::vector<PlannedStep> steps; // all of them, or those before the stop
    std::optional<PlanStop> stop;

    // Cycles that run: one that ends at the stop, or all.
    std::int32_t cyclesRun() const { return stop ? (stop->where == PlanStop::Step ? 1 : 0) : cycles; }
};

RunPlan planRun(const autorun::AutoRunProject& record, const DeviceState& device);

} // namespace orvane::dryrun
