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
    ParametersNotSaved,       // a write to the parameter file failed
    // Manual pages: the increment and target boxes.
    IncrementNotNumber,
    IncrementNotWholeDown,
    IncrementNotWholeUp,
    IncrementSigned,
    TargetNotNumber,
    TargetNotWhole,
    TargetNegative,
    TargetSigned,
    // Manual pages: the travel limits of a move.
    BelowZero,
    BeyondTravel,
    BelowNegativeTravel,
    BeyondPositiveTravel,
    // Manual pages: return to zero and the reference zero.
    RotaryHasZeroQuestion,
    RotaryWithoutZero,
    ReturnAfterHomingQuestion,
    GoniometerOnlyButton,
    SetZeroQuestion,
    SetLowHighTravel,
    CancelZeroQuestion,
    SetTotalTravel,
};

Message componentMessage(MessageId id, bool english, const QString& argument = {});

} // namespace tarnix
