// The estimate: its exact numbers, the closed form against the step-by-step
// walk on random projects, hand-counted line time, and projects whose counts
// and durations need more than 64 bits.

#include "duration.h"
#include "estimate.h"
#include "exactcount.h"
#include "runplan.h"
#include "stepwiserun.h"

#include <gtest/gtest.h>

#include <random>

using namespace orvane::dryrun;
using orvane::autorun::AutoRunProject;

namespace {

Count digitSumOneByOne(Signed base, Signed cycleShift, int cycles, Signed shift, int repetitions)
{
    Count sum = 0;
    for (int c = 0; c < cycles; ++c)
        for (int r = 1; r <= repetitions; ++r)
            sum += Count(decimalDigits(magnitudeOf(base + c * cycleShift + r * shift)));
    return sum;
}

TEST(ExactCount, DigitSumOverCyclesAndRepetitionsMatchesCountingEachPosition)
{
    std::mt19937 random(7);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int i = 0; i < 20000; ++i) {
        const Signed base = pick(-3000, 3000);
        const Signed cycleShift = pick(0, 3) == 0 ? 0 : pick(-900, 900);
        const Signed shift = pick(0, 3) == 0 ? 0 : pick(-400, 400);
        const int cycles = pick(1, 12), repetitions = pick(1, 12);
        ASSERT_EQ(digitSum(base, cycleShift, Count(cycles), shift, Count(repetitions)),
                  digitSumOneByOne(base, cycleShift, cycles, shift, repetitions))
            << int(base) << ' ' << int(cycleShift) << ' ' << cycles << ' ' << int(shift) << ' ' << repetitions;
    }
}

TEST(ExactCount, TextsAndSumsOfFractions)
{
    const Count twoTo64 = Count(1) << 64;
    EXPECT_EQ(countText(0), "0");
    EXPECT_EQ(countText(twoTo64), "18446744073709551616");
    EXPECT_EQ(countText(~Count(0)), "340282366920938463463374607431768211455");
    EXPECT_EQ(floorOfSum({{1, 2}, {1, 3}, {1, 6}}), 1u);
    EXPECT_EQ(floorOfSum({{1, 2}, {1, 3}, {1, 7}}), 0u);
    // Denominators whose common multiple is far beyond 128 bits.
    std::vector<SmallFraction> primes;
    for (std::uint64_t p : {251u, 241u, 239u, 233u, 229u, 227u, 223u, 211u, 199u, 197u, 193u, 191u, 181u, 179u, 173u,
                            167u, 163u, 157u, 151u, 149u})
        primes.push_back({p - 1, p});
    EXPECT_EQ(floorOfSum(primes), 19u); // twenty fractions just below 1
}

TEST(Duration, WholeSecondsAndClockText)
{
    struct Case {
        Count characters;
        int speed;
        Count steps;
        std::int64_t delay;
        Count seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, "0:00:00"},
        {479, 0, 0, 0, 0, "0:00:00"},     // just below half a second
        {480, 0, 0, 0, 1, "0:00:01"},     // an exact half goes up
        {0, 0, 0, 499999999, 0, "0:00:00"},
        {240, 0, 0, 250000000, 1, "0:00:01"}, // a quarter on the line, a quarter waiting
        {0, 255, 7822, 0, 1, "0:00:01"},  // 7822 steps at 7822.2 steps per second
        {0, 0, 275, 0, 9, "0:00:09"},     // 275 steps at speed 0: exactly 9 s
        {960 * 3599, 0, 0, 0, 3599, "0:59:59"},
        {960 * 3600, 0, 0, 0, 3600, "1:00:00"},
        {0, 0, 0, 1000000000LL * 360000, 360000, "100:00:00"},
    };
    for (const Case& c : cases) {
        Duration d;
        d.addCharacters(c.characters);
        d.addMotion(c.speed, c.steps);
        d.addDelay(c.delay, 1);
        EXPECT_EQ(d.roundedSeconds(), c.seconds) << c.text;
        EXPECT_EQ(clockText(d.roundedSeconds()), c.text);
    }
}

// ------------------------------------------------------------- projects

struct Project {
    AutoRunProject record;
    DeviceState device;
};

AutoRunProject emptyRecord()
{
    AutoRunProject record;
    record.strAxisFlags = QStringLiteral("000000");
    for (int i = 0; i < kAxisCount; ++i) {
        record.strUnit[std::size_t(i)] = QStringLiteral("0");
        record.strStartPos[std::size_t(i)] = QStringLiteral("0");
    }
    return record;
}

void addStep(AutoRunProject& record, int axis, const QString& displacement, int speed, const QString& delay,
             const QString& repetitions)
{
    const int n = record.stepsHeld();
    record.resizeSteps(n + 1);
    record.strSteps[0][std::size_t(n)] = QString::number(axis);
    record.strSteps[1][std::size_t(n)] = displacement;
    record.strSteps[2][std::size_t(n)] = QString::number(speed);
    record.strSteps[3][std::size_t(n)] = delay;
    record.strSteps[4][std::size_t(n)] = repetitions;
    record.strStepCount = QString::number(n + 1);
}

// One axis taking part in steps, starting where it stands, at the speed in force.
Project stepsProject(int axis, const char* cycles, int speed)
{
    Project p;
    p.record = emptyRecord();
    p.record.strAxisFlags[axis] = u'1';
    p.record.strUnit[std::size_t(axis)] = QStringLiteral("2");
    p.record.strTotalCycles = QLatin1String(cycles);
    p.device.speed = speed;
    return p;
}

Project randomProject(std::mt19937& random)
{
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Project p;
    p.record = emptyRecord();
    const double displacements[] = {0.0025, 0.00125, 0.003125, 0.0003125};
    for (int i = 0; i < kAxisCount; ++i) {
        const auto a = std::size_t(i);
        p.device.types[a] = pick(1, 4);
        p.device.minDisplace[a] = displacements[pick(0, 3)];
        p.device.steps[a] = pick(-120, 120) * (pick(0, 4) == 0 ? 1000 : 1);
        p.device.positions[a] = p.device.minDisplace[a] * p.device.steps[a];
        if (pick(0, 2) != 0) {
            p.record.strAxisFlags[i] = u'1';
            const int unit = pick(0, 2);
            p.record.strUnit[a] = QString::number(unit);
            p.record.strStartPos[a] = unit == 2 ? QString::number(pick(-150, 150)) : QString::number(pick(-40, 40) / 100.0);
        }
    }
    p.device.speed = pick(0, 1) ? 100 : 7;
    p.record.strTotalCycles = QString::number(pick(1, 4));
    const int speeds[] = {0, 7, 100, 255};
    const char* delays[] = {"0", "0", "0.25", "1e-3", "1.5", "0.1"};
    const int steps = pick(1, 6);
    for (int k = 0; k < steps; ++k) {
        const int axis = pick(0, 5);
        const QString displacement = pick(0, 1) ? QString::number(pick(-3000, 3000))
                                                : QString::number(pick(-400, 400) / 8.0); // halves and eighths
        addStep(p.record, axis, displacement, speeds[pick(0, 3)], QLatin1String(delays[pick(0, 5)]),
                QString::number(pick(1, 5)));
    }
    if (pick(0, 9) == 0) // a delay the run cannot read ends it there
        p.record.strSteps[3][std::size_t(pick(0, steps - 1))] = QStringLiteral("1e999");
    return p;
}

TEST(Estimate, ClosedFormAgreesExactlyWithTheStepByStepWalkOnRandomProjects)
{
    std::mt19937 random(2024);
    int stopped = 0;
    for (int i = 0; i < 3000; ++i) {
        const Project p = randomProject(random);
        const RunPlan plan = planRun(p.record, p.device);
        stopped += plan.stop ? 1 : 0;
        const Estimate closed = estimateRun(plan);
        StepwiseRun walk(plan);
        const Estimate& stepwise = walk.finish();
        ASSERT_EQ(closed.commands, stepwise.commands) << i;
        ASSERT_EQ(closed.speedChanges, stepwise.speedChanges) << i;
        ASSERT_EQ(closed.travelSteps, stepwise.travelSteps) << i;
        ASSERT_TRUE(closed.duration == stepwise.duration) << i << ": " << closed.duration.seconds() << " s against "
                                                          << stepwise.duration.seconds() << " s";
        ASSERT_EQ(closed, stepwise) << i;
    }
    EXPECT_GT(stopped, 100); // the stop at an unreadable delay was walked too
}

TEST(Estimate, LineTimeOfASmallProjectCountedByHand)
{
    // X in steps at 0, speed 100 in force: the move to the start (X+0 and
    // its read-back), then twice X+1500 at speed 100 with 0.5 s delays.
    Project p = stepsProject(0, "1", 100);
    addStep(p.record, 0, QStringLiteral("1500"), 100, QStringLiteral("0.5"), QStringLiteral("2"));
    const Estimate e = estimateRun(planRun(p.record, p.device));
    // "X+0" CR: 4 out, its echo paces the answer "OK" LF: 4 + 4 + 3 − 1;
    // "?X" CR and "P+0" LF: 3 + 3 + 4 − 1. Each "X+1500" CR: 7 out, the
    // motion, "OK" LF: 7 + 3 − 1; "?X" CR, "P+1500" LF then "P+3000" LF: 3 + 3 + 7 − 1.
    EXPECT_EQ(e.duration.characters(), Count(10 + 9 + 2 * (9 + 12)));
    EXPECT_EQ(e.duration.motionSteps(100), Count(3000));
    EXPECT_EQ(e.commands, Count(6));
    EXPECT_EQ(e.speedChanges, Count(0));
    EXPECT_EQ(e.travelSteps[0], Count(3000));
    // 61 / 960 + 3000 × 720 / (101 × 22000) + 1 = 2.0357 s.
    EXPECT_NEAR(e.duration.seconds(), 61.0 / 960 + 3000 * 720.0 / (101 * 22000.0) + 1.0, 1e-12);
    EXPECT_EQ(clockText(e.duration.roundedSeconds()), "0:00:02");
}

TEST(Estimate, SpeedChangesOfTheFirstAndOfLaterCycles)
{
    // Speed 50 in force; steps at 100, 200, 100: cycle 1 changes three
    // times, every later cycle, beginning at 100, twice.
    Project p = stepsProject(1, "4", 50);
    for (int speed : {100, 200, 100})
        addStep(p.record, 1, QStringLiteral("10"), speed, QStringLiteral("0"), QStringLiteral("1"));
    addStep(p.record, 3, QStringLiteral("10"), 7, QStringLiteral("9"), QStringLiteral("1")); // R takes no part
    const Estimate e = estimateRun(planRun(p.record, p.device));
    EXPECT_EQ(e.speedChanges, Count(3 + 3 * 2));
    EXPECT_EQ(e.moves, Count(1 + 4 * 3));
    EXPECT_EQ(e.commands, Count(2 * (3 + 3 * 2) + 2 * (1 + 4 * 3)));
    EXPECT_EQ(e.duration.delaySeconds(), 0.0);
}

TEST(Estimate, AnUnreadableValueEndsTheRunWhereTheEngineWouldStop)
{
    Project p = stepsProject(0, "1000", 10);
    addStep(p.record, 0, QStringLiteral("5"), 10, QStringLiteral("0"), QStringLiteral("3"));
    addStep(p.record, 2, QStringLiteral("5"), 20, QStringLiteral("1e999"), QStringLiteral("3"));
    const RunPlan plan = planRun(p.record, p.device);
    ASSERT_TRUE(plan.stop);
    EXPECT_EQ(plan.stop->where, PlanStop::Step);
    EXPECT_EQ(plan.stop->index, 2);
    const Estimate e = estimateRun(plan);
    EXPECT_EQ(e.moves, Count(1 + 3)); // the initial move and step 1 of cycle 1
}

TEST(Estimate, CountsAndDurationsBeyondSixtyFourBitsAreExact)
{
    // 100 steps of X by 0 steps at speeds 10 and 20 in turn, 2147483647
    // cycles of 2147483647 repetitions, each followed by a delay of 10^9 s
    // (the longest the run waits). Every position read back is "P+0".
    Project p = stepsProject(0, "2147483647", 10);
    for (int k = 0; k < 100; ++k)
        addStep(p.record, 0, QStringLiteral("0"), k % 2 ? 20 : 10, QStringLiteral("1e300"), QStringLiteral("2147483647"));
    const Estimate e = estimateRun(planRun(p.record, p.device));
    const Count c = 2147483647;
    EXPECT_EQ(e.moves, 1 + 100 * c * c);
    EXPECT_EQ(e.speedChanges, 99 + 100 * (c - 1));
    // Written out by an independent calculation (Python's integers).
    EXPECT_EQ(countText(e.commands), "922337203255980851200");
    // Moves "X+0": 4 + 4 + 3 − 1 = 10 characters, read-backs 3 + 3 + 4 − 1 = 9;
    // speed changes "V10"/"V20": 4 + 4 + 3 − 1 = 10 and "?V": 3 + 3 + 4 − 1 = 9.
    EXPECT_EQ(e.duration.characters(), 19 * e.moves + 19 * e.speedChanges);
    EXPECT_EQ(clockText(e.duration.roundedSeconds()), "128102389283991487816820549:12:53");
}

} // namespace
