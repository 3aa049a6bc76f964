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
    // Every move: a soft limit refuses it (%1 = the sentence naming the axis, the limit and the end).
    SoftLimit,
    // Manual pages: return to zero and the reference zero.
    RotaryHasZeroQuestion,
    RotaryWithoutZero,
    ReturnAfterHomingQuestion,
    GoniometerOnlyButton,
    SetZeroQuestion,
    SetLowHighTravel,
    CancelZeroQuestion,
    SetTotalTravel,
    // Settings pages: leaving a box whose text is no number.
    TravelNotNumeric,
    NegativeTravelNotNumeric,
    PositiveTravelNotNumeric,
    ScrewLeadNotNumeric,
    RatioNotNumeric,
    // Settings pages: the checks of Apply, in their order.
    StageTypeFromList,
    RunUnitFromList,
    RotaryUnitNotMillimetre,
    GoniometerUnitNotMillimetre,
    TranslationUnitNotDegree,
    StepperAngleFromList,
    RatioNotPositive,
    ScrewLeadNotPositive,
    SubdivisionFromList,
    TravelEmpty,
    TravelNotPositive,
    NegativeTravelNotPositive, // a goniometer stage with a reference zero
    PositiveTravelNotPositive,
    // Settings pages: a number that its record field cannot hold.
    ScrewLeadTooLarge,
    RatioTooLarge,
    TravelTooLarge,
    NegativeTravelTooLarge,
    PositiveTravelTooLarge,
    // Settings pages: Done while no page has a stage type.
    NoAxisSetUp,
};

Message componentMessage(MessageId id, bool english, const QString& argument = {});

} // namespace tarnix
