/*
 * Supplies what the hostile-input tests share: a table of awkward texts, each with the number it
 * should read as, and helpers that put a text into a widget. A text goes in either as one paste or
 * key by key, and both ways set focus first so the events reach the box. It also formats long
 * texts for failure messages, and reads a profile file's section/key pairs straight from raw
 * bytes. The table is built on the first call and returned by reference after that.
 */
#include "hostiletexts.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <limits>

namespace hostile {

const std::vector<HostileText>& hostileTexts()
{
    // Expected readings follow the number rules in the header: "100000 digits" is far beyond the
    // largest double and reads as infinity, and 22 nines round to exactly 1e22.
    constexpr double infinity = std::numeric_limits<double>::infinity();
    static const std::vector<HostileText> texts{
        {"100000 digits", QString(100000, u'7'), infinity},
        {"100000 letters", QString(100000, u'x'), std::nullopt},
        {"number then 100000 letters", u'5' + QString(100000, u'x'), std::nullopt},
        {"control characters", QStringLiteral("\x01\x02\x1b\x7f"), std::nullopt},
        {"NUL inside a number", QStringLiteral("5") + QChar(0) + QStringLiteral("6"), std::nullopt},
        {"TAB inside a number", QStringLiteral("1\t2"), 12.0},
        {"line feed inside a number", QStringLiteral("3\n4"), 34.0},
        {"number then CR LF", QStringLiteral("5\r\n"), std::nullopt},
        {"a new section and key", QStringLiteral("\r\n[Evil]\r\nKey=1"), std::nullopt},
        {"equals sign", QStringLiteral("="), std::nullopt},
        {"closing bracket", QStringLiteral("]"), std::nullopt},
        {"semicolon", QStringLiteral(";"), std::nullopt},
        {"a section line", QStringLiteral("[Dimension1]"), std::nullopt},
        {"Chinese", QStringLiteral("五十"), std::nullopt},
        {"emoji", QStringLiteral("\U0001F600"), std::nullopt},
        {"right-to-left override", QStringLiteral("\u202E5"), std::nullopt},
        {"Hebrew", QStringLiteral("\u05E9\u05DC"), std::nullopt},
        {"combining mark on a digit", QStringLiteral("5\u0301"), std::nullopt},
        {"lone surrogate", QString(QChar(0xD800)), std::nullopt},
        {"full-width digit", QStringLiteral("\uFF15"), std::nullopt},
        {"1e308", QStringLiteral("1e308"), 1e308},
        {"1e309", QStringLiteral("1e309"), infinity},
        {"-1e400", QStringLiteral("-1e400"), -infinity},
        {"22 nines", QStringLiteral("9999999999999999999999"), 1e22},
        {"nan", QStringLiteral("nan"), std::nullopt},
        {"inf", QStringLiteral("inf"), std::nullopt},
        {"hexadecimal", QStringLiteral("0x10"), std::nullopt},
        {"blanks around", QStringLiteral(" 5 "), 5.0},
    };
    return texts;
}

bool holdsTabOrLineBreak(const QString& text)
{
    return text.contains(u'\t') || text.contains(u'\r') || text.contains(u'\n');
}

void paste(QLineEdit* box, const QString& text)
{
    // Selecting all first makes insert replace the old content rather than add to it.
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    box->insert(text);
}

// Mirrors the box's length cut: with the default maximum, "100000 digits" leaves its first 32767
// sevens.
QString heldBy(const QLineEdit* box, const QString& text) { return text.left(box->maxLength()); }

std::string shown(const QString& text)
{
    // Up to 80 characters the text is quoted whole; "100000 letters" becomes its first 40 letters,
    // then "..." and "(100000 characters)".
    if (text.size() <= 80)
        return '"' + text.toStdString() + '"';
    return '"' + text.left(40).toStdString() + "...\" (" + std::to_string(text.size()) + " characters)";
}

void typeKeys(QWidget* box, const QString& text)
{
    box->setFocus(Qt::MouseFocusReason);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid surrogate pair goes as one key event with a two-unit text, so an emoji arrives
        // as one character; a lone surrogate falls to the last branch.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(i, 2), Qt::NoModifier);
            ++i;
        } else if (c == u'\t') {
            // TAB and line breaks go as Tab and Return key presses, not as text, as they would
            // from a keyboard.
            QTest::keyClick(box, Qt::Key_Tab);
        } else if (c == u'\r' || c == u'\n') {
            QTest::keyClick(box, Qt::Key_Return);
        } else if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            // Only printable ASCII maps to a key code of its own.
            QTest::keyClick(box, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

QSet<QString> iniStructure(const QByteArray& bytes)
{
    QSet<QString> pairs;
    QString section;
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    // Skipping the byte-order mark lets a section on the first line still be seen.
    const QByteArray content = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // Latin-1 maps each byte to one character, so NUL, 0xFF and any other byte read without a
    // decoding failure; CR LF is tried first and so counts as one break.
    for (const QString& raw : QString::fromLatin1(content).split(lineEnd)) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            // Names are lowered, so "[Dimension1]" and "[dimension1]" count as the same section.
            section = line.mid(1, line.indexOf(u']') - 1).trimmed().toLower();
            continue;
        }
        const auto equals = line.indexOf(u'=');
        // An equals sign at position 0, as in "=no key", gives no key; lines starting with ';' are
        // comments, and keys before any section get an empty section name.
        if (equals > 0 && !line.startsWith(u';'))
            pairs.insert(section + u'/' + line.left(equals).trimmed().toLower());
    }
    return pairs;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace hostile
