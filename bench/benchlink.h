#pragma once
// Starts the controller simulator and opens a ControllerLink on it, as both
// benchmarks do; reports failures on stderr.

#include "logic/link/controllerlink.h"
#include "simulatorprocess.h"

namespace tarnix::bench {

inline constexpr int kBenchPort = 9;

bool startSimulator(testing::SimulatorProcess& simulator);
bool openLink(const testing::SimulatorProcess& simulator, ControllerLink& link);

} // namespace tarnix::bench
