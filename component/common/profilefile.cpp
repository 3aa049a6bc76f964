#include "common/profilefile.h"

#include <QFile>
#include <QSaveFile>

#include <optional>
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

const QString kCrLf = QStringLiteral("\r\n");

struct Line {
    QString text; // without its line end
    QString end;  // "\r\n", "\n" or empty for a last line without one
};

struct Profile {
    std::vector<Line> lines;
    QString lineEnd = kCrLf;
};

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

// Reads the file; a missing file is an empty profile, an unreadable existing
// file is nothing (so that a write never replaces what it could not read).
std::optional<Profile> loadProfile(const QString& filePath)
{
    Profile profile;
    QFile file(filePath);
    if (!file.exists())
        return profile;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString content = QString::fromLatin1(file.readAll());
    bool lineEndSeen = false;
    qsizetype start = 0;
    while (start < content.size()) {
        const auto lf = content.indexOf(u'\n', start);
        Line line;
        if (lf < 0) {
            line.text = content.mid(start);
            start = content.size();
        } else {
            const bool crlf = lf > start && content[lf - 1] == u'\r';
            line.text = content.mid(start, lf - start - (crlf ? 1 : 0));
            line.end = crlf ? kCrLf : QStringLiteral("\n");
            if (!lineEndSeen) {
                profile.lineEnd = line.end;
                lineEndSeen = true;
            }
            start = lf + 1;
        }
        profile.lines.push_back(std::move(line));
    }
    return profile;
}

bool saveProfile(const Profile& profile, const QString& filePath)
{
    QString content;
    for (const Line& line : profile.lines)
        content += line.text + line.end;
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = content.toLatin1();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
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
bool isSafeName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'[') || isCommentLine(trimmed))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() > 0xFF || c == u']' || c == u'=')
            return false;
    }
    return true;
}

// Control characters (line breaks among them) become blanks, so a value
// always stays on its own line and can never open a key or a section.
QString singleLineValue(const QString& value)
{
    QString out = value;
    for (QChar& c : out) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    return out;
}

// The last line must end before another is added after it.
void endLastLine(Profile& profile)
{
    if (!profile.lines.empty() && profile.lines.back().end.isEmpty())
        profile.lines.back().end = profile.lineEnd;
}

} // namespace

QString ReadIniValue(const QString& section, const QString& key, const QString& filePath)
{
    const auto profile = loadProfile(filePath);
    if (!profile)
        return {};
    const KeyPlace place = findKey(*profile, section.trimmed(), key.trimmed());
    if (!place.keyLine)
        return {};
    return valueText(profile->lines[*place.keyLine].text).left(kProfileValueMax).toString();
}

bool WriteIniValue(const QString& section, const QString& key, const QString& value, const QString& filePath)
{
    if (!isSafeName(section) || !isSafeName(key))
        return false;
    auto profile = loadProfile(filePath);
    if (!profile)
        return false;
    const QString keyLine = key.trimmed() + u'=' + singleLineValue(value);
    const KeyPlace place = findKey(*profile, section.trimmed(), key.trimmed());
    if (place.keyLine) {
        profile->lines[*place.keyLine].text = keyLine;
    } else if (place.insertAfter) {
        const std::size_t after = *place.insertAfter;
        if (after + 1 == profile->lines.size())
            endLastLine(*profile);
        profile->lines.insert(profile->lines.begin() + std::ptrdiff_t(after + 1), Line{keyLine, profile->lineEnd});
    } else {
        endLastLine(*profile);
        profile->lines.push_back(Line{u'[' + section.trimmed() + u']', profile->lineEnd});
        profile->lines.push_back(Line{keyLine, profile->lineEnd});
    }
    return saveProfile(*profile, filePath);
}

bool RemoveIniValue(const QString& section, const QString& key, const QString& filePath)
{
    auto profile = loadProfile(filePath);
    if (!profile)
        return false;
    const KeyPlace place = findKey(*profile, section.trimmed(), key.trimmed());
    if (place.allKeyLines.empty())
        return true;
    // Every line of the key goes, so that no later duplicate shows through.
    for (auto it = place.allKeyLines.rbegin(); it != place.allKeyLines.rend(); ++it)
        profile->lines.erase(profile->lines.begin() + std::ptrdiff_t(*it));
    return saveProfile(*profile, filePath);
}

} // namespace tarnix
