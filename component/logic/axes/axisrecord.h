#pragma once
// The record of one axis, its codes and tables, and every conversion between
// controller steps and millimetres or degrees. Plain data and free functions:
// the component owns six records and decides when each conversion applies.

#include "controllerlimits.h"

#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace tarnix {

// Stage type codes: the position in the stage-type list and the "Type" key.
enum StageType : std::int16_t {
    NoStage = 0,
    TranslationStage = 1,
    RotaryStage = 2,
    GoniometerStage = 3,
    LabJack = 4,
};

// Running unit codes: the position in the running-unit list.
enum RunUnit : std::int16_t {
    NoRunUnit = -1,
    MillimetreUnit = 0,
    DegreeUnit = 1,
    StepUnit = 2,
};

// Texts of the stepper-angle list (degrees per full step) and of the
// subdivision list; a record keeps the list position, not the number.
inline constexpr std::array<QStringView, 2> kStepperAngleTexts{u"1.8", u"0.9"};
inline constexpr std::array<QStringView, 4> kSubdivisionTexts{u"8", u"4", u"2", u"1"};

// Steps per second of speed number n: (n + 1) * 22000 / 720.
inline constexpr double kSpeedStepsNumerator = 22000.0;
inline constexpr double kSpeedStepsDenominator = 720.0;

// The largest distance in steps between two positions: two 32-bit counts
// lie at most 2^32 - 1 apart.
inline constexpr double kLargestStepDistance = 4294967296.0;

struct AxisRecord {
    std::int16_t intObjectType = NoStage;
    std::int16_t intRunUnit = NoRunUnit;
    std::int16_t MotorAngle = -1;     // position in kStepperAngleTexts
    std::int16_t XiFen = -1;          // position in kSubdivisionTexts
    double Pitch = 0.0;               // screw lead, millimetres per revolution
    double dblLoadedPitch = 0.0;      // screw lead as last loaded; only the load writes it
    std::int16_t ChuanDongVal = 0;    // transmission ratio
    double dblTravel = 0.0;           // millimetres, or degrees for a goniometer
    std::int32_t lngZeroPos = 0;      // reference zero in steps; 0 = none
    std::int32_t lngLowTravel = 0;    // whole degrees below the reference zero
    std::int32_t lngHighTravel = 0;   // whole degrees above the reference zero
    double dblMinDisplace = 0.0;      // millimetres or degrees per step; -1 = no stage
    std::int32_t lngStep = 0;         // last position read back, in steps
    double dblPos = 0.0;              // last position in millimetres or degrees
    bool blnZeroFlag = false;         // zero state reported by the controller
    double dblSpeed = 0.0;            // in the axis's running unit per second
};

// Stage types 1 to 4: an axis with a stage attached.
bool hasStage(std::int16_t stageType);

// A goniometer stage whose user has declared a reference zero.
bool isGoniometerWithZero(const AxisRecord& record);

// Why the minimum displacement cannot be computed.
enum class MinDisplaceFailure {
    StepperAngle, // no table entry at the position, or its text is no number
    Subdivision,  // likewise for the subdivision
    ScrewLead,    // the screw-lead text is empty or no number
    ZeroRatio,    // ratio 0 for a rotary stage, goniometer or lab jack
    NotFinite,    // the displacement, the distance of the largest step count
                  // (2^32 steps) or the speed at speed number 255 is infinite
                  // or not a number
};

struct MinDisplaceResult {
    double value = 0.0; // valid when failure is empty
    std::optional<MinDisplaceFailure> failure;
};

// Displacement of one controller step from the stepper angle A and the
// subdivision S (table positions), the screw lead P (the text of the
// screw-lead box) and the ratio R:
//   translation stage            A * P / (360 * S)       mm per step
//   rotary stage, goniometer     A / (R * S)             degrees per step
//   lab jack                     P / R / ((360 / A) * S) mm per step
//   any other type               -1
// Only the operands of the stage type's formula are converted. A value that
// would make a position or a speed infinite fails like an unusable operand.
MinDisplaceResult minimumDisplacement(std::int16_t stageType, std::int16_t motorAngle, std::int16_t xiFen,
                                      QStringView screwLeadText, std::int16_t ratio);

// The same from a loaded record, whose screw-lead box shows dblLoadedPitch.
MinDisplaceResult minimumDisplacement(const AxisRecord& record);

// What filling a settings page does to the record: a translation stage has
// no ratio, a rotary stage no screw lead and no travel, a goniometer no
// screw lead. Lab jacks and other types are left as they are.
void normaliseForStageType(AxisRecord& record);

// Goniometer stages count their position from the reference zero. After a
// move an axis without stage (-1 per step) reads -1; at connection only
// configured axes are read.
enum class PositionForm {
    AfterMove,
    AtConnection,
};

// Position in millimetres or degrees of the step count, from the record's
// minimum displacement and reference zero.
double positionFromSteps(const AxisRecord& record, std::int32_t steps, PositionForm form);

// Steps for a physical displacement, rounded half to even; nothing when the
// minimum displacement is 0 or the result does not fit a 32-bit count.
std::optional<std::int32_t> stepsForDisplacement(double displacement, double minDisplace);

// Reference zero in steps for a zero given in degrees, rounded the same way.
std::optional<std::int32_t> referenceZeroSteps(std::int32_t zeroDegrees, double minDisplace);

// Speed of an axis for controller speed number n: steps per second in the
// step unit, otherwise millimetres or degrees per second.
double speedInAxisUnit(int speedNumber, std::int16_t runUnit, double minDisplace);

// The speed of the record's axis, -1 when no stage is attached.
double axisSpeed(const AxisRecord& record, int speedNumber);

} // namespace tarnix
