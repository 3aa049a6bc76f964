/*
 * Routes the component's motion announcements to the log writer, the log model, the position trace
 * and the position trust. motionStarted gives the trace the axis's step size and speed, read from
 * the device. motionEnded writes the entry, then either adds it to the model or holds it while the
 * files are read. It updates trust when the position was read, and ends the trace unless the
 * motion was refused. loadRecentEntries reads the listed files on a worker thread into m_read.
 * When that thread finishes, entriesRead appends the held entries and hands everything to the
 * model.
 */
#include "motionjournal.h"

#include "journallog.h"

#include <QThread>
#include <utility>

namespace orvane::journal {

MotionJournal::MotionJournal(JournalDevice& device, const Places& places, QObject* parent)
    : QObject(parent)
    , m_device(device)
    , m_writer(places.logFolder, places.logSizeBound, places.logPartBound)
    , m_model(places.recentEntries)
    , m_trust(places.trustFile)
    , m_reader(places.reader)
{
    if (!m_reader)
        m_reader = [](const std::vector<MotionLogExtent>& files, int count) { return readRecentMotions(files, count); };
}

MotionJournal::~MotionJournal()
{
    // The worker lambda captures this and writes m_read, so the journal must not go away before
    // the thread ends.
    if (m_reading)
        m_reading->wait();
}

void MotionJournal::motionStarted(const tarnix::MotionReport& report)
{
    const int axis = report.axis;
    m_trace.motionStarted(report, {m_device.unitPerStep(axis), m_device.unitsPerSecond(axis)});
    emit traceChanged();
}

void MotionJournal::motionEnded(const tarnix::MotionReport& report)
{
    const tarnix::FileWrite written = m_writer.append(report);
    if (!written)
        qCWarning(lcJournal) << "cannot write the motion log in" << m_writer.folder() << ":" << written.failure;
    // Said when it fails, and once more when it works again.
    if (!written || !m_logWritten)
        emit logWriteReported(m_writer.folder(), written.failure);
    // Keeps this outcome for the next call: after failures, the first success emits
    // logWriteReported once, and further successes emit nothing.
    m_logWritten = written;
    // Before loading, the model is not fed. During the read, an entry waits in
    // m_endedWhileReading, because the listed extents were sized before it was written and so
    // cannot contain it.
    if (m_loaded)
        m_model.add(report);
    else if (m_reading)
        m_endedWhileReading.push_back(report);
    // Trust changes only when the position was actually read, and only a Homing that ended Done
    // counts as homed.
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
        // Only stage types 1 to 4 are counted and traced; other axes are left unset in both
        // arrays.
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
    // A call while reading, or after loading, does nothing.
    if (m_loaded || m_reading)
        return;
    // The files as they are now: what is written from here on comes to the
    // model from motionEnded.
    m_reading.reset(QThread::create(
        [this, files = motionLogExtents(m_writer.folder()), count = m_model.capacity()] { m_read = m_reader(files, count); }));
    // finished is emitted from the worker thread, so with the automatic connection entriesRead
    // runs queued on the journal's own thread.
    connect(m_reading.get(), &QThread::finished, this, &MotionJournal::entriesRead);
    m_reading->start();
}

void MotionJournal::entriesRead()
{
    m_reading->wait(); // finished, but its last steps may still be under way
    m_reading.reset();
    std::vector<tarnix::MotionReport> entries = std::exchange(m_read, {});
    // Entries that ended during the read are newer than anything in the listed extents, so they go
    // after the file entries, keeping the oldest-first order.
    entries.insert(entries.end(), std::make_move_iterator(m_endedWhileReading.begin()),
                   std::make_move_iterator(m_endedWhileReading.end()));
    m_endedWhileReading.clear();
    m_model.setEntries(std::move(entries));
    m_loaded = true;
    emit recentEntriesRead();
}

} // namespace orvane::journal
