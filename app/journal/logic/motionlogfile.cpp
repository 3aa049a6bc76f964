#include "motionlogfile.h"

#include "motionlogline.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace orvane::journal {
namespace {

// "motion-" and a date: "motion-2024-05-01.jsonl".
const QString kFilePattern = QStringLiteral("motion-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9].jsonl");

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The last byte of the file is a line end (or the file is empty).
bool endsWithLineEnd(int fd)
{
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size <= 0)
        return true;
    char last = 0;
    return ::pread(fd, &last, 1, size - 1) == 1 && last == '\n';
}

qint64 folderSize(const QString& folder)
{
    qint64 total = 0;
    for (const QString& name : motionLogFiles(folder))
        total += QFileInfo(QDir(folder).filePath(name)).size();
    return total;
}

} // namespace

QString motionLogFileName(QDate day) { return QStringLiteral("motion-%1.jsonl").arg(day.toString(Qt::ISODate)); }

QStringList motionLogFiles(const QString& folder)
{
    // The date in the name sorts the files by day.
    return QDir(folder).entryList({kFilePattern}, QDir::Files, QDir::Name);
}

MotionLogWriter::MotionLogWriter(const QString& folder, qint64 sizeBound) : m_folder(folder), m_sizeBound(sizeBound) { }

MotionLogWriter::~MotionLogWriter() { closeFile(); }

void MotionLogWriter::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool MotionLogWriter::openDay(QDate day)
{
    closeFile();
    if (!QDir().mkpath(m_folder))
        return false;
    const QByteArray path = QFile::encodeName(QDir(m_folder).filePath(motionLogFileName(day)));
    m_fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0)
        return false;
    m_day = day;
    // A line cut short by a crash stays a line of its own.
    if (!endsWithLineEnd(m_fd)) {
        if (!writeAll(m_fd, "\n", 1))
            return false;
        if (m_total >= 0)
            ++m_total;
    }
    return true;
}

bool MotionLogWriter::append(const tarnix::MotionReport& report)
{
    const QDate day = QDateTime::fromMSecsSinceEpoch(report.endedMs, Qt::UTC).date();
    if ((m_fd < 0 || day != m_day) && !openDay(day)) {
        closeFile();
        return false;
    }
    const QByteArray line = motionLogLine(report);
    // One write per entry: a crash leaves whole lines and at most one cut one.
    if (!writeAll(m_fd, line.constData(), line.size())) {
        closeFile();
        return false;
    }
    if (m_total < 0)
        m_total = folderSize(m_folder);
    else
        m_total += line.size();
    if (m_total > m_sizeBound)
        keepWithinBound();
    return true;
}

void MotionLogWriter::keepWithinBound()
{
    const QDir dir(m_folder);
    const QString current = motionLogFileName(m_day);
    for (const QString& name : motionLogFiles(m_folder)) {
        if (m_total <= m_sizeBound || name == current)
            break;
        const qint64 size = QFileInfo(dir.filePath(name)).size();
        if (QFile::remove(dir.filePath(name)))
            m_total -= size;
    }
}

MotionLogRead readMotionLogFile(const QString& path)
{
    MotionLogRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return read;
    const QByteArray bytes = file.readAll();
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line(bytes.constData() + start, end - start);
        start = end + 1;
        if (line.trimmed().isEmpty())
            continue;
        if (auto entry = parseMotionLogLine(line))
            read.entries.push_back(std::move(*entry));
        else
            ++read.skippedLines;
    }
    return read;
}

std::vector<tarnix::MotionReport> readRecentMotions(const QString& folder, int count)
{
    std::vector<tarnix::MotionReport> newestFirst;
    const QStringList files = motionLogFiles(folder);
    for (auto name = files.crbegin(); name != files.crend() && int(newestFirst.size()) < count; ++name) {
        std::vector<tarnix::MotionReport> entries = readMotionLogFile(QDir(folder).filePath(*name)).entries;
        for (auto entry = entries.rbegin(); entry != entries.rend() && int(newestFirst.size()) < count; ++entry)
            newestFirst.push_back(std::move(*entry));
    }
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}

} // namespace orvane::journal
