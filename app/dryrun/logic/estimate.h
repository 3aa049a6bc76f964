#pragma once
// The estimate of a run in closed form: how many commands it sends, how far
// each axis travels and how long it takes on a controller that moves at
// exactly its speed rule (no acceleration) behind a 9600-baud line. Its cost
// grows with the number of steps, not with cycles or running times.

#include "duration.h"
#include "runplan.h"

#include <array>
#include <optional>

namespace orvane::dryrun {

// A move the component stops waiting for before the controller answers it.
struct LongMove {
    int step = 0; // its step, 0 for a move to an initial position
    int axis = 0;

    bool operator==(const LongMove&) const = default;
};

struct Estimate {
    Count commands = 0;
    Count moves = 0;
    Count speedChanges = 0;
    Duration duration;
    // Steps each axis moves, both directions counted.
    std::array<Count, kAxisCount> travelSteps{};
    std::optional<PlanStop> stop;
    // The first move that outlasts the component's wait for its answer.
    std::optional<LongMove> tooLong;

    bool operator==(const Estimate&) const = default;
};

Estimate estimateRun(const RunPlan& plan);

} // namespace orvane::dryrun
