/*
 * Checks the axis calculations with tables of operands and expected results: the distance of one
 * motor step for each stage type and the failures it reports, what normalising clears for a stage
 * type, the conversion between step counts and positions, the rounding to whole steps, speeds in
 * the axis's unit and the goniometer zero test. Table rows run in a loop; an ASSERT on a row's
 * failure flag stops the test at the first row that gives the wrong kind of result, and the row's
 * type goes into the message.
 */
#include "logic/axes/axisrecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tarnix {
namespace {

// Operands in the order minimumDisplacement takes them; the failure table leaves expected at 0.
struct MinDisplaceCase {
    std::int16_t type;
    std::int16_t motorAngle;
    std::int16_t xiFen;
    const char16_t* screwLead;
    std::int16_t ratio;
    double expected;
};

TEST(MinimumDisplacement, FollowsTheFormulaOfEachStageType)
{
    // The rows fit a step of lead / 1600 for a translation stage with motorAngle 0 and xiFen 0 (4
    // / 1600 = 0.0025), half that with motorAngle 1 (1 / 3200 = 0.0003125), 360 / ratio / 1600 for
    // rotary and goniometer stages (360 / 180 / 1600 = 0.00125, 360 / 72 / 1600 = 0.003125) and
    // lead / ratio / 1600 for a lab jack. No stage and the unknown types 5 and -1 give -1 without
    // a failure.
    const MinDisplaceCase cases[] = {
        {TranslationStage, 0, 0, u"4", 0, 0.0025},
        {TranslationStage, 1, 0, u"1", 0, 0.0003125},
        {TranslationStage, 0, 3, u"0", 0, 0.0}, // a lead of 0 is no error
        {RotaryStage, 0, 0, u"None", 180, 0.00125}, // the lead is not used
        {RotaryStage, 0, 0, u"", 72, 0.003125},
        {GoniometerStage, 0, 0, u"0", 180, 0.00125},
        {LabJack, 0, 0, u"1", 6, 1.0 / 6.0 / 1600.0},
        {TranslationStage, 0, 0, u"1e301", 0, 1.8 * 1e301 / 2880.0}, // 2^32 steps of it are still finite
        {NoStage, -1, -1, u"", 0, -1.0},
        {5, 0, 0, u"4", 180, -1.0},
        {-1, 0, 0, u"4", 180, -1.0},
    };
    for (const auto& c : cases) {
        const auto result = minimumDisplacement(c.type, c.motorAngle, c.xiFen, QStringView(c.screwLead), c.ratio);
        ASSERT_FALSE(result.failure) << "type " << c.type;
        EXPECT_DOUBLE_EQ(result.value, c.expected) << "type " << c.type;
    }
}

TEST(MinimumDisplacement, ReportsOperandsThatCannotBeUsed)
{
    struct FailureCase {
        MinDisplaceCase operands;
        MinDisplaceFailure failure;
    };
    // Accepted rows use motorAngle 0 and 1 and xiFen 0 to 3, so -1, 2 and 4 lie just outside.
    // "1e302" gives 6.25e298 per step, which is finite, but 2^32 steps make about 2.7e308, past
    // the largest double (about 1.8e308), while "1e301" stays near 2.7e307. A lead of 1e308 is
    // finite per step (6.25e304 with ratio 1) and overflows the same way; "1e999" is beyond any
    // double.
    const FailureCase cases[] = {
        {{RotaryStage, 0, 0, u"", 0, 0}, MinDisplaceFailure::ZeroRatio},
        {{GoniometerStage, 1, 2, u"", 0, 0}, MinDisplaceFailure::ZeroRatio},
        {{LabJack, 0, 0, u"1", 0, 0}, MinDisplaceFailure::ZeroRatio},
        {{TranslationStage, -1, 0, u"4", 0, 0}, MinDisplaceFailure::StepperAngle},
        {{RotaryStage, 2, 0, u"", 180, 0}, MinDisplaceFailure::StepperAngle},
        {{TranslationStage, 0, -1, u"4", 0, 0}, MinDisplaceFailure::Subdivision},
        {{GoniometerStage, 0, 4, u"", 180, 0}, MinDisplaceFailure::Subdivision},
        {{TranslationStage, 0, 0, u"", 0, 0}, MinDisplaceFailure::ScrewLead},
        {{TranslationStage, 0, 0, u"None", 0, 0}, MinDisplaceFailure::ScrewLead},
        {{LabJack, 0, 0, u"4mm", 6, 0}, MinDisplaceFailure::ScrewLead},
        // Infinite per step, or infinite over 2^32 steps or at the highest speed.
        {{TranslationStage, 0, 0, u"1e308", 0, 0}, MinDisplaceFailure::NotFinite},
        {{TranslationStage, 0, 0, u"1e999", 0, 0}, MinDisplaceFailure::NotFinite},
        {{TranslationStage, 0, 0, u"1e302", 0, 0}, MinDisplaceFailure::NotFinite},
        {{TranslationStage, 1, 3, u"-1e302", 0, 0}, MinDisplaceFailure::NotFinite},
        {{LabJack, 0, 0, u"1e308", 1, 0}, MinDisplaceFailure::NotFinite},
    };
    for (const auto& c : cases) {
        const auto& o = c.operands;
        const auto result = minimumDisplacement(o.type, o.motorAngle, o.xiFen, QStringView(o.screwLead), o.ratio);
        ASSERT_TRUE(result.failure) << "type " << o.type;
        EXPECT_EQ(*result.failure, c.failure) << "type " << o.type;
    }
}

TEST(MinimumDisplacement, OfARecordUsesTheLoadedScrewLead)
{
    AxisRecord record;
    record.intObjectType = TranslationStage;
    record.MotorAngle = 0;
    record.XiFen = 0;
    record.Pitch = 0.0;
    // Pitch is 0, which for a translation stage would give a step of 0, so the expected 0.0025 = 4
    // / 1600 shows that the loaded lead is the one used.
    record.dblLoadedPitch = 4.0;
    const auto result = minimumDisplacement(record);
    ASSERT_FALSE(result.failure);
    EXPECT_DOUBLE_EQ(result.value, 0.0025);

    // A screw lead loaded as 1e308 is shown as "1e308" and makes no usable step.
    record.dblLoadedPitch = 1e308;
    // The failure is compared as an optional with the enum value, so a success also fails this
    // check.
    EXPECT_EQ(minimumDisplacement(record).failure, MinDisplaceFailure::NotFinite);
}

TEST(NormaliseForStageType, ClearsWhatTheStageDoesNotHave)
{
    struct Case {
        std::int16_t type;
        double pitch;
        std::int16_t ratio;
        double travel;
    };
    // The rows hold the values after normalising a record that starts with pitch 4, ratio 180 and
    // travel 100: a translation stage loses its ratio, a rotary stage its pitch and travel, and a
    // goniometer its pitch; no stage, a lab jack and the unknown type 9 keep all three.
    const Case cases[] = {
        {NoStage, 4.0, 180, 100.0},
        {TranslationStage, 4.0, 0, 100.0},
        {RotaryStage, 0.0, 180, 0.0},
        {GoniometerStage, 0.0, 180, 100.0},
        {LabJack, 4.0, 180, 100.0},
        {9, 4.0, 180, 100.0},
    };
    for (const auto& c : cases) {
        AxisRecord record;
        record.intObjectType = c.type;
        record.Pitch = 4.0;
        record.dblLoadedPitch = 4.0;
        record.ChuanDongVal = 180;
        record.dblTravel = 100.0;
        normaliseForStageType(record);
        EXPECT_EQ(record.Pitch, c.pitch) << "type " << c.type;
        EXPECT_EQ(record.ChuanDongVal, c.ratio) << "type " << c.type;
        EXPECT_EQ(record.dblTravel, c.travel) << "type " << c.type;
        // The loaded lead stays 4 for every type, whatever happens to Pitch.
        EXPECT_EQ(record.dblLoadedPitch, 4.0) << "type " << c.type;
    }
}

// Sets only type, step length and zero; every other field keeps its default.
AxisRecord stage(std::int16_t type, double minDisplace, std::int32_t zero)
{
    AxisRecord record;
    record.intObjectType = type;
    record.dblMinDisplace = minDisplace;
    record.lngZeroPos = zero;
    return record;
}

TEST(PositionFromSteps, OnlyAGoniometerCountsFromTheReferenceZero)
{
    const AxisRecord goniometer = stage(GoniometerStage, 0.00125, 1000);
    // (1200 − 1000) × 0.00125 = 0.25, the same in both forms.
    EXPECT_DOUBLE_EQ(positionFromSteps(goniometer, 1200, PositionForm::AfterMove), 0.25);
    EXPECT_DOUBLE_EQ(positionFromSteps(goniometer, 1200, PositionForm::AtConnection), 0.25);

    // A zero left in memory from an earlier goniometer configuration does
    // not shift a rotary stage, at connection or after a move.
    const AxisRecord rotary = stage(RotaryStage, 0.00125, 1000);
    // 1200 × 0.00125 = 1.5: the 1000 is not subtracted.
    EXPECT_DOUBLE_EQ(positionFromSteps(rotary, 1200, PositionForm::AfterMove), 1.5);
    EXPECT_DOUBLE_EQ(positionFromSteps(rotary, 1200, PositionForm::AtConnection), 1.5);

    const AxisRecord translation = stage(TranslationStage, 0.0025, 1000);
    // −400 × 0.0025 = −1.0, again without the zero.
    EXPECT_DOUBLE_EQ(positionFromSteps(translation, -400, PositionForm::AtConnection), -1.0);

    // −1.0 is the no-stage result, not 1200 × −1.0.
    EXPECT_EQ(positionFromSteps(stage(NoStage, -1.0, 0), 1200, PositionForm::AfterMove), -1.0);
}

TEST(PositionFromSteps, FarApartCountsDoNotWrap)
{
    const AxisRecord goniometer = stage(GoniometerStage, 1.0, std::numeric_limits<std::int32_t>::max());
    // INT32_MIN − INT32_MAX is −4294967295 only when the difference is taken wider than 32 bits; a
    // 32-bit subtraction would wrap to 1.
    EXPECT_EQ(positionFromSteps(goniometer, std::numeric_limits<std::int32_t>::min(), PositionForm::AfterMove),
              -4294967295.0);
}

TEST(StepsForDisplacement, RoundsHalfToEvenAndRefusesWhatCannotBeCounted)
{
    // 1.0 / 0.0025 = 400 steps.
    EXPECT_EQ(stepsForDisplacement(1.0, 0.0025), 400);
    // 2.5 steps round to 2, 3.5 to 4 and −2.5 to −2: ties go to the even count, not away from
    // zero.
    EXPECT_EQ(stepsForDisplacement(1.25, 0.5), 2);
    EXPECT_EQ(stepsForDisplacement(1.75, 0.5), 4);
    EXPECT_EQ(stepsForDisplacement(-1.25, 0.5), -2);
    EXPECT_EQ(stepsForDisplacement(0.0, 0.0025), 0);
    // A zero step length gives no count, even for a zero displacement.
    EXPECT_EQ(stepsForDisplacement(1.0, 0.0), std::nullopt);
    EXPECT_EQ(stepsForDisplacement(0.0, 0.0), std::nullopt);
    // 10 / 1e-9 = 1e10 steps, beyond what a 32-bit count holds.
    EXPECT_EQ(stepsForDisplacement(10.0, 1e-9), std::nullopt);
    // 10 / 0.00125 = 8000 steps by the same division.
    EXPECT_EQ(referenceZeroSteps(10, 0.00125), 8000);
    EXPECT_EQ(referenceZeroSteps(10, 0.0), std::nullopt);
}

TEST(Speed, InTheUnitOfTheAxis)
{
    // The step speeds fit (code + 1) × 30.5555556: 256 times that is 7822.22 at 255 and 101 times
    // it is 3086.11 at 100; the millimetre and degree speeds are these times the step length, e.g.
    // 3086.11 × 0.0025 = 7.7152778.
    EXPECT_NEAR(speedInAxisUnit(255, StepUnit, 0.0025), 7822.2222222, 1e-6);
    EXPECT_NEAR(speedInAxisUnit(0, StepUnit, 0.0025), 30.5555556, 1e-6);
    EXPECT_NEAR(speedInAxisUnit(255, MillimetreUnit, 0.0025), 19.5555556, 1e-6);
    EXPECT_NEAR(speedInAxisUnit(100, MillimetreUnit, 0.0025), 7.7152778, 1e-6);
    EXPECT_NEAR(speedInAxisUnit(255, DegreeUnit, 0.00125), 9.7777778, 1e-6);

    AxisRecord record = stage(TranslationStage, 0.0025, 0);
    record.intRunUnit = StepUnit;
    // axisSpeed takes the unit and step length from the record; with no stage it gives −1.
    EXPECT_NEAR(axisSpeed(record, 255), 7822.2222222, 1e-6);
    record.intObjectType = NoStage;
    EXPECT_EQ(axisSpeed(record, 255), -1.0);
}

TEST(IsGoniometerWithZero, NeedsTheStageAndAZero)
{
    EXPECT_TRUE(isGoniometerWithZero(stage(GoniometerStage, 0.00125, 1000)));
    // Any nonzero zero counts, negative ones too, while a rotary stage with a zero does not.
    EXPECT_TRUE(isGoniometerWithZero(stage(GoniometerStage, 0.00125, -5)));
    EXPECT_FALSE(isGoniometerWithZero(stage(GoniometerStage, 0.00125, 0)));
    EXPECT_FALSE(isGoniometerWithZero(stage(RotaryStage, 0.00125, 1000)));
}

} // namespace
} // namespace tarnix
