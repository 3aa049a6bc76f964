#include "componentstate.h"

#include <cmath>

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
    if (state.intCurrentPort != 0 && state.intCurrentPort != limits.simulatorPort)
        return "intCurrentPort " + std::to_string(state.intCurrentPort) + " names a port no controller answered on";
    // A speed number is read from the digits of a reply: never negative.
    if (state.intSpeed < 0)
        return "intSpeed " + std::to_string(state.intSpeed) + " is negative";
    for (std::size_t i = 0; i < state.axes.size(); ++i) {
        const AxisState& axis = state.axes[i];
        const std::string where = " of axis " + std::to_string(i);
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

std::string summary(const ComponentState& state)
{
    return std::string(state.blnBusyStatus ? "busy" : "idle") + (state.blnConnectStatus ? " connected" : " closed")
           + " speed " + std::to_string(state.intSpeed);
}

} // namespace tarnix::randomdriver
