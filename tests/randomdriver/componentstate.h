#pragma once
// Everything a host can read of the component, read through its published
// properties with valid indexes only (so no message is shown), and the
// checks that every such reading must pass whatever the controller said.

#include <tarnix/brellrun.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>

namespace tarnix::randomdriver {

struct AxisState {
    double dblTravel = 0;
    double dblMinDisplace = 0;
    std::int16_t intObjectType = 0;
    std::int16_t intRunUnit = 0;
    std::int32_t lngLowTravel = 0;
    std::int32_t lngHighTravel = 0;
    std::int32_t lngZeroPos = 0;
    std::int32_t lngStep = 0;
    double dblPos = 0;
    bool blnZeroFlag = false;
    double dblSpeed = 0;

    bool operator==(const AxisState&) const = default;
};

struct ComponentState {
    bool blnConnectStatus = false;
    bool blnParameterFlag = false;
    bool blnBusyStatus = false;
    std::int16_t intCurrentPort = 0;
    std::int16_t intSpeed = 0;
    std::array<AxisState, 6> axes{};

    bool operator==(const ComponentState&) const = default;
};

ComponentState readState(const BrellRun& component);

// What the state may hold: the only port a connection can succeed on, and
// the stage types and running units the setters accept or a parameter file
// of the run stored (the component keeps a stored code as it is).
struct StateLimits {
    int simulatorPort = 0;
    std::set<int> stageTypes{0, 1, 2, 3, 4};
    std::set<int> runUnits{-1, 0, 1, 2};
};

// What is wrong with the state, or empty.
std::string insaneState(const ComponentState& state, const StateLimits& limits);

// What a move leaves: the axis's position in millimetres or degrees follows
// from the step count read back, or neither changed (the read-back failed).
// Empty when so.
std::string positionMismatch(const AxisState& before, const AxisState& after);

// What a speed change leaves: every axis's speed follows from the speed
// number read back, or nothing changed (the read-back failed). Empty when so.
std::string speedMismatch(const ComponentState& before, const ComponentState& after);

// Every field, for the report of a violation.
std::string describe(const ComponentState& state);

// A short line for the trace: busy, connected, speed.
std::string summary(const ComponentState& state);

} // namespace tarnix::randomdriver
