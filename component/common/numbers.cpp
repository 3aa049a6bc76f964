/*
 * Reads decimal text and writes numbers back out. isNumber accepts only a whole trimmed number;
 * leadingValue reads a number at the start of a text and tolerates blanks inside it; asNumber
 * needs the first before it uses the second. Conversions to 16- and 32-bit integers round halves
 * to even and refuse values out of range. shortestText writes a value without exponent notation.
 */
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tarnix {
namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// A carriage return is not counted as a blank here.
bool isSkippedBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// Collects the characters of a leading number (blanks dropped) into plain
// ASCII that strtod can read in the "C" form.
std::string leadingNumberText(QStringView text)
{
    std::string out;
    qsizetype i = 0;
    const auto n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isSkippedBlank(text[i]))
            ++i;
    };
    skipBlanks();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        out += char(text[i++].unicode());
    bool mantissaDigits = false;
    for (;; ++i) {
        // Blanks are skipped between digits as well, so "1 2" reads as 12.
        skipBlanks();
        if (i >= n || !isDigit(text[i]))
            break;
        out += char(text[i].unicode());
        mantissaDigits = true;
    }
    if (i < n && text[i] == u'.') {
        out += '.';
        for (++i;; ++i) {
            skipBlanks();
            if (i >= n || !isDigit(text[i]))
                break;
            out += char(text[i].unicode());
            mantissaDigits = true;
        }
    }
    // A text without mantissa digits gives an empty string, which leadingValue turns into 0.0.
    if (!mantissaDigits)
        return {};
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        std::string exponent = "e";
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += char(text[j++].unicode());
        bool exponentDigits = false;
        for (; j < n && isDigit(text[j]); ++j) {
            exponent += char(text[j].unicode());
            exponentDigits = true;
        }
        // An exponent without digits is dropped, so "3e" reads as 3.
        if (exponentDigits)
            out += exponent;
    }
    return out;
}

} // namespace

// "1.", ".5" and "1e5" pass; ".", "1e" and "1 2" fail, because blanks inside the text are not
// skipped here.
bool isNumber(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    const auto n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    bool digits = false;
    while (i < n && isDigit(t[i])) {
        ++i;
        digits = true;
    }
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && isDigit(t[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        bool exponentDigits = false;
        while (i < n && isDigit(t[i])) {
            ++i;
            exponentDigits = true;
        }
        if (!exponentDigits)
            return false;
    }
    return i == n;
}

double leadingValue(QStringView text)
{
    const std::string number = leadingNumberText(text);
    if (number.empty())
        return 0.0;
    return std::strtod(number.c_str(), nullptr);
}

std::optional<double> asNumber(QStringView text)
{
    if (!isNumber(text))
        return std::nullopt;
    return leadingValue(text);
}

double roundHalfEven(double value)
{
    // The default floating-point rounding mode rounds halves to even.
    return std::nearbyint(value);
}

template <typename Int>
static std::optional<Int> roundedInto(double value)
{
    // NaN and infinities have no integer value.
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = roundHalfEven(value);
    // Rounding comes before the range test: for a 16-bit result, 32767.4 gives 32767, but 32767.5
    // rounds to 32768 and is refused.
    if (rounded < double(std::numeric_limits<Int>::min()) || rounded > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

std::optional<std::int16_t> asWhole16(double value) { return roundedInto<std::int16_t>(value); }
std::optional<std::int32_t> asWhole32(double value) { return roundedInto<std::int32_t>(value); }

QString shortestText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    // 15 significant digits, then the shortest form that still reads back
    // the same, never in exponent notation.
    const int magnitude = int(std::floor(std::log10(std::fabs(value))));
    // Worked example: 0.1 has magnitude -1, so it is written with 15 decimals and trimmed to
    // "0.1"; 1234.5 has magnitude 3, gets 11 decimals and ends as "1234.5".
    QString text = QString::number(value, 'f', std::max(0, 14 - magnitude));
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace tarnix
