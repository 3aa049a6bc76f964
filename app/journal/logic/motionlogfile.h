#pragma once
// The motion log on disk: a folder of JSON Lines files, one per day (UTC),
// "motion-2024-05-01.jsonl". Each entry is appended with one write, so a
// crash can cut at most the last line short; a cut line is skipped when the
// file is read, and the next entry starts on a line of its own. The folder
// is kept within a size bound by removing the oldest files first (never the
// file being written).

#include <tarnix/motionreport.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace orvane::journal {

class MotionLogWriter {
public:
    static constexpr qint64 kDefaultSizeBound = 50LL * 1024 * 1024;

    explicit MotionLogWriter(const QString& folder, qint64 sizeBound = kDefaultSizeBound);
    ~MotionLogWriter();
    MotionLogWriter(const MotionLogWriter&) = delete;
    MotionLogWriter& operator=(const MotionLogWriter&) = delete;

    // Appends the entry to the file of the day it ended. False when the
    // folder or the file could not be written.
    bool append(const tarnix::MotionReport& report);

    const QString& folder() const { return m_folder; }

private:
    bool openDay(QDate day);
    void closeFile();
    void keepWithinBound();

    QString m_folder;
    qint64 m_sizeBound;
    int m_fd = -1;
    QDate m_day;
    // Bytes of every log file of the folder; counted at the first write.
    qint64 m_total = -1;
};

QString motionLogFileName(QDate day);
// The log files of the folder, oldest first.
QStringList motionLogFiles(const QString& folder);

struct MotionLogRead {
    std::vector<tarnix::MotionReport> entries;
    int skippedLines = 0; // cut short or not an entry
};
MotionLogRead readMotionLogFile(const QString& path);

// The newest `count` entries of the folder, oldest first.
std::vector<tarnix::MotionReport> readRecentMotions(const QString& folder, int count);

} // namespace orvane::journal
