#pragma once
// What the position plot shows, without widgets: each axis's position in its
// unit against time for the last minutes, fed by the component's
// announcements. A move's start and end are points; while an axis moves, its
// position is estimated from the speed until the read-back gives the real
// one. Moves of a project carry a mark with their cycle, step and repetition.

#include "motionsource.h"

#include "controllerlimits.h"

#include <tarnix/motionreport.h>

#include <array>
#include <deque>
#include <optional>
#include <vector>

namespace orvane::journal {

struct TracePoint {
    qint64 ms = 0; // UTC milliseconds
    double position = 0.0;

    bool operator==(const TracePoint&) const = default;
};

struct StepMark {
    qint64 ms = 0;
    int axis = 0;
    double position = 0.0;
    ProjectPlace place;
};

// A configured axis as the plot needs it.
struct TracedAxis {
    std::int16_t stageType = 0;
    double position = 0.0;
};

// What an estimate of a moving axis needs besides the report.
struct MotionPace {
    double unitPerStep = 0.0;    // dblMinDisplace
    double unitsPerSecond = 0.0; // the speed in the axis's unit
};

class PositionTrace {
public:
    static constexpr qint64 kDefaultSpanMs = 2 * 60 * 1000;

    explicit PositionTrace(qint64 spanMs = kDefaultSpanMs) : m_spanMs(spanMs) { }

    // The configured axes' positions as a connection read them.
    void positionsRead(qint64 ms, const std::array<std::optional<TracedAxis>, tarnix::kAxisCount>& axes);
    void motionStarted(const tarnix::MotionReport& report, const MotionPace& pace);
    void motionEnded(const tarnix::MotionReport& report);

    // The points of the axis read from the controller within the span before
    // `nowMs`, and the one before the span, where the line enters.
    std::vector<TracePoint> points(int axis, qint64 nowMs) const;
    // Where a moving axis is at `nowMs`, estimated from its speed; nothing
    // while it rests. A homing's path is unknown: it stays where it began.
    std::optional<TracePoint> estimate(int axis, qint64 nowMs) const;
    // The positions a moving axis goes from and to.
    std::optional<std::pair<double, double>> motionEnds(int axis) const;
    const std::deque<StepMark>& marks() const { return m_marks; }
    // The stage type of the axis (0 while the plot knows none).
    std::int16_t stageType(int axis) const { return m_axes[std::size_t(axis)].stageType; }
    bool moving() const;
    // Changes whenever a point or a mark comes or goes.
    quint64 revision() const { return m_revision; }
    qint64 spanMs() const { return m_spanMs; }

private:
    struct Motion {
        qint64 startedMs;
        double from;
        double distance; // signed, in the axis's unit; 0 when unknown (homing)
        double unitsPerSecond;
    };
    struct Axis {
        std::int16_t stageType = 0;
        std::deque<TracePoint> points;
        std::optional<Motion> motion;
    };

    void add(int axis, TracePoint point);
    void forget(qint64 beforeMs);

    qint64 m_spanMs;
    std::array<Axis, tarnix::kAxisCount> m_axes{};
    std::deque<StepMark> m_marks;
    quint64 m_revision = 0;
};

} // namespace orvane::journal
