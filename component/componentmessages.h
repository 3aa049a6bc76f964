#pragma once
// Every message box text of the component, in English and Chinese, with its
// title, icon and buttons: one table, looked up by name.

#include <tarnix/messagepresenter.h>

namespace tarnix {

enum class MessageId {
    IndexRange,               // %1 = highest index
    ObjectTypeRange,
    TravelNeedsLowHigh,       // SetTravel on a goniometer stage with reference zero
    TravelRotary,
    ZeroPositionFirst,        // SetLowTravel/SetHighTravel without reference zero
    GoniometerOnlyFunction,   // SetLowTravel/SetHighTravel/SetZeroPos on another stage
    SpeedNumberRange,
    ConnectionFailed,         // %1 = port number
    SpeedFromList,
    ZeroStepGoniometerOnly,
    ZeroStepRange,
    SetUpParameters,
    NotConnected,
    DeviceBusy,
};

Message componentMessage(MessageId id, bool english, const QString& argument = {});

} // namespace tarnix
