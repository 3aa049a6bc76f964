/*
 * Writes, names, lists, trims and reads the motion log files. append takes the entry's UTC day and
 * opens that day's last part, cutting a short trailing line under an flock. It moves on to new
 * parts while the line would exceed the part bound, then writes the line in one locked write. A
 * running byte total, counted from the folder at the first successful write, triggers
 * keepWithinBound, which removes whole files in written order. readRecentMotions walks the extents
 * from newest to oldest and stops once it has count entries.
 */
#include "motionlogfile.h"

#include "motionlogline.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace orvane::journal {
namespace {

// "motion-2024-05-01.jsonl", "motion-2024-05-01.1.jsonl".
const QString kNameFilter = QStringLiteral("motion-*.jsonl");

// Loops over partial writes and retries after EINTR; a write of zero bytes is taken as failure so
// the loop always ends.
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

qint64 fileSize(int fd)
{
    struct stat info {};
    // Returns -1 when fstat fails.
    return ::fstat(fd, &info) == 0 ? qint64(info.st_size) : -1;
}

// Holds the file for this writer alone: another instance of the program may
// write to the same folder.
class FileLock {
public:
    explicit FileLock(int fd) : m_fd(fd)
    {
        // Blocks until the exclusive lock is held, retrying when a signal interrupts the wait.
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) { }
    }
    ~FileLock() { ::flock(m_fd, LOCK_UN); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

// Cuts a line that a crash left short (the bytes after the last line end),
// so that the file holds whole lines only. The bytes removed, or -1 when the
// file could not be read or cut.
qint64 dropCutLine(int fd)
{
    const qint64 size = fileSize(fd);
    if (size < 0)
        return -1;
    qint64 end = size;
    char chunk[4096];
    while (end > 0) {
        // Reads backwards in chunks of 4096 bytes: a 10000-byte file is read as 5904 to 10000,
        // then 1808 to 5904, then 0 to 1808, stopping at the first chunk with a newline.
        const qint64 start = std::max<qint64>(0, end - qint64(sizeof chunk));
        const ssize_t n = ::pread(fd, chunk, std::size_t(end - start), off_t(start));
        // A short read counts as failure.
        if (n != ssize_t(end - start))
            return -1;
        // last points just past the newest newline in the chunk, or at chunk itself when the chunk
        // has none.
        const char* last = std::find(std::make_reverse_iterator(chunk + n), std::make_reverse_iterator(chunk), '\n').base();
        if (last != chunk) {
            // Everything up to and including that newline is kept. For a newline at offset 99 of a
            // 130-byte file, end is 100 and 30 bytes are cut.
            end = start + (last - chunk);
            break;
        }
        // No newline in this chunk, so the search goes earlier; a file with no newline at all ends
        // with end 0 and is emptied.
        end = start;
    }
    // The file already ends with a newline, or is empty: nothing is cut.
    if (end == size)
        return 0;
    return ::ftruncate(fd, off_t(end)) == 0 ? size - end : -1;
}

// Counts only files whose names parse as log files; other files in the folder add nothing.
qint64 folderSize(const QString& folder)
{
    qint64 total = 0;
    for (const QString& name : motionLogFiles(folder))
        total += QFileInfo(QDir(folder).filePath(name)).size();
    return total;
}

// The last part of the day in the folder, 0 when there is none.
int lastPart(const QString& folder, QDate day)
{
    // Part numbers need not be contiguous; the highest one wins, so parts 0, 1 and 3 give 3.
    int last = 0;
    for (const QString& name : QDir(folder).entryList({kNameFilter}, QDir::Files))
        if (const auto parsed = parseMotionLogFileName(name); parsed && parsed->day == day)
            last = std::max(last, parsed->part);
    return last;
}

} // namespace

QString motionLogFileName(QDate day, int part)
{
    const QString date = day.toString(Qt::ISODate);
    // Part 0 has no number in its name; part 2 puts .2 before .jsonl.
    return part == 0 ? QStringLiteral("motion-%1.jsonl").arg(date) : QStringLiteral("motion-%1.%2.jsonl").arg(date).arg(part);
}

std::optional<MotionLogName> parseMotionLogFileName(const QString& name)
{
    // A part number starts at 1, has no leading zero and has at most nine digits, so toInt cannot
    // overflow; a name ending in .0.jsonl does not match.
    static const QRegularExpression pattern(QStringLiteral("^motion-(\\d{4}-\\d{2}-\\d{2})(?:\\.([1-9]\\d{0,8}))?\\.jsonl$"));
    const auto match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(match.captured(1), Qt::ISODate);
    // The pattern checks digits only; fromString rejects an impossible day such as month 13.
    if (!day.isValid())
        return std::nullopt;
    return MotionLogName{day, match.hasCaptured(2) ? match.captured(2).toInt() : 0};
}

QStringList motionLogFiles(const QString& folder)
{
    std::vector<std::pair<MotionLogName, QString>> files;
    for (const QString& name : QDir(folder).entryList({kNameFilter}, QDir::Files))
        if (const auto parsed = parseMotionLogFileName(name))
            files.emplace_back(*parsed, name);
    // By the numbers, not the names: part 10 after part 9, and part 0 (no
    // number in its name) first.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.day, a.first.part) < std::tie(b.first.day, b.first.part);
    });
    QStringList names;
    for (const auto& file : files)
        names << file.second;
    return names;
}

std::vector<MotionLogExtent> motionLogExtents(const QString& folder)
{
    std::vector<MotionLogExtent> extents;
    const QDir dir(folder);
    for (const QString& name : motionLogFiles(folder)) {
        const QString path = dir.filePath(name);
        // A file removed between listing and sizing gets size 0 from QFileInfo.
        extents.push_back({path, QFileInfo(path).size()});
    }
    return extents;
}

MotionLogWriter::MotionLogWriter(const QString& folder, qint64 sizeBound, qint64 partBound)
    : m_folder(folder), m_sizeBound(sizeBound), m_partBound(partBound)
{
}

MotionLogWriter::~MotionLogWriter() { closeFile(); }

void MotionLogWriter::closeFile()
{
    // Can be called repeatedly: m_fd is -1 after the first call.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

tarnix::FileWrite MotionLogWriter::openPart(QDate day, int part)
{
    // The previous part's descriptor is closed before the new one opens, even if the opening then
    // fails.
    closeFile();
    if (!QDir().mkpath(m_folder))
        return tarnix::FileWrite::fromErrno();
    const QByteArray path = QFile::encodeName(QDir(m_folder).filePath(motionLogFileName(day, part)));
    // Read as well as written: the end of the file is looked at for a cut line.
    m_fd = ::open(path.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0)
        return tarnix::FileWrite::fromErrno();
    m_day = day;
    m_part = part;
    // The lock keeps another process from appending while the tail is checked and cut.
    const FileLock lock(m_fd);
    const qint64 dropped = dropCutLine(m_fd);
    if (dropped < 0)
        return tarnix::FileWrite::fromErrno();
    // Before the first write the total is -1 and is counted fresh later, so it is only adjusted
    // once known.
    if (m_total >= 0)
        m_total -= dropped;
    return tarnix::FileWrite::done();
}

bool MotionLogWriter::roomFor(qsizetype lineSize) const
{
    const qint64 size = fileSize(m_fd);
    // A part holds at least one entry, however small the bound.
    return size <= 0 || size + lineSize <= m_partBound;
}

tarnix::FileWrite MotionLogWriter::append(const tarnix::MotionReport& report)
{
    // The day comes from the end time in UTC, so each file holds one UTC day.
    const QDate day = QDateTime::fromMSecsSinceEpoch(report.endedMs, Qt::UTC).date();
    // A new day, or a descriptor closed by an earlier failure, looks up the day's last part on
    // disk, so existing parts are continued rather than restarted at 0.
    if (m_fd < 0 || day != m_day) {
        if (tarnix::FileWrite opened = openPart(day, lastPart(m_folder, day)); !opened) {
            closeFile();
            return opened;
        }
    }
    const QByteArray line = motionLogLine(report);
    // Loops because the next part may already exist and be full as well; it stops at a part that
    // is empty or has room.
    while (!roomFor(line.size())) {
        if (tarnix::FileWrite opened = openPart(day, m_part + 1); !opened) {
            closeFile();
            return opened;
        }
    }
    {
        // One write per entry: a crash leaves whole lines and at most one cut one.
        const FileLock lock(m_fd);
        // The file is opened with O_APPEND, so each write lands at the current end even if another
        // process wrote since.
        if (!writeAll(m_fd, line.constData(), line.size())) {
            tarnix::FileWrite failed = tarnix::FileWrite::fromErrno();
            // Closing after a failed write makes the next append reopen the part, which first cuts
            // any partial line this write left.
            closeFile();
            return failed;
        }
    }
    // The first successful write counts the whole folder, which already includes this line; after
    // that only the line's bytes are added.
    if (m_total < 0)
        m_total = folderSize(m_folder);
    else
        m_total += line.size();
    if (m_total > m_sizeBound)
        keepWithinBound();
    return tarnix::FileWrite::done();
}

void MotionLogWriter::keepWithinBound()
{
    const QDir dir(m_folder);
    // Removal stops at the file being written or once the total is within the bound. A file that
    // cannot be removed is passed over, and its bytes stay in the total.
    const QString current = motionLogFileName(m_day, m_part);
    for (const QString& name : motionLogFiles(m_folder)) {
        if (m_total <= m_sizeBound || name == current)
            break;
        // The size is taken before removing, since it cannot be read afterwards.
        const qint64 size = QFileInfo(dir.filePath(name)).size();
        if (QFile::remove(dir.filePath(name)))
            m_total -= size;
    }
}

MotionLogRead readMotionLogFile(const QString& path, std::optional<qint64> size)
{
    MotionLogRead read;
    QFile file(path);
    // A file that cannot be opened yields no entries and no skipped lines.
    if (!file.open(QIODevice::ReadOnly))
        return read;
    // With a size given, only those bytes are read, so lines appended after listing are not seen.
    const QByteArray bytes = size ? file.read(*size) : file.readAll();
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        // A last line without a newline is still parsed; if it was cut short it fails to parse and
        // is counted as skipped.
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line(bytes.constData() + start, end - start);
        start = end + 1;
        // Blank or whitespace-only lines are passed over without counting them as skipped.
        if (line.trimmed().isEmpty())
            continue;
        if (auto entry = parseMotionLogLine(line))
            read.entries.push_back(std::move(*entry));
        else
            ++read.skippedLines;
    }
    return read;
}

std::vector<tarnix::MotionReport> readRecentMotions(const std::vector<MotionLogExtent>& files, int count)
{
    std::vector<tarnix::MotionReport> newestFirst;
    // Walks files from the newest and entries from the last. With count 3 and files [a1,a2],
    // [b1,b2], it takes b2, b1, a2, and the reverse gives a2, b1, b2. A count of 0 or less gives
    // nothing.
    for (auto file = files.crbegin(); file != files.crend() && int(newestFirst.size()) < count; ++file) {
        std::vector<tarnix::MotionReport> entries = readMotionLogFile(file->path, file->size).entries;
        for (auto entry = entries.rbegin(); entry != entries.rend() && int(newestFirst.size()) < count; ++entry)
            newestFirst.push_back(std::move(*entry));
    }
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}

std::vector<tarnix::MotionReport> readRecentMotions(const QString& folder, int count)
{
    // Lists the folder and sizes its files now, then reads as above.
    return readRecentMotions(motionLogExtents(folder), count);
}

} // namespace orvane::journal
