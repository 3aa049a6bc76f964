#pragma once
// Everything the run reads from the component, read once before a dry run:
// the axes' stage types, travel ranges, minimum displacements and reference
// zeros, their positions and the speed number. Reading them sends nothing.

#include "runplan.h"

#include "motiondevice.h"
#include "projectcheck.h"

#include <QStringList>
#include <array>
#include <optional>

namespace orvane::dryrun {

struct DeviceSnapshot {
    std::array<autorun::AxisLimits, kAxisCount> axes{};
    std::array<std::int32_t, kAxisCount> steps{};
    std::array<double, kAxisCount> positions{};
    int speed = 0;
};

DeviceSnapshot snapshotOf(const autorun::MotionDevice& device);

// What the plan of a run needs of it.
DeviceState stateOf(const DeviceSnapshot& snapshot);

// The hardware limits of a stage with a travel, in steps from 0: translation
// stages, goniometer stages and lab jacks, [0, travel / minimum displacement].
struct StepRange {
    std::int64_t low = 0;
    std::int64_t high = 0;
};
std::optional<StepRange> hardwareLimits(const autorun::AxisLimits& axis);

// The simulator's options that make it this controller: speed, positions
// and hardware limits.
QStringList simulatorOptions(const DeviceSnapshot& snapshot);

} // namespace orvane::dryrun
