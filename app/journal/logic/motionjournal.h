#pragma once
// The motion journal of the application, without widgets: it takes the
// component's announcements and writes every ended motion to the log,
// keeps the recent entries for the log panel (once it has been shown), feeds
// the position plot, and keeps the position trust up to date.

#include "motionlogfile.h"
#include "motionlogmodel.h"
#include "positiontrace.h"
#include "positiontrust.h"

#include <tarnix/motionreport.h>

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace orvane::journal {

// What the journal reads of the component: its published properties.
class JournalDevice {
public:
    virtual ~JournalDevice() = default;
    virtual std::int16_t port() const = 0;            // intCurrentPort
    virtual std::int16_t stageType(int axis) const = 0; // intObjectType
    virtual std::int32_t steps(int axis) const = 0;     // lngStep
    virtual double position(int axis) const = 0;        // dblPos
    virtual std::int32_t referenceZero(int axis) const = 0; // lngZeroPos
    virtual double unitPerStep(int axis) const = 0;     // dblMinDisplace
    virtual double unitsPerSecond(int axis) const = 0;  // dblSpeed, in the axis's unit
};

class MotionJournal : public QObject {
    Q_OBJECT
public:
    // Reads the newest entries of the files: readRecentMotions, on a thread
    // of its own.
    using Reader = std::function<std::vector<tarnix::MotionReport>(const std::vector<MotionLogExtent>&, int count)>;

    struct Places {
        QString logFolder;  // "logs" beside the application
        QString trustFile;  // "PositionTrust.ini" beside Info.ini
        qint64 logSizeBound = MotionLogWriter::kDefaultSizeBound;
        qint64 logPartBound = MotionLogWriter::kDefaultPartBound;
        int recentEntries = MotionLogModel::kDefaultCapacity;
        Reader reader{}; // empty: readRecentMotions
    };

    MotionJournal(JournalDevice& device, const Places& places, QObject* parent = nullptr);
    // Waits for a reading of the files that is still under way.
    ~MotionJournal() override;

    // The component's announcements.
    void motionStarted(const tarnix::MotionReport& report);
    void motionEnded(const tarnix::MotionReport& report);
    // A connection read the positions: returns the axes it made untrusted.
    QList<int> positionsRead(qint64 nowMs);

    // Fills the log model from the files, read on a thread of their own (a
    // day's log may be large: the window goes on meanwhile); the model
    // follows every entry from then on, the ones that end while the files
    // are read included. The log panel asks for it when it is first shown.
    void loadRecentEntries();
    bool recentEntriesLoading() const { return m_reading != nullptr; }
    bool recentEntriesLoaded() const { return m_loaded; }

    MotionLogModel& model() { return m_model; }
    PositionTrace& trace() { return m_trace; }
    PositionTrust& trust() { return m_trust; }
    // The last entry could be written.
    bool logWritten() const { return m_logWritten; }

signals:
    // The model holds the entries of the files.
    void recentEntriesRead();
    // The plot has something new to show.
    void traceChanged();
    // A connection's counts were compared with the stored ones; these axes
    // became untrusted.
    void positionsCompared(const QList<int>& distrusted);
    // An entry could not be written to the log folder (the system's reason),
    // or could again after that (empty failure).
    void logWriteReported(const QString& folder, const QString& failure);

private:
    void entriesRead();

    JournalDevice& m_device;
    MotionLogWriter m_writer;
    MotionLogModel m_model;
    PositionTrace m_trace;
    PositionTrust m_trust;
    Reader m_reader;
    // The reading of the files, its result, and the entries that ended meanwhile.
    std::unique_ptr<QThread> m_reading;
    std::vector<tarnix::MotionReport> m_read;
    std::vector<tarnix::MotionReport> m_endedWhileReading;
    bool m_loaded = false;
    bool m_logWritten = true;
};

} // namespace orvane::journal
