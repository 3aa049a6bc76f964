#pragma once
// What the hostile-input tests feed to the program: texts a person can type
// or paste into a box, a reading of a profile file's structure that does not
// use the program's own parser, and a bound that only catches a hang.

#include <QByteArray>
#include <QLineEdit>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>
#include <ostream>
#include <vector>

namespace hostile {

struct HostileText {
    const char* name;
    QString text;
    // The system's reading of the text: its value when the whole text is one
    // decimal number (blanks, tabs and line feeds are skipped; an exponent too
    // large reads as an infinite value), nothing when it is not a number.
    std::optional<double> number;
};

// Very long texts, control characters, TAB/CR/LF, texts that look like the
// lines of a profile file, non-ASCII (Chinese, emoji, right-to-left, combining
// marks, a lone surrogate) and numbers beyond every range.
const std::vector<HostileText>& hostileTexts();

// Whether the text holds a TAB, CR or LF.
bool holdsTabOrLineBreak(const QString& text);

// Puts the text into the box as a paste does: replaces everything, and the
// box reports it as edited by the user (textEdited).
void paste(QLineEdit* box, const QString& text);

// What the box holds after a paste of the text: a line box keeps at most its
// maximum length (32767 characters unless set otherwise).
QString heldBy(const QLineEdit* box, const QString& text);

// The text for a failure message: long texts by their start and length.
std::string shown(const QString& text);

// Types the text key by key; characters that have no key of their own come as
// the text of a key press, as an input method sends them.
void typeKeys(QWidget* box, const QString& text);

// Every "section/key" pair of a profile file, names in lower case, read line
// by line at CR LF, LF or CR ("[name]" opens a section, "key=value" a key),
// after a UTF-8 byte-order mark if there is one.
QSet<QString> iniStructure(const QByteArray& bytes);

QByteArray fileBytes(const QString& path);

// Seconds the call took. Used only with a generous bound that catches a hang.
template <typename Call>
double secondsTaken(Call&& call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
inline constexpr double kHangSeconds = 5.0;

} // namespace hostile
