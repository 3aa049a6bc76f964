// The travel rules of the manual pages, one table per rule: how far a jog
// goes, which increments and targets the travel limits refuse, and the soft
// limits of every move.

#include "logic/controller/backlash.h"
#include "logic/controller/manualrules.h"
#include "logic/controller/softlimits.h"

#include <gtest/gtest.h>

namespace tarnix {
namespace {

// Translation stage of 100 mm at 0.0025 mm per step (N = 40000).
AxisRecord translationStage(std::int16_t unit, std::int32_t step)
{
    // N = dblTravel / dblMinDisplace = 100 / 0.0025 = 40000; dblPos is kept consistent with
    // lngStep, so 5000 steps stand at 12.5 mm.
    AxisRecord r;
    r.intObjectType = TranslationStage;
    r.intRunUnit = unit;
    r.dblTravel = 100;
    r.dblMinDisplace = 0.0025;
    r.lngStep = step;
    r.dblPos = step * 0.0025;
    return r;
}

// Lab jack of 50 mm at 1/9600 mm per step (N = 480000).
AxisRecord labJack(std::int16_t unit, std::int32_t step)
{
    // Starts from a translation stage and overrides the type, travel and step size: 50 × 9600 =
    // 480000 steps, and 9600 steps stand at 1 mm.
    AxisRecord r = translationStage(unit, step);
    r.intObjectType = LabJack;
    r.dblTravel = 50;
    r.dblMinDisplace = 1.0 / 9600;
    r.dblPos = step / 9600.0;
    return r;
}

// Goniometer stage at 0.00125 degrees per step, 25 degrees of travel
// (N = 20000); with a reference zero Z, 10 degrees below it and 15 above
// (L = 8000, H = 12000).
AxisRecord goniometer(std::int16_t unit, std::int32_t zero, std::int32_t step)
{
    // lngLowTravel and lngHighTravel are in degrees, and dblPos counts from the zero: step 10800
    // with Z = 10000 is 800 × 0.00125 = 1 degree.
    AxisRecord r;
    r.intObjectType = GoniometerStage;
    r.intRunUnit = unit;
    r.dblTravel = 25;
    r.lngZeroPos = zero;
    r.lngLowTravel = 10;
    r.lngHighTravel = 15;
    r.dblMinDisplace = 0.00125;
    r.lngStep = step;
    r.dblPos = (step - zero) * 0.00125;
    return r;
}

// No travel is set, so no travel limit applies; lngStep is fixed at 5000 and dblPos keeps its
// default.
AxisRecord rotaryStage(std::int16_t unit)
{
    AxisRecord r;
    r.intObjectType = RotaryStage;
    r.intRunUnit = unit;
    r.dblMinDisplace = 0.00125;
    r.lngStep = 5000;
    return r;
}

constexpr auto Down = JogDirection::Down;
constexpr auto Up = JogDirection::Up;

// steps() and displacement() build the two kinds of move; nothing, the default JogMove, is
// expected wherever no move is sent.
JogMove steps(std::int32_t n) { return {JogMove::Steps, n, 0.0}; }
JogMove displacement(double d) { return {JogMove::Displacement, 0, d}; }
const JogMove nothing{};

TEST(JogMove, RunsToTheEndOfTheTravelOrOpenEnded)
{
    struct Case {
        const char* name;
        AxisRecord record;
        JogDirection direction;
        JogMove expected;
    };
    AxisRecord noMinDisplace = translationStage(StepUnit, 100);
    noMinDisplace.dblMinDisplace = 0; // N is infinite: no step count to send
    // A default record with only a unit set, standing for no stage.
    AxisRecord none;
    none.intRunUnit = MillimetreUnit;
    // Worked ends: a translation stage at 5000 steps is at 12.5 mm, so up goes 87.5 to 100 and
    // down 12.5 to 0. A goniometer with Z = 10000 ends at Z + H = 22000 and Z - L = 2000, so from
    // 10000 the jogs are +12000 and -8000, and from step 10800 (1 degree) they are +14 and -11
    // degrees. Beyond N a translation stage jogs back, while below Z - L a goniometer does not.
    // Rotary stage and no stage jog open-ended by 100000 steps in either unit.
    const Case cases[] = {
        {"translation, steps, 10 short of N", translationStage(StepUnit, 39990), Up, steps(10)},
        {"translation, steps, at N", translationStage(StepUnit, 40000), Up, nothing},
        {"translation, steps, beyond N comes back", translationStage(StepUnit, 40005), Up, steps(-5)},
        {"translation, steps, down", translationStage(StepUnit, 1500), Down, steps(-1500)},
        {"translation, steps, at 0", translationStage(StepUnit, 0), Down, nothing},
        {"translation, mm, up", translationStage(MillimetreUnit, 5000), Up, displacement(87.5)},
        {"translation, mm, down", translationStage(MillimetreUnit, 5000), Down, displacement(-12.5)},
        {"translation, mm, at 0", translationStage(MillimetreUnit, 0), Down, nothing},
        {"lab jack, steps, up", labJack(StepUnit, 1000), Up, steps(479000)},
        {"goniometer with zero, steps, up", goniometer(StepUnit, 10000, 10000), Up, steps(12000)},
        {"goniometer with zero, steps, at H + Z", goniometer(StepUnit, 10000, 22000), Up, nothing},
        {"goniometer with zero, steps, down", goniometer(StepUnit, 10000, 10000), Down, steps(-8000)},
        {"goniometer with zero, steps, at Z - L", goniometer(StepUnit, 10000, 2000), Down, nothing},
        {"goniometer with zero, steps, below Z - L", goniometer(StepUnit, 10000, 1500), Down, nothing},
        {"goniometer with zero, degrees, up", goniometer(DegreeUnit, 10000, 10800), Up, displacement(14)},
        {"goniometer with zero, degrees, down", goniometer(DegreeUnit, 10000, 10800), Down, displacement(-11)},
        {"goniometer without zero, steps, up", goniometer(StepUnit, 0, 0), Up, steps(20000)},
        {"goniometer without zero, degrees, down", goniometer(DegreeUnit, 0, 800), Down, displacement(-1)},
        {"rotary, steps, up", rotaryStage(StepUnit), Up, steps(100000)},
        {"rotary, degrees, down", rotaryStage(DegreeUnit), Down, steps(-100000)},
        {"no stage", none, Up, steps(100000)},
        {"no displacement per step", noMinDisplace, Up, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kind, step count and displacement are compared apart, so a failure names the field that
        // differs.
        const JogMove move = jogMove(c.record, c.direction);
        EXPECT_EQ(move.kind, c.expected.kind);
        EXPECT_EQ(move.steps, c.expected.steps);
        EXPECT_DOUBLE_EQ(move.displacement, c.expected.displacement);
    }
}

// One row of a limit table: value is an increment for incrementRefusal and an absolute target for
// targetRefusal.
struct LimitCase {
    const char* name;
    AxisRecord record;
    JogDirection direction; // unused for targets
    double value;
    // Empty when the move is accepted, otherwise the message that refuses it.
    std::optional<MessageId> refusal;
};

TEST(IncrementRefusal, HoldsEveryStageWithLimitsInsideItsTravel)
{
    using enum MessageId;
    // Starting points: step 21200 with Z = 10000 is 14 degrees, so +1 reaches 15, +2 passes it,
    // and 24 down reaches -10. A translation stage at 39600 is at 99 mm and one at 20000 is at 50
    // mm, so an increment of -60 lands at 110 going down and at -10 going up. A lab jack at 9600
    // is at 1 mm. Without a zero, 101 down from step 100 would reach -1.
    const LimitCase cases[] = {
        // Goniometer with reference zero in degrees, at 14 degrees.
        {"gonio zero deg, up 1", goniometer(DegreeUnit, 10000, 21200), Up, 1, std::nullopt},
        {"gonio zero deg, up 2", goniometer(DegreeUnit, 10000, 21200), Up, 2, BeyondTravel},
        {"gonio zero deg, down to -10", goniometer(DegreeUnit, 10000, 21200), Down, 24, std::nullopt},
        {"gonio zero deg, down past -10", goniometer(DegreeUnit, 10000, 21200), Down, 24.5, BelowZero},
        // Goniometer with reference zero in steps: |L - Z| = 2000 is refused itself, Z + H = 22000 is not.
        {"gonio zero steps, down to 2000", goniometer(StepUnit, 10000, 10000), Down, 8000, BelowNegativeTravel},
        {"gonio zero steps, down to 2001", goniometer(StepUnit, 10000, 10000), Down, 7999, std::nullopt},
        {"gonio zero steps, up to 22000", goniometer(StepUnit, 10000, 10000), Up, 12000, std::nullopt},
        {"gonio zero steps, up past", goniometer(StepUnit, 10000, 10000), Up, 12001, BeyondTravel},
        // Goniometer without reference zero: 0 to N, 0 to 25 degrees.
        {"gonio steps, down past 0", goniometer(StepUnit, 0, 100), Down, 101, BelowZero},
        {"gonio steps, up to N", goniometer(StepUnit, 0, 100), Up, 19900, std::nullopt},
        {"gonio steps, up past N", goniometer(StepUnit, 0, 100), Up, 19901, BeyondTravel},
        {"gonio deg, up past 25", goniometer(DegreeUnit, 0, 19200), Up, 1.5, BeyondTravel},
        // Translation stage and lab jack in millimetres.
        {"translation mm, up to 100", translationStage(MillimetreUnit, 39600), Up, 1, std::nullopt},
        {"translation mm, up past 100", translationStage(MillimetreUnit, 39600), Up, 1.5, BeyondTravel},
        {"translation mm, down to 0", translationStage(MillimetreUnit, 39600), Down, 99, std::nullopt},
        {"translation mm, down past 0", translationStage(MillimetreUnit, 39600), Down, 99.5, BelowZero},
        {"lab jack mm, up past 50", labJack(MillimetreUnit, 9600), Up, 49.5, BeyondTravel},
        // In steps they are held to 0 to N as well.
        {"translation steps, up to N", translationStage(StepUnit, 39990), Up, 10, std::nullopt},
        {"translation steps, up past N", translationStage(StepUnit, 39990), Up, 11, BeyondTravel},
        {"translation steps, down to 0", translationStage(StepUnit, 39990), Down, 39990, std::nullopt},
        {"translation steps, down past 0", translationStage(StepUnit, 39990), Down, 39991, BelowZero},
        {"lab jack steps, up past N", labJack(StepUnit, 480000), Up, 1, BeyondTravel},
        {"lab jack steps, down past 0", labJack(StepUnit, 0), Down, 1, BelowZero},
        // A negative value turns the button's direction round, limits included.
        {"negative down goes up", translationStage(MillimetreUnit, 20000), Down, -60, BeyondTravel},
        {"negative up goes down", translationStage(MillimetreUnit, 20000), Up, -60, BelowZero},
        {"huge", translationStage(MillimetreUnit, 20000), Up, 1e300, BeyondTravel},
        // No limits.
        {"rotary", rotaryStage(DegreeUnit), Down, 1e9, std::nullopt},
        {"no stage", AxisRecord{}, Up, 1e9, std::nullopt},
    };
    // Each row runs under its own scoped trace, so a failure names the row.
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(incrementRefusal(c.record, c.direction, c.value), c.refusal);
    }
}

TEST(TargetRefusal, HoldsTargetsInsideTheTravel)
{
    using enum MessageId;
    // Zero and low/high travel on a translation stage take no part: targets are held to 0 to 100
    // mm, and 101 gets BeyondTravel.
    AxisRecord leftoverZero = translationStage(MillimetreUnit, 0);
    leftoverZero.lngZeroPos = 5000; // kept in memory from an earlier goniometer configuration
    leftoverZero.lngLowTravel = 10;
    leftoverZero.lngHighTravel = 15;
    // With a zero in degrees the bounds are -10 and 15, each accepted. In steps 2000 = Z - L is
    // refused while 22000 = Z + H is not, and past it the refusal is BeyondTravel rather than
    // BeyondPositiveTravel. Without a zero the range is 0 to 25 degrees; a translation stage in
    // steps has 0 to N = 40000.
    const LimitCase cases[] = {
        {"gonio zero deg, -10", goniometer(DegreeUnit, 10000, 0), Up, -10, std::nullopt},
        {"gonio zero deg, -10.5", goniometer(DegreeUnit, 10000, 0), Up, -10.5, BelowNegativeTravel},
        {"gonio zero deg, 15", goniometer(DegreeUnit, 10000, 0), Up, 15, std::nullopt},
        {"gonio zero deg, 15.5", goniometer(DegreeUnit, 10000, 0), Up, 15.5, BeyondPositiveTravel},
        {"gonio zero steps, 2000", goniometer(StepUnit, 10000, 0), Up, 2000, BelowNegativeTravel},
        {"gonio zero steps, 2001", goniometer(StepUnit, 10000, 0), Up, 2001, std::nullopt},
        {"gonio zero steps, 22000", goniometer(StepUnit, 10000, 0), Up, 22000, std::nullopt},
        {"gonio zero steps, 22001", goniometer(StepUnit, 10000, 0), Up, 22001, BeyondTravel},
        {"gonio deg, 25", goniometer(DegreeUnit, 0, 0), Up, 25, std::nullopt},
        {"gonio deg, 25.1", goniometer(DegreeUnit, 0, 0), Up, 25.1, BeyondTravel},
        {"gonio deg, -0.1", goniometer(DegreeUnit, 0, 0), Up, -0.1, BelowZero},
        {"translation steps, N", translationStage(StepUnit, 0), Up, 40000, std::nullopt},
        {"translation steps, N + 1", translationStage(StepUnit, 0), Up, 40001, BeyondTravel},
        {"translation mm, 100.5", translationStage(MillimetreUnit, 0), Up, 100.5, BeyondTravel},
        {"translation mm, below 0", translationStage(MillimetreUnit, 0), Up, -1, BelowZero},
        {"lab jack steps, N + 1", labJack(StepUnit, 0), Up, 480001, BeyondTravel},
        {"leftover zero, within travel", leftoverZero, Up, 50, std::nullopt},
        {"leftover zero, past travel", leftoverZero, Up, 101, BeyondTravel},
        {"rotary", rotaryStage(DegreeUnit), Up, -1e9, std::nullopt},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(targetRefusal(c.record, c.value), c.refusal);
    }
}

TEST(TargetRefusal, OnlyAGoniometerInDegreesTakesNegativeTargets)
{
    // True for a goniometer in degrees with or without a zero; false for a goniometer in steps, a
    // translation stage and a rotary stage.
    EXPECT_TRUE(acceptsNegativeTarget(goniometer(DegreeUnit, 10000, 0)));
    EXPECT_TRUE(acceptsNegativeTarget(goniometer(DegreeUnit, 0, 0)));
    EXPECT_FALSE(acceptsNegativeTarget(goniometer(StepUnit, 10000, 0)));
    EXPECT_FALSE(acceptsNegativeTarget(translationStage(MillimetreUnit, 0)));
    EXPECT_FALSE(acceptsNegativeTarget(rotaryStage(DegreeUnit)));
}

// The range soft limits must lie in is the one a target is held to.
TEST(TravelRange, IsTheTargetBoxRange)
{
    // An empty range means the axis has no travel range, as for a rotary stage.
    struct Case {
        const char* name;
        AxisRecord record;
        std::optional<std::pair<double, double>> range;
    };
    const std::vector<Case> cases{
        {"translation mm", translationStage(MillimetreUnit, 0), std::pair(0.0, 100.0)},
        {"translation steps", translationStage(StepUnit, 0), std::pair(0.0, 40000.0)},
        {"lab jack mm", labJack(MillimetreUnit, 0), std::pair(0.0, 50.0)},
        {"gonio deg with zero", goniometer(DegreeUnit, 10000, 0), std::pair(-10.0, 15.0)},
        {"gonio deg without zero", goniometer(DegreeUnit, 0, 0), std::pair(0.0, 25.0)},
        {"rotary", rotaryStage(DegreeUnit), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TravelRange> got = travelRange(c.record);
        ASSERT_EQ(got.has_value(), c.range.has_value());
        if (got) {
            EXPECT_EQ(got->low, c.range->first);
            EXPECT_EQ(got->high, c.range->second);
            // Both ends of the range must also be accepted as targets.
            EXPECT_EQ(targetRefusal(c.record, got->low), std::nullopt);
            EXPECT_EQ(targetRefusal(c.record, got->high), std::nullopt);
        }
    }
}

// ---- Soft limits ----

AxisMotion limits(std::optional<double> low, std::optional<double> high) { return {0.0, Approach::FromBelow, low, high}; }

TEST(SoftLimitRule, RefusesEndsBeyondALimitButLetsAnAxisOutsideComeBack)
{
    struct Case {
        const char* name;
        double from;
        double end;
        std::optional<SoftLimitRefusal> refusal;
    };
    // Soft limits of 10 and 20 mm on a translation stage in millimetres, whose half step is
    // 0.00125 mm.
    const AxisMotion motion = limits(10.0, 20.0);
    // 20.00125 lies within half a step of 20 and passes, while 20.01 is refused. An axis already
    // outside may move anywhere that goes no further out and does not pass the opposite limit, so
    // 30 to 12 passes but 30 to 5 is refused at the low limit. Each refusal holds whether the
    // limit is the high one, the limit itself and the refused end.
    const std::vector<Case> cases{
        {"inside to inside", 15, 19, std::nullopt},
        {"to the high limit", 15, 20, std::nullopt},
        {"within half a step past it", 15, 20.00125, std::nullopt},
        {"past the high limit", 15, 20.01, SoftLimitRefusal{true, 20, 20.01}},
        {"past the low limit", 15, 9, SoftLimitRefusal{false, 10, 9}},
        {"above, coming back above", 30, 25, std::nullopt},
        {"above, coming back inside", 30, 12, std::nullopt},
        {"above, going further", 30, 31, SoftLimitRefusal{true, 20, 31}},
        {"above, passing the low limit", 30, 5, SoftLimitRefusal{false, 10, 5}},
        {"below, coming back", 2, 8, std::nullopt},
        {"below, going further", 2, 1, SoftLimitRefusal{false, 10, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(softLimitRefusal(translationStage(MillimetreUnit, 0), motion, c.from, c.end), c.refusal);
    }
    // An AxisMotion with no limits refuses nothing, even a move to 1e9.
    EXPECT_EQ(softLimitRefusal(translationStage(MillimetreUnit, 0), AxisMotion{}, 0, 1e9), std::nullopt);
    // An axis in steps has no half-step slack.
    EXPECT_TRUE(softLimitRefusal(translationStage(StepUnit, 0), limits(0.0, 100.0), 50, 100.5));
}

TEST(SoftLimitRule, MessageNamesAxisLimitAndValueInBothLanguages)
{
    // The arguments are the axis index, the refusal and whether the English text is wanted; index
    // 0 names the X axis and 3 the R axis, and numbers are written without trailing zeros.
    EXPECT_EQ(softLimitText(0, {true, 20, 25}, true),
        QStringLiteral("X-Axis: the move to 25 is refused: it lies beyond the high soft limit (20)."));
    EXPECT_EQ(softLimitText(0, {true, 20, 25}, false), QStringLiteral("X轴：拒绝移动到 25：超出软上限（20）。"));
    EXPECT_EQ(softLimitText(3, {false, -2.5, -3}, true),
        QStringLiteral("R-Axis: the move to -3 is refused: it lies below the low soft limit (-2.5)."));
    EXPECT_EQ(softLimitText(3, {false, -2.5, -3}, false), QStringLiteral("R轴：拒绝移动到 -3：低于软下限（-2.5）。"));
}

TEST(SoftLimitRule, AJogStopsAtTheLimitOfItsDirection)
{
    // 6000 steps at 0.0025 mm stand at 15 mm, so the full jog up of 85 mm is cut to the 5 mm left
    // to the high limit, and the full jog down of 15 mm to the 5 mm left to the low limit.
    const AxisRecord at15 = translationStage(MillimetreUnit, 6000);
    const AxisMotion motion = limits(10.0, 20.0);
    EXPECT_EQ(jogWithinSoftLimits(at15, motion, JogDirection::Up, {JogMove::Displacement, 0, 85.0}),
        (JogMove{JogMove::Displacement, 0, 5.0}));
    EXPECT_EQ(jogWithinSoftLimits(at15, motion, JogDirection::Down, {JogMove::Displacement, 0, -15.0}),
        (JogMove{JogMove::Displacement, 0, -5.0}));
    // The travel's end nearer than the limit, or no limit that way: unchanged.
    EXPECT_EQ(
        jogWithinSoftLimits(at15, limits(std::nullopt, 20.0), JogDirection::Down, {JogMove::Displacement, 0, -15.0}),
        (JogMove{JogMove::Displacement, 0, -15.0}));
    // At or beyond the limit: no jog that way.
    EXPECT_EQ(jogWithinSoftLimits(
                  translationStage(MillimetreUnit, 8000), motion, JogDirection::Up, {JogMove::Displacement, 0, 80.0}),
        JogMove{});
    // An open-ended jog in steps stops at the last whole step inside.
    const AxisRecord rotary = rotaryStage(DegreeUnit);
    // From 0 degrees with steps of 0.00125, the limit 1.0001 lies 800.08 steps away, so the
    // open-ended jog is cut to 800 whole steps; the low limit of -1 lies exactly 800 steps down.
    EXPECT_EQ(jogWithinSoftLimits(rotary, limits(-1.0, 1.0001), JogDirection::Up, {JogMove::Steps, 100000, 0.0}),
        (JogMove{JogMove::Steps, 800, 0.0}));
    EXPECT_EQ(jogWithinSoftLimits(rotary, limits(-1.0, 1.0), JogDirection::Down, {JogMove::Steps, -100000, 0.0}),
        (JogMove{JogMove::Steps, -800, 0.0}));
}

// ---- Backlash ----

TEST(BacklashLegs, OnlyAMoveTowardsTheOtherSideGoesPastAndBack)
{
    const AxisRecord mm = translationStage(MillimetreUnit, 0);
    const AxisMotion below{0.1, Approach::FromBelow, std::nullopt, std::nullopt};
    const AxisMotion above{0.1, Approach::FromAbove, std::nullopt, std::nullopt};
    // A backlash amount of 0.1 mm is 0.1 / 0.0025 = 40 steps. With FromBelow, a move down of 100
    // steps goes 40 further, to -140, and then returns 40, so the axis arrives from below; a move
    // up already arrives from below and goes straight. FromAbove mirrors this, a zero move has no
    // second leg, and AxisMotion{} has no backlash.
    EXPECT_EQ(backlashLegs(mm, below, -100), (MoveLegs{-140, 40}));
    EXPECT_EQ(backlashLegs(mm, below, 100), (MoveLegs{100, 0}));
    EXPECT_EQ(backlashLegs(mm, above, 100), (MoveLegs{140, -40}));
    EXPECT_EQ(backlashLegs(mm, above, 0), (MoveLegs{0, 0}));
    EXPECT_EQ(backlashLegs(mm, AxisMotion{}, -100), (MoveLegs{-100, 0}));
    // In steps the amount is a step count; an overshoot beyond 32 bits is no overshoot.
    EXPECT_EQ(backlashLegs(translationStage(StepUnit, 0), AxisMotion{25, Approach::FromBelow, {}, {}}, -5),
              (MoveLegs{-30, 25}));
    // Going 40 steps past INT32_MIN would leave the 32-bit range, so the move stays a single leg.
    EXPECT_EQ(backlashLegs(mm, below, std::numeric_limits<std::int32_t>::min()),
              (MoveLegs{std::numeric_limits<std::int32_t>::min(), 0}));
}

} // namespace
} // namespace tarnix
