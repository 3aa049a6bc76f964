/*
 * Keeps, per axis, a time-ordered deque of traced points, an optional motion in progress and the
 * stage type, plus the project step marks and a revision counter that changes with each update.
 * Read-backs and motion ends add points; a motion start adds its starting point, records distance
 * and speed for estimate, and marks project steps. Only motionEnded trims history, dropping points
 * and marks older than the span before the end time; points then returns the span before a given
 * time plus one point before it.
 */
#include "positiontrace.h"

#include <algorithm>
#include <cmath>

namespace orvane::journal {
namespace {
bool validAxis(int axis) { return axis >= 0 && axis < tarnix::kAxisCount; }
} // namespace

void PositionTrace::positionsRead(qint64 ms,
                                  const std::array<std::optional<TracedAxis>, tarnix::kAxisCount>& axes)
{
    for (int axis = 0; axis < tarnix::kAxisCount; ++axis) {
        Axis& traced = m_axes[std::size_t(axis)];
        const auto& read = axes[std::size_t(axis)];
        // A fresh read of all axes ends any motion being estimated; an axis missing from the read
        // loses its stage type but keeps its past points.
        traced.motion.reset();
        traced.stageType = read ? read->stageType : std::int16_t(0);
        if (read)
            add(axis, {ms, read->position});
    }
    ++m_revision;
}

void PositionTrace::motionStarted(const tarnix::MotionReport& report, const MotionPace& pace)
{
    if (!validAxis(report.axis))
        return;
    Axis& traced = m_axes[std::size_t(report.axis)];
    traced.stageType = report.stageType;
    // A move travels the requested steps times the unit per step, e.g. 400 steps at 0.0025 give
    // 1.0 unit; any other kind gets 0, so its estimate stays where it began.
    const double distance = report.kind == tarnix::MotionKind::Move ? report.requested * pace.unitPerStep : 0.0;
    // The speed is stored without sign; the direction comes from the sign of the distance.
    traced.motion = Motion{report.startedMs, report.positionBefore, distance, std::abs(pace.unitsPerSecond)};
    add(report.axis, {report.startedMs, report.positionBefore});
    // The steps of a project are marked; its moves to the initial positions are none.
    if (const auto place = projectPlace(report.source); place && place->cycle > 0)
        m_marks.push_back({report.startedMs, report.axis, report.positionBefore, *place});
    ++m_revision;
}

void PositionTrace::motionEnded(const tarnix::MotionReport& report)
{
    // A refused report adds no point and leaves any running estimate of the axis in place.
    if (!validAxis(report.axis) || report.outcome == tarnix::MotionOutcome::Refused)
        return;
    Axis& traced = m_axes[std::size_t(report.axis)];
    traced.motion.reset();
    add(report.axis, {report.endedMs, report.positionAfter});
    // Trimming happens only here, measured back from this report's end time.
    forget(report.endedMs - m_spanMs);
    ++m_revision;
}

void PositionTrace::add(int axis, TracePoint point)
{
    std::deque<TracePoint>& points = m_axes[std::size_t(axis)].points;
    // A clock set back must not fold the line over itself.
    if (!points.empty() && point.ms < points.back().ms)
        point.ms = points.back().ms;
    points.push_back(point);
}

void PositionTrace::forget(qint64 beforeMs)
{
    for (Axis& traced : m_axes) {
        // Keep the last point before the span: the line enters from the left.
        while (traced.points.size() > 1 && traced.points[1].ms < beforeMs)
            traced.points.pop_front();
    }
    while (!m_marks.empty() && m_marks.front().ms < beforeMs)
        m_marks.pop_front();
}

std::vector<TracePoint> PositionTrace::points(int axis, qint64 nowMs) const
{
    if (!validAxis(axis))
        return {};
    const Axis& traced = m_axes[std::size_t(axis)];
    if (traced.points.empty())
        return {};
    const qint64 from = nowMs - m_spanMs;
    // The binary search holds because add keeps each axis's times non-decreasing.
    auto first = std::lower_bound(traced.points.begin(), traced.points.end(), from,
                                  [](const TracePoint& point, qint64 ms) { return point.ms < ms; });
    // Stepping back one point keeps the point just before the span, where the line enters.
    if (first != traced.points.begin())
        --first;
    return std::vector<TracePoint>(first, traced.points.end());
}

std::optional<TracePoint> PositionTrace::estimate(int axis, qint64 nowMs) const
{
    if (!validAxis(axis) || !m_axes[std::size_t(axis)].motion)
        return std::nullopt;
    const Motion& motion = *m_axes[std::size_t(axis)].motion;
    // A time before the start is clamped to the start, so the estimate never runs backwards.
    const qint64 at = std::max(nowMs, motion.startedMs);
    const double travelled = motion.unitsPerSecond * double(at - motion.startedMs) / 1000.0;
    // From 10 with distance -2 at 4 units/s, 300 ms give 1.2 travelled and position 8.8; after 500
    // ms the travel is capped at 2, giving 8.0. A distance of 0 leaves the position at its start.
    return TracePoint{at, motion.from + std::copysign(std::min(std::abs(motion.distance), travelled), motion.distance)};
}

std::optional<std::pair<double, double>> PositionTrace::motionEnds(int axis) const
{
    if (!validAxis(axis) || !m_axes[std::size_t(axis)].motion)
        return std::nullopt;
    const Motion& motion = *m_axes[std::size_t(axis)].motion;
    return std::pair{motion.from, motion.from + motion.distance};
}

bool PositionTrace::moving() const
{
    return std::any_of(m_axes.begin(), m_axes.end(), [](const Axis& traced) { return traced.motion.has_value(); });
}

} // namespace orvane::journal
