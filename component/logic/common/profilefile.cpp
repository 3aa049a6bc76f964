#include "profilefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The file is held as 8-bit text and read as Latin-1, so that every byte,
// whatever code page wrote it, survives a rewrite unchanged. Every line keeps
// its own line end; lines we add take the line end of the file (CR LF for a
// new file or one without line breaks, as the platform's own profile files).
//
// Lookup: a key is searched in every section of the given name, in file
// order, and the first line holding it is the one read and replaced; a key
// added to an existing section goes to the first section of that name.

namespace tarnix {
namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
constexpr QStringView kCrLf = u"\r\n";
constexpr QStringView kLf = u"\n";

// How long a write waits for the lock of the file, and after how long a lock
// file that names no holder (its writer was killed between making it and
// writing its name) or a holder on another machine counts as left over. A
// write holds the lock for milliseconds; the lock of a process that has
// ended is taken over at once, and that of a live one never: it holds the
// lock file open and locked.
constexpr int kLockWaitMs = 15000;
constexpr int kStaleLockMs = 3000;

const QString kTemporaryInfix = QStringLiteral(".tmp-");
constexpr int kTemporarySuffixLength = 6;

// The content of the file after its byte-order mark, if any.
QByteArray withoutBom(const QByteArray& bytes)
{
    return bytes.startsWith(kUtf8Bom) ? bytes.mid(kUtf8Bom.size()) : bytes;
}

// Calls visit(text, end) for every line: its text without the line end, and
// the line end ("\r\n", "\n", or empty for a last line without one).
template <typename Visit>
void forEachLine(QStringView content, Visit&& visit)
{
    qsizetype start = 0;
    while (start < content.size()) {
        const auto lf = content.indexOf(u'\n', start);
        if (lf < 0) {
            visit(content.mid(start), QStringView());
            return;
        }
        const bool crlf = lf > start && content[lf - 1] == u'\r';
        visit(content.mid(start, lf - start - (crlf ? 1 : 0)), crlf ? kCrLf : kLf);
        start = lf + 1;
    }
}

bool isCommentLine(QStringView trimmed) { return trimmed.startsWith(u';') || trimmed.startsWith(u'#'); }

// The section name of a "[name]" line, or nothing for any other line.
std::optional<QStringView> sectionName(QStringView text)
{
    const QStringView t = text.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    QStringView name = t.mid(1);
    const auto close = name.indexOf(u']');
    if (close >= 0)
        name = name.left(close);
    return name.trimmed();
}

// The key of a "key=value" line, or nothing for a comment or another line.
std::optional<QStringView> keyName(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty() || isCommentLine(t))
        return std::nullopt;
    const auto equals = t.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return t.left(equals).trimmed();
}

QStringView valueText(QStringView text) { return text.mid(text.indexOf(u'=') + 1).trimmed(); }

bool sameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The name as sameName compares it: each character case-folded on its own.
QString foldedName(QStringView name)
{
    QList<uint> codePoints = name.toUcs4();
    for (uint& c : codePoints)
        c = QChar::toCaseFolded(char32_t(c));
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), codePoints.size());
}

// The lines of a file for rewriting.
struct Line {
    QString text; // without its line end
    QString end;  // "\r\n", "\n" or empty for a last line without one
};

struct Profile {
    QByteArray bom; // kept in front of the first line
    std::vector<Line> lines;
    QString lineEnd = kCrLf.toString();
};

Profile splitProfile(const QByteArray& bytes)
{
    Profile profile;
    if (bytes.startsWith(kUtf8Bom))
        profile.bom = kUtf8Bom;
    bool lineEndSeen = false;
    forEachLine(QString::fromLatin1(bytes.mid(profile.bom.size())), [&](QStringView text, QStringView end) {
        if (!end.isEmpty() && !lineEndSeen) {
            profile.lineEnd = end.toString();
            lineEndSeen = true;
        }
        profile.lines.push_back(Line{text.toString(), end.toString()});
    });
    return profile;
}

QByteArray joinProfile(const Profile& profile)
{
    QString content;
    for (const Line& line : profile.lines)
        content += line.text + line.end;
    return profile.bom + content.toLatin1();
}

// Where a key stands: the first line holding it, every line holding it, and
// the line after which a new key of the section goes (the last non-blank line
// of the first section of that name; nothing when there is no such section).
struct KeyPlace {
    std::optional<std::size_t> keyLine;
    std::vector<std::size_t> allKeyLines;
    std::optional<std::size_t> insertAfter;
};

KeyPlace findKey(const Profile& profile, QStringView section, QStringView key)
{
    KeyPlace place;
    int sectionsSeen = 0;
    bool inSection = false;
    for (std::size_t i = 0; i < profile.lines.size(); ++i) {
        const QString& text = profile.lines[i].text;
        if (const auto name = sectionName(text)) {
            inSection = sameName(*name, section);
            if (inSection && ++sectionsSeen == 1)
                place.insertAfter = i;
            continue;
        }
        if (!inSection)
            continue;
        if (sectionsSeen == 1 && !text.trimmed().isEmpty())
            place.insertAfter = i;
        if (const auto name = keyName(text); name && sameName(*name, key)) {
            if (!place.keyLine)
                place.keyLine = i;
            place.allKeyLines.push_back(i);
        }
    }
    return place;
}

// A section or key name that a line of the file could hold unchanged and
// read back as the same name.
bool isSafeName(QStringView name)
{
    const QStringView trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'[') || isCommentLine(trimmed))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() > 0xFF || c == u']' || c == u'=')
            return false;
    }
    return true;
}

// Control characters (line breaks among them) become blanks, so a value
// always stays on its own line and can never open a key or a section. A
// character beyond Latin-1 becomes one "?", also when it takes two UTF-16
// units (the file's 8-bit conversion would make two of it).
QString singleLineValue(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (const char32_t c : value.toUcs4()) {
        if (c < 0x20 || c == 0x7F)
            out += u' ';
        else if (c > 0xFF)
            out += u'?';
        else
            out += QChar(char16_t(c));
    }
    return out;
}

// The last line must end before another is added after it.
void endLastLine(Profile& profile)
{
    if (!profile.lines.empty() && profile.lines.back().end.isEmpty())
        profile.lines.back().end = profile.lineEnd;
}

// ---- The file side ----

// The file's bytes: empty for a missing file, nothing for an existing file
// that cannot be read (so that a write never replaces what it could not
// read), with the reason in `failure` when given.
std::optional<QByteArray> readFileBytes(const QString& path, QString* failure = nullptr)
{
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly)) {
        if (failure)
            *failure = file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

// A link to a profile file is followed, so that the file it names is written
// and the link stays.
QString resolvedPath(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

bool isTemporaryName(const QString& name, const QString& prefix)
{
    if (name.size() != prefix.size() + kTemporarySuffixLength || !name.startsWith(prefix))
        return false;
    for (QChar c : QStringView(name).mid(prefix.size())) {
        const bool alphanumeric = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!alphanumeric)
            return false;
    }
    return true;
}

// Temporary files are made only under the lock, so any found while holding
// it were left by a write that was interrupted.
void removeLeftoverTemporaries(const QString& path)
{
    const QFileInfo info(path);
    const QString prefix = info.fileName() + kTemporaryInfix;
    const QDir folder = info.dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (isTemporaryName(name, prefix))
            QFile::remove(folder.filePath(name));
    }
}

QByteArray temporarySuffix()
{
    static const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QByteArray suffix;
    for (int i = 0; i < kTemporarySuffixLength; ++i)
        suffix += kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet) - 1)];
    return suffix;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Writes the bytes to a new temporary file beside the file, puts them on
// the disk and renames the temporary file over the file: whenever the
// writer stops, the file holds the old bytes or the new ones. The file keeps its
// permissions; a new one gets those of any new file of the process.
FileWrite replaceFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + QFile::encodeName(kTemporaryInfix) + temporarySuffix();
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return FileWrite::fromErrno();
    }
    if (fd < 0)
        return FileWrite::fromErrno();
    if (exists)
        static_cast<void>(::fchmod(fd, existing.st_mode & 07777)); // some file systems keep no modes
    FileWrite written = writeAll(fd, bytes) && ::fsync(fd) == 0 ? FileWrite::done() : FileWrite::fromErrno();
    if (::close(fd) != 0 && written)
        written = FileWrite::fromErrno();
    if (written && std::rename(temporary.constData(), target.constData()) != 0)
        written = FileWrite::fromErrno();
    if (!written)
        ::unlink(temporary.constData());
    return written;
}

// Taking over a lock left by a killed writer, QLockFile guards the takeover
// with a second lock file beside the first. A writer killed during a
// takeover leaves that one behind, and nothing removes it until some later
// takeover: it is taken over and so removed here, unless a live process
// holds it.
void removeLeftoverTakeoverLock(const QString& lockPath)
{
    const QString takeoverPath = lockPath + QStringLiteral(".rmlock");
    if (!QFileInfo::exists(takeoverPath))
        return;
    QLockFile takeover(takeoverPath);
    takeover.setStaleLockTime(kStaleLockMs);
    static_cast<void>(takeover.tryLock(0)); // unlocking removes the file
}

// Runs write(path) for the file under its lock, after removing what
// interrupted writes left; the path is that of the file a link names.
template <typename Write>
FileWrite writeUnderLock(const QString& filePath, Write&& write)
{
    const QString path = resolvedPath(filePath);
    const QString lockPath = path + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(kLockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError)
            return FileWrite::failed(QStringLiteral("the file is locked by another writer"));
        return FileWrite::fromErrno();
    }
    removeLeftoverTakeoverLock(lockPath);
    removeLeftoverTemporaries(path);
    return write(path);
}

// The read-modify-write of a file under its lock: change gives the new bytes
// from the old ones, or nothing to leave the file alone and fail. Unchanged
// bytes are written only when asked for.
template <typename Change>
FileWrite changeFile(const QString& filePath, Change&& change, SameBytes sameBytes = SameBytes::LeaveFile)
{
    return writeUnderLock(filePath, [&](const QString& path) {
        QString unreadable;
        const std::optional<QByteArray> original = readFileBytes(path, &unreadable);
        if (!original)
            return FileWrite::failed(unreadable);
        const std::optional<QByteArray> changed = change(*original);
        if (!changed)
            return FileWrite::failed(QStringLiteral("a section or key name cannot stand in the file"));
        if (*changed == *original && sameBytes == SameBytes::LeaveFile)
            return FileWrite::done();
        return replaceFile(path, *changed);
    });
}

// Writes the key into the lines of the file; the names must be safe.
void writeValue(Profile& profile, QStringView section, QStringView key, QStringView value)
{
    const QStringView sectionTrimmed = section.trimmed();
    const QStringView keyTrimmed = key.trimmed();
    const QString keyLine = keyTrimmed.toString() + u'=' + singleLineValue(value);
    const KeyPlace place = findKey(profile, sectionTrimmed, keyTrimmed);
    if (place.keyLine) {
        profile.lines[*place.keyLine].text = keyLine;
    } else if (place.insertAfter) {
        const std::size_t after = *place.insertAfter;
        if (after + 1 == profile.lines.size())
            endLastLine(profile);
        profile.lines.insert(profile.lines.begin() + std::ptrdiff_t(after + 1), Line{keyLine, profile.lineEnd});
    } else {
        endLastLine(profile);
        profile.lines.push_back(Line{u'[' + sectionTrimmed.toString() + u']', profile.lineEnd});
        profile.lines.push_back(Line{keyLine, profile.lineEnd});
    }
}

} // namespace

ProfileSnapshot ProfileSnapshot::read(const QString& filePath)
{
    return parseProfile(readFileBytes(filePath).value_or(QByteArray()));
}

QString ProfileSnapshot::value(QStringView section, QStringView key) const
{
    const auto keys = m_sections.constFind(foldedName(section.trimmed()));
    if (keys == m_sections.constEnd())
        return {};
    return keys->value(foldedName(key.trimmed()));
}

ProfileSnapshot parseProfile(const QByteArray& bytes)
{
    ProfileSnapshot snapshot;
    std::optional<QString> section; // folded; nothing before the first section
    forEachLine(QString::fromLatin1(withoutBom(bytes)), [&](QStringView text, QStringView) {
        if (const auto name = sectionName(text)) {
            section = foldedName(*name);
            snapshot.m_sections[*section]; // a section without keys is a section too
            return;
        }
        if (!section)
            return;
        if (const auto key = keyName(text)) {
            QHash<QString, QString>& keys = snapshot.m_sections[*section];
            const QString folded = foldedName(*key);
            if (!keys.contains(folded)) // the first line of the key wins
                keys.insert(folded, valueText(text).left(kProfileValueMax).toString());
        }
    });
    return snapshot;
}

std::optional<QByteArray> withValueWritten(const QByteArray& original, QStringView section, QStringView key,
                                           QStringView value)
{
    return withValuesWritten(original, {ProfileValue{section.toString(), key.toString(), value.toString()}});
}

std::optional<QByteArray> withValuesWritten(const QByteArray& original, const std::vector<ProfileValue>& values)
{
    for (const ProfileValue& v : values) {
        if (!isSafeName(v.section) || !isSafeName(v.key))
            return std::nullopt;
    }
    Profile profile = splitProfile(original);
    for (const ProfileValue& v : values)
        writeValue(profile, v.section, v.key, v.value);
    return joinProfile(profile);
}

QByteArray withValueRemoved(const QByteArray& original, QStringView section, QStringView key)
{
    Profile profile = splitProfile(original);
    const KeyPlace place = findKey(profile, section.trimmed(), key.trimmed());
    if (place.allKeyLines.empty())
        return original;
    // Every line of the key goes, so that no later duplicate shows through.
    for (auto it = place.allKeyLines.rbegin(); it != place.allKeyLines.rend(); ++it)
        profile.lines.erase(profile.lines.begin() + std::ptrdiff_t(*it));
    return joinProfile(profile);
}

QString ReadIniValue(const QString& section, const QString& key, const QString& filePath)
{
    return ProfileSnapshot::read(filePath).value(section, key);
}

FileWrite WriteIniValue(const QString& section, const QString& key, const QString& value, const QString& filePath)
{
    return changeFile(filePath, [&](const QByteArray& original) {
        return withValueWritten(original, section, key, value);
    });
}

FileWrite WriteIniValues(const std::vector<ProfileValue>& values, const QString& filePath, SameBytes sameBytes)
{
    return changeFile(
        filePath, [&](const QByteArray& original) { return withValuesWritten(original, values); }, sameBytes);
}

FileWrite WriteWholeFile(const QString& filePath, const QByteArray& bytes)
{
    return writeUnderLock(filePath, [&](const QString& path) { return replaceFile(path, bytes); });
}

FileWrite RemoveIniValue(const QString& section, const QString& key, const QString& filePath)
{
    if (!QFileInfo::exists(filePath))
        return FileWrite::done();
    return changeFile(filePath, [&](const QByteArray& original) {
        return std::optional<QByteArray>(withValueRemoved(original, section, key));
    });
}

} // namespace tarnix
