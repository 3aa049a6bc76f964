#pragma once
// The motion log on disk: a folder of JSON Lines files per day (UTC),
// "motion-2024-05-01.jsonl", and on a busy day the parts after it,
// "motion-2024-05-01.1.jsonl", ".2.jsonl" and so on: a part that reaches the
// part bound is left for the next one. Each entry is appended with one
// write, so a crash can cut at most the last line short; the writer removes
// such a cut line when it opens the file again, so that every line is a
// whole entry (and no line is empty). The folder is kept within a size
// bound by removing the oldest files first (never the file being written).

#include "filewrite.h"

#include <tarnix/motionreport.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace orvane::journal {

class MotionLogWriter {
public:
    static constexpr qint64 kDefaultSizeBound = 50LL * 1024 * 1024;
    // A tenth of the folder's bound: the part being written, which the
    // folder's bound never removes, stays a small share of it.
    static constexpr qint64 kDefaultPartBound = kDefaultSizeBound / 10;

    explicit MotionLogWriter(const QString& folder, qint64 sizeBound = kDefaultSizeBound,
                             qint64 partBound = kDefaultPartBound);
    ~MotionLogWriter();
    MotionLogWriter(const MotionLogWriter&) = delete;
    MotionLogWriter& operator=(const MotionLogWriter&) = delete;

    // Appends the entry to the last part of the day it ended (a new part when
    // it would grow beyond the part bound). Fails with the system's reason
    // when the folder or the file could not be written.
    tarnix::FileWrite append(const tarnix::MotionReport& report);

    const QString& folder() const { return m_folder; }

private:
    tarnix::FileWrite openPart(QDate day, int part);
    bool roomFor(qsizetype lineSize) const;
    void closeFile();
    void keepWithinBound();

    QString m_folder;
    qint64 m_sizeBound;
    qint64 m_partBound;
    int m_fd = -1;
    QDate m_day;
    int m_part = 0;
    // Bytes of every log file of the folder; counted at the first write.
    qint64 m_total = -1;
};

// A log file's day and part (0 for the day's first file).
struct MotionLogName {
    QDate day;
    int part = 0;
};
QString motionLogFileName(QDate day, int part = 0);
std::optional<MotionLogName> parseMotionLogFileName(const QString& name);
// The log files of the folder in the order they were written: by day, and
// within a day by part.
QStringList motionLogFiles(const QString& folder);

// A log file and its size when it was listed: a reader in the background
// reads that much, however the file grows meanwhile.
struct MotionLogExtent {
    QString path;
    qint64 size = 0;
};
std::vector<MotionLogExtent> motionLogExtents(const QString& folder);

struct MotionLogRead {
    std::vector<tarnix::MotionReport> entries;
    int skippedLines = 0; // cut short or not an entry
};
// The entries of a file, of its first `size` bytes when given.
MotionLogRead readMotionLogFile(const QString& path, std::optional<qint64> size = std::nullopt);

// The newest `count` entries of the files (given in the order they were
// written), oldest first.
std::vector<tarnix::MotionReport> readRecentMotions(const std::vector<MotionLogExtent>& files, int count);
std::vector<tarnix::MotionReport> readRecentMotions(const QString& folder, int count);

} // namespace orvane::journal
