#include "motionjournal.h"

namespace orvane::journal {

MotionJournal::MotionJournal(JournalDevice& device, const Places& places, QObject* parent)
    : QObject(parent)
    , m_device(device)
    , m_writer(places.logFolder, places.logSizeBound)
    , m_model(places.recentEntries)
    , m_trust(places.trustFile)
{
}

void MotionJournal::motionStarted(const tarnix::MotionReport& report)
{
    const int axis = report.axis;
    m_trace.motionStarted(report, {m_device.unitPerStep(axis), m_device.unitsPerSecond(axis)});
    emit traceChanged();
}

void MotionJournal::motionEnded(const tarnix::MotionReport& report)
{
    m_logWritten = m_writer.append(report);
    if (m_loaded)
        m_model.add(report);
    if (report.positionRead) {
        const bool homed = report.kind == tarnix::MotionKind::Homing && report.outcome == tarnix::MotionOutcome::Done;
        m_trust.confirmed(report.port, report.axis, report.stepsAfter, m_device.referenceZero(report.axis), homed);
    }
    if (report.outcome != tarnix::MotionOutcome::Refused) {
        m_trace.motionEnded(report);
        emit traceChanged();
    }
}

QList<int> MotionJournal::positionsRead(qint64 nowMs)
{
    ConnectionCounts counts;
    std::array<std::optional<TracedAxis>, tarnix::kAxisCount> traced;
    for (int axis = 0; axis < tarnix::kAxisCount; ++axis) {
        const std::int16_t type = m_device.stageType(axis);
        if (type < 1 || type > 4)
            continue;
        counts[std::size_t(axis)] = AxisCount{m_device.steps(axis), m_device.referenceZero(axis)};
        traced[std::size_t(axis)] = TracedAxis{type, m_device.position(axis)};
    }
    m_trace.positionsRead(nowMs, traced);
    emit traceChanged();
    const QList<int> distrusted = m_trust.connected(m_device.port(), counts);
    emit positionsCompared(distrusted);
    return distrusted;
}

void MotionJournal::loadRecentEntries()
{
    m_model.setEntries(readRecentMotions(m_writer.folder(), m_model.capacity()));
    m_loaded = true;
}

} // namespace orvane::journal
