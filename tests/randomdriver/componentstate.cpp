/*
 * Reads everything the component publishes into plain value structs and judges it. insaneState
 * checks ranges that any state must keep. positionMismatch and speedMismatch check that derived
 * values follow from the values read back, comparing doubles with exact equality. describe and
 * summary turn a state into text for violation reports and trace lines.
 */
#include "componentstate.h"

#include <cmath>
#include <cstdio>

namespace tarnix::randomdriver {

ComponentState readState(const BrellRun& component)
{
    ComponentState state;
    state.blnConnectStatus = component.blnConnectStatus();
    state.blnParameterFlag = component.blnParameterFlag();
    state.blnBusyStatus = component.blnBusyStatus();
    state.intCurrentPort = component.intCurrentPort();
    state.intSpeed = component.intSpeed();
    for (std::int16_t i = 0; i < 6; ++i) {
        AxisState& axis = state.axes[std::size_t(i)];
        axis.dblTravel = component.dblTravel(i);
        axis.dblMinDisplace = component.dblMinDisplace(i);
        axis.intObjectType = component.intObjectType(i);
        axis.intRunUnit = component.intRunUnit(i);
        axis.lngLowTravel = component.lngLowTravel(i);
        axis.lngHighTravel = component.lngHighTravel(i);
        axis.lngZeroPos = component.lngZeroPos(i);
        axis.lngStep = component.lngStep(i);
        axis.dblPos = component.dblPos(i);
        axis.blnZeroFlag = component.blnZeroFlag(i);
        axis.dblSpeed = component.dblSpeed(i);
    }
    return state;
}

std::string insaneState(const ComponentState& state, const StateLimits& limits)
{
    // Port 0 passes, as does the simulator's port; any other number, such as 3 while the simulator
    // is on 7, is reported.
    if (state.intCurrentPort != 0 && state.intCurrentPort != limits.simulatorPort)
        return "intCurrentPort " + std::to_string(state.intCurrentPort) + " names a port no controller answered on";
    // A speed number is read from the digits of a reply: never negative.
    if (state.intSpeed < 0)
        return "intSpeed " + std::to_string(state.intSpeed) + " is negative";
    for (std::size_t i = 0; i < state.axes.size(); ++i) {
        const AxisState& axis = state.axes[i];
        const std::string where = " of axis " + std::to_string(i);
        // Membership comes from the sets in limits, so a stored unit code of -1 passes while 7
        // fails.
        if (!limits.stageTypes.contains(axis.intObjectType))
            return "intObjectType " + std::to_string(axis.intObjectType) + where + " is no stage type";
        if (!limits.runUnits.contains(axis.intRunUnit))
            return "intRunUnit " + std::to_string(axis.intRunUnit) + where + " is no running unit";
        // The driver only ever sets finite displacements of at most a
        // million per step, so every position and speed stays finite.
        for (const auto& [name, value] : {std::pair{"dblTravel", axis.dblTravel},
                                          std::pair{"dblMinDisplace", axis.dblMinDisplace},
                                          std::pair{"dblPos", axis.dblPos}, std::pair{"dblSpeed", axis.dblSpeed}})
            if (!std::isfinite(value))
                return std::string(name) + where + " is not a finite number";
    }
    return {};
}

std::string positionMismatch(const AxisState& before, const AxisState& after)
{
    // The early return needs both fields unchanged; a changed step count with an unchanged
    // position still goes on to the formula.
    if (after.lngStep == before.lngStep && after.dblPos == before.dblPos)
        return {};
    // A goniometer stage counts from its reference zero; -1 per step is no stage.
    const std::int64_t counted = after.intObjectType == 3 ? std::int64_t(after.lngStep) - after.lngZeroPos : after.lngStep;
    // With dblMinDisplace 0.0025 and 1000 counted steps, dblPos must equal 0.0025 * 1000 as
    // computed in double. A per-step value of -1 demands -1 whatever the step count.
    const double expected = after.dblMinDisplace == -1.0 ? -1.0 : after.dblMinDisplace * double(counted);
    if (after.dblPos == expected)
        return {};
    return "dblPos " + std::to_string(after.dblPos) + " does not follow from lngStep " + std::to_string(after.lngStep)
           + " (expected " + std::to_string(expected) + ")";
}

std::string speedMismatch(const ComponentState& before, const ComponentState& after)
{
    const double n1 = double(after.intSpeed) + 1.0;
    bool follows = true;
    bool unchanged = after.intSpeed == before.intSpeed;
    for (std::size_t i = 0; i < after.axes.size(); ++i) {
        const AxisState& a = after.axes[i];
        double expected = before.axes[i].dblSpeed; // a unit no list knows keeps its speed
        // Types outside 1 to 4 must read -1. Units 0 and 1 scale by the per-step displacement and
        // unit 2 does not. Example: intSpeed 9 gives n1 10, so a unit-2 axis expects 10 * 22000 /
        // 720, about 305.56.
        if (a.intObjectType < 1 || a.intObjectType > 4)
            expected = -1;
        else if (a.intRunUnit == 0 || a.intRunUnit == 1)
            expected = n1 * 22000.0 * a.dblMinDisplace / 720.0;
        else if (a.intRunUnit == 2)
            expected = n1 * 22000.0 / 720.0;
        // Both flags span every axis. The check passes only if every axis matches its formula, or
        // if intSpeed and every axis speed are all as before.
        follows = follows && a.dblSpeed == expected;
        unchanged = unchanged && a.dblSpeed == before.axes[i].dblSpeed;
    }
    if (follows || unchanged)
        return {};
    return "the axes' speeds do not follow from intSpeed " + std::to_string(after.intSpeed);
}

std::string describe(const ComponentState& state)
{
    // Starting from summary makes a report open with the same busy, connected and speed words as
    // the trace line.
    std::string text = summary(state) + " parameters " + std::to_string(state.blnParameterFlag) + " port "
                       + std::to_string(state.intCurrentPort);
    for (std::size_t i = 0; i < state.axes.size(); ++i) {
        const AxisState& a = state.axes[i];
        // snprintf bounds the write to the buffer whatever the formatted doubles print as.
        char line[400];
        std::snprintf(line, sizeof line,
                      "\n  axis %zu: type %d unit %d travel %.17g min %.17g low %d high %d zero %d step %d pos %.17g "
                      "flag %d speed %.17g",
                      i, a.intObjectType, a.intRunUnit, a.dblTravel, a.dblMinDisplace, a.lngLowTravel, a.lngHighTravel,
                      a.lngZeroPos, a.lngStep, a.dblPos, int(a.blnZeroFlag), a.dblSpeed);
        text += line;
    }
    return text;
}

std::string summary(const ComponentState& state)
{
    return std::string(state.blnBusyStatus ? "busy" : "idle") + (state.blnConnectStatus ? " connected" : " closed")
           + " speed " + std::to_string(state.intSpeed);
}

} // namespace tarnix::randomdriver
