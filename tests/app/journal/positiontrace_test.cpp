// The plot's data: a move's start and end, the estimate while it runs, the
// marks of a project's moves, the span of the last minutes.

#include "journaltesting.h"

#include "journal/logic/positiontrace.h"

#include <gtest/gtest.h>

namespace orvane::journal::testing {
namespace {

constexpr qint64 kStart = 1'000'000;

tarnix::MotionReport started(int axis, std::int32_t steps, double from, const QString& source = "manual")
{
    tarnix::MotionReport report;
    report.startedMs = kStart;
    report.axis = std::int16_t(axis);
    report.stageType = 1;
    report.requested = steps;
    report.positionBefore = from;
    report.source = source;
    return report;
}

TEST(PositionTrace, AMoveIsEstimatedFromItsSpeedUntilItsEndIsRead)
{
    PositionTrace trace;
    // 4000 steps of 0.0025 mm at 2 mm/s: 10 mm in 5 s.
    trace.motionStarted(started(0, 4000, 1.0), {0.0025, 2.0});
    EXPECT_TRUE(trace.moving());
    EXPECT_EQ(trace.points(0, kStart + 1000), (std::vector<TracePoint>{{kStart, 1.0}}));
    EXPECT_EQ(trace.motionEnds(0), std::pair(1.0, 11.0));
    const struct {
        qint64 after;
        double position;
    } estimates[] = {{0, 1.0}, {1000, 3.0}, {2500, 6.0}, {9000, 11.0}};
    for (const auto& estimate : estimates) {
        const auto point = trace.estimate(0, kStart + estimate.after);
        ASSERT_TRUE(point.has_value());
        EXPECT_EQ(point->ms, kStart + estimate.after);
        EXPECT_DOUBLE_EQ(point->position, estimate.position) << estimate.after;
    }
    tarnix::MotionReport ended = started(0, 4000, 1.0);
    ended.endedMs = kStart + 3000; // stopped early
    ended.positionAfter = 7.5;
    const quint64 before = trace.revision();
    trace.motionEnded(ended);
    EXPECT_FALSE(trace.moving());
    EXPECT_FALSE(trace.estimate(0, kStart + 4000).has_value());
    EXPECT_NE(trace.revision(), before);
    EXPECT_EQ(trace.points(0, kStart + 4000), (std::vector<TracePoint>{{kStart, 1.0}, {kStart + 3000, 7.5}}));
}

TEST(PositionTrace, ProjectMovesAreMarkedAndOldPointsLeaveTheSpan)
{
    PositionTrace trace(60'000);
    std::array<std::optional<TracedAxis>, tarnix::kAxisCount> read{};
    read[2] = TracedAxis{3, 0.5};
    trace.positionsRead(kStart - 100'000, read);
    EXPECT_EQ(trace.stageType(2), 3);
    EXPECT_EQ(trace.stageType(0), 0);
    trace.motionStarted(started(2, 0, 0.5, "project P initial position"), {0.00125, 1.0}); // no step: no mark
    tarnix::MotionReport move = started(2, -400, 0.5, "project P cycle 2 step 5 repetition 1");
    move.stageType = 3;
    trace.motionStarted(move, {0.00125, 1.0});
    move.endedMs = kStart + 500;
    move.positionAfter = 0.0;
    trace.motionEnded(move);
    ASSERT_EQ(trace.marks().size(), 1u);
    EXPECT_EQ(trace.marks().front().place.step, 5);
    EXPECT_EQ(trace.marks().front().axis, 2);
    // The reading of 100 s before is out of the minute, but the line still
    // enters from the left through it.
    const auto points = trace.points(2, kStart + 1000);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points.front().ms, kStart - 100'000);

    // A refused request moved nothing.
    tarnix::MotionReport refused = started(2, 10, 0.0);
    refused.outcome = tarnix::MotionOutcome::Refused;
    const quint64 revision = trace.revision();
    trace.motionEnded(refused);
    EXPECT_EQ(trace.revision(), revision);
}

} // namespace
} // namespace orvane::journal::testing
