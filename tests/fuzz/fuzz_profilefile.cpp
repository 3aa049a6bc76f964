// The profile-file reader and its two rewrites on any file bytes and any
// section, key and value. Input: section NUL key NUL value NUL file bytes;
// the names and the value are UTF-8.

#include "fuzzcheck.h"

#include "profilefile.h"

#include <QSet>
#include <QString>

#include <utility>
#include <vector>

using namespace tarnix;

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

struct FileLine {
    QString text;
    QString end;
    bool operator==(const FileLine&) const = default;
};

std::vector<FileLine> linesOf(const QByteArray& bytes)
{
    const QString content = QString::fromLatin1(bytes.startsWith(kBom) ? bytes.mid(kBom.size()) : bytes);
    std::vector<FileLine> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype lf = content.indexOf(u'\n', start);
        if (lf < 0) {
            lines.push_back({content.mid(start), {}});
            break;
        }
        const bool crlf = lf > start && content[lf - 1] == u'\r';
        lines.push_back({content.mid(start, lf - start - (crlf ? 1 : 0)), crlf ? "\r\n" : "\n"});
        start = lf + 1;
    }
    return lines;
}

using Entry = std::pair<QString, QString>; // case-folded section and key

QString folded(QStringView name) { return name.trimmed().toString().toCaseFolded(); }

std::optional<QString> keyOf(const QString& line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#') || t.startsWith(u'[') || !t.contains(u'='))
        return std::nullopt;
    return folded(QStringView(t).left(t.indexOf(u'=')));
}

// Every (section, key) the file holds: keys stand in a section, after a
// "[name" line; comments and lines without "=" hold none.
QSet<Entry> entriesOf(const std::vector<FileLine>& lines)
{
    QSet<Entry> entries;
    std::optional<QString> section;
    for (const FileLine& line : lines) {
        const QString t = line.text.trimmed();
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            section = folded(QStringView(t).mid(1, close < 0 ? -1 : close - 1));
            continue;
        }
        if (const auto key = keyOf(line.text); key && section)
            entries.insert({*section, *key});
    }
    return entries;
}

// The documented reasons a name cannot stand in the file.
bool isRefusedName(const QString& name)
{
    const QString t = name.trimmed();
    if (t.isEmpty() || t.startsWith(u'[') || t.startsWith(u';') || t.startsWith(u'#'))
        return true;
    for (QChar c : name) {
        if (c == u']' || c == u'=' || c.category() == QChar::Other_Control || c.unicode() > 0xFF)
            return true;
    }
    return false;
}

// The value as it reads back: control characters blanks, every character
// beyond Latin-1 one "?", blanks around it dropped, cut to the longest value.
QString valueAsRead(const QString& value)
{
    QString out;
    for (char32_t c : value.toUcs4())
        out += c < 0x20 || c == 0x7F ? QChar(u' ') : c > 0xFF ? QChar(u'?') : QChar(char16_t(c));
    return out.trimmed().left(kProfileValueMax);
}

// The file before a change, read once for both changes.
struct Original {
    explicit Original(const QByteArray& fileBytes)
        : bytes(fileBytes), lines(linesOf(fileBytes)), entries(entriesOf(lines)), snapshot(parseProfile(fileBytes))
    {
    }
    QByteArray bytes;
    std::vector<FileLine> lines;
    QSet<Entry> entries;
    ProfileSnapshot snapshot;
};

void checkOthersKept(const Original& original, const Entry& changed, const ProfileSnapshot& after)
{
    for (const Entry& entry : original.entries) {
        if (entry != changed)
            FUZZ_CHECK(after.value(entry.first, entry.second) == original.snapshot.value(entry.first, entry.second));
    }
}

void checkWrite(const Original& original, const QString& section, const QString& key, const QString& value)
{
    const std::optional<QByteArray> written = withValueWritten(original.bytes, section, key, value);
    if (!written) {
        FUZZ_CHECK(isRefusedName(section) || isRefusedName(key));
        return;
    }
    FUZZ_CHECK(written->startsWith(kBom) == original.bytes.startsWith(kBom));
    const std::vector<FileLine>& before = original.lines;
    const std::vector<FileLine> after = linesOf(*written);
    const Entry entry{folded(section), folded(key)};

    // No value or name adds a section or a key beyond the one written.
    QSet<Entry> expected = original.entries;
    expected.insert(entry);
    FUZZ_CHECK(entriesOf(after) == expected);

    const ProfileSnapshot read = parseProfile(*written);
    FUZZ_CHECK(read.value(section, key) == valueAsRead(value));
    checkOthersKept(original, entry, read);

    // Every other line is kept byte for byte: the lines differ in one place,
    // where the key's line is replaced or the key (with its section) added
    // after a line that may have gained a line end.
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
           && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::size_t removed = before.size() - prefix - suffix;
    FUZZ_CHECK(removed <= 1);
    const QString sectionLine = u'[' + section.trimmed() + u']';
    for (std::size_t i = prefix; i < after.size() - suffix; ++i) {
        const FileLine& line = after[i];
        const bool lastLineEnded = removed == 1 && i == prefix && prefix + 1 == before.size()
            && before[prefix].end.isEmpty() && QString(line.text + line.end).startsWith(before[prefix].text);
        const bool added = line.text == sectionLine || keyOf(line.text) == entry.second;
        FUZZ_CHECK(lastLineEnded || added);
    }
    if (removed == 1 && !(prefix + 1 == before.size() && before[prefix].end.isEmpty()))
        FUZZ_CHECK(keyOf(before[prefix].text) == entry.second);
}

void checkRemove(const Original& original, const QString& section, const QString& key)
{
    const QByteArray removed = withValueRemoved(original.bytes, section, key);
    const Entry entry{folded(section), folded(key)};
    if (removed == original.bytes) {
        FUZZ_CHECK(!original.entries.contains(entry)); // nothing to remove
        return;
    }
    const std::vector<FileLine> after = linesOf(removed);
    QSet<Entry> expected = original.entries;
    expected.remove(entry);
    FUZZ_CHECK(entriesOf(after) == expected);
    checkOthersKept(original, entry, parseProfile(removed));

    // Only lines of the key go; the others stay as they were, in order.
    std::size_t kept = 0;
    for (const FileLine& line : original.lines) {
        if (kept < after.size() && after[kept] == line)
            ++kept;
        else
            FUZZ_CHECK(keyOf(line.text) == entry.second);
    }
    FUZZ_CHECK(kept == after.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QList<QByteArray> fields = fuzz::splitFields(data, size, 4);
    const QString section = QString::fromUtf8(fields[0]);
    const QString key = QString::fromUtf8(fields[1]);
    const QString value = QString::fromUtf8(fields[2]);
    const Original original(fields[3]);
    checkWrite(original, section, key, value);
    checkRemove(original, section, key);
    return 0;
}
