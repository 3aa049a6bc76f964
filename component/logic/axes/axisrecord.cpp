/*
 * Converts between controller step counts and physical positions and speeds for one axis record,
 * and derives the displacement of one step from the stage's table positions, screw lead and ratio.
 * minimumDisplacement checks each operand in turn and returns the first failure, then passes the
 * value through usable, which refuses one that would make a position or a speed infinite.
 * positionFromSteps and axisSpeed read dblMinDisplace from the record, where -1 marks an axis
 * without stage.
 */
#include "logic/axes/axisrecord.h"

#include "numbers.h"

#include <cmath>

namespace tarnix {
namespace {

// The number written in the table entry at the position, if any.
template <std::size_t N>
std::optional<double> tableNumber(const std::array<QStringView, N>& table, std::int16_t position)
{
    // A position of -1 (nothing picked in the list) or one past the table's end yields nothing
    // instead of reading out of range.
    if (position < 0 || std::size_t(position) >= N)
        return std::nullopt;
    return asNumber(table[std::size_t(position)]);
}

MinDisplaceResult failed(MinDisplaceFailure why) { return {0.0, why}; }

// A displacement per step with which every position and every speed is a
// finite number.
MinDisplaceResult usable(double minDisplace)
{
    // A finite displacement can still overflow once multiplied by a 2^32-step distance or turned
    // into the speed of the highest speed number, so both products are tested as well.
    const bool finite = std::isfinite(minDisplace) && std::isfinite(minDisplace * kLargestStepDistance)
        && std::isfinite(speedInAxisUnit(kHighestSpeedNumber, MillimetreUnit, minDisplace));
    if (!finite)
        return failed(MinDisplaceFailure::NotFinite);
    return {minDisplace, std::nullopt};
}

} // namespace

bool hasStage(std::int16_t stageType) { return stageType >= TranslationStage && stageType <= LabJack; }

bool isGoniometerWithZero(const AxisRecord& record)
{
    return record.intObjectType == GoniometerStage && record.lngZeroPos != 0;
}

MinDisplaceResult minimumDisplacement(std::int16_t stageType, std::int16_t motorAngle, std::int16_t xiFen,
                                      QStringView screwLeadText, std::int16_t ratio)
{
    // Without a stage the result is -1 with no failure, the value that positionFromSteps treats as
    // no stage after a move.
    if (!hasStage(stageType))
        return {-1.0, std::nullopt};
    const auto angle = tableNumber(kStepperAngleTexts, motorAngle);
    if (!angle)
        return failed(MinDisplaceFailure::StepperAngle);
    std::optional<double> lead;
    // Only these two types use the screw lead, so a rotary stage or goniometer with an unreadable
    // lead text still succeeds.
    if (stageType == TranslationStage || stageType == LabJack) {
        lead = asNumber(screwLeadText);
        if (!lead)
            return failed(MinDisplaceFailure::ScrewLead);
    }
    const auto subdivision = tableNumber(kSubdivisionTexts, xiFen);
    if (!subdivision)
        return failed(MinDisplaceFailure::Subdivision);
    // The translation formula has no ratio, so a ratio of 0 is accepted there only.
    if (stageType != TranslationStage && ratio == 0)
        return failed(MinDisplaceFailure::ZeroRatio);

    const double a = *angle;
    const double s = *subdivision;
    const double r = ratio;
    switch (stageType) {
    case TranslationStage:
        // Example: angle position 0 (1.8), subdivision position 0 (8), lead 5 gives 1.8 * 5 / (360
        // * 8) = 0.003125 mm per step.
        return usable(a * *lead / (360.0 * s));
    case LabJack:
        return usable(*lead / r / ((360.0 / a) * s));
    default: // rotary stage, goniometer
        // Example: angle 1.8, ratio 180, subdivision 8 gives 1.8 / 1440 = 0.00125 degrees per
        // step.
        return usable(a / (r * s));
    }
}

MinDisplaceResult minimumDisplacement(const AxisRecord& record)
{
    return minimumDisplacement(record.intObjectType, record.MotorAngle, record.XiFen,
                               shortestText(record.dblLoadedPitch), record.ChuanDongVal);
}

void normaliseForStageType(AxisRecord& record)
{
    switch (record.intObjectType) {
    case TranslationStage:
        record.ChuanDongVal = 0;
        break;
    case RotaryStage:
        record.Pitch = 0.0;
        record.dblTravel = 0.0;
        break;
    case GoniometerStage:
        record.Pitch = 0.0;
        break;
    default:
        break;
    }
}

double positionFromSteps(const AxisRecord& record, std::int32_t steps, PositionForm form)
{
    // Only a goniometer stage counts from a reference zero: the load reads
    // the zero for no other stage, so a zero left in memory from an earlier
    // configuration must not shift another stage's position.
    const bool fromReferenceZero = record.intObjectType == GoniometerStage;
    // At connection no -1 check is made here, so the product with -1 is returned as it is.
    if (form == PositionForm::AfterMove && record.dblMinDisplace == -1.0)
        return -1.0;
    // The difference is taken in 64 bits: two 32-bit counts far apart must
    // not wrap around.
    const std::int64_t counted = fromReferenceZero ? std::int64_t(steps) - record.lngZeroPos : steps;
    // Example: goniometer with zero 1000, steps 1500 and 0.00125 per step gives 500 * 0.00125 =
    // 0.625 degrees.
    return record.dblMinDisplace * double(counted);
}

std::optional<std::int32_t> stepsForDisplacement(double displacement, double minDisplace)
{
    if (minDisplace == 0.0)
        return std::nullopt;
    // Example: 1.0 mm at 0.003125 mm per step gives 320 steps.
    return asWhole32(displacement / minDisplace);
}

std::optional<std::int32_t> referenceZeroSteps(std::int32_t zeroDegrees, double minDisplace)
{
    return stepsForDisplacement(double(zeroDegrees), minDisplace);
}

double speedInAxisUnit(int speedNumber, std::int16_t runUnit, double minDisplace)
{
    // The speed number counts from 0: number 0 gives 1 * 22000 / 720, about 30.6 steps per second.
    const double n1 = double(speedNumber) + 1.0;
    if (runUnit == StepUnit)
        return n1 * kSpeedStepsNumerator / kSpeedStepsDenominator;
    return n1 * kSpeedStepsNumerator * minDisplace / kSpeedStepsDenominator;
}

double axisSpeed(const AxisRecord& record, int speedNumber)
{
    if (!hasStage(record.intObjectType))
        return -1.0;
    return speedInAxisUnit(speedNumber, record.intRunUnit, record.dblMinDisplace);
}

} // namespace tarnix
