#include "numbers.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>
#include <string_view>

namespace tarnix {
namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isSkippedBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool isSign(QChar c) { return c == u'+' || c == u'-'; }

// The leading number of a text as both readings see it: its characters in
// plain ASCII that strtod reads in the "C" form (skipped blanks dropped; empty
// when the text does not begin with a number), and how far into the text it
// reaches, the blanks after it included.
struct LeadingNumber {
    std::string ascii;
    qsizetype end = 0;
};

LeadingNumber scanLeadingNumber(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    std::string out;
    auto skipBlanks = [&] {
        while (i < n && isSkippedBlank(text[i]))
            ++i;
    };
    // Takes digits with blanks among and after them; true when any was taken.
    auto takeDigits = [&](std::string& into) {
        bool any = false;
        for (;; ++i) {
            skipBlanks();
            if (i >= n || !isDigit(text[i]))
                return any;
            into += char(text[i].unicode());
            any = true;
        }
    };

    skipBlanks();
    if (i < n && isSign(text[i]))
        out += char(text[i++].unicode());
    bool mantissaDigits = takeDigits(out);
    if (i < n && text[i] == u'.') {
        out += '.';
        ++i;
        mantissaDigits = takeDigits(out) || mantissaDigits;
    }
    if (!mantissaDigits)
        return {};
    LeadingNumber number{std::move(out), i};

    // An exponent counts only with a digit; otherwise the number ends before the "e".
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        std::string exponent = "e";
        ++i;
        skipBlanks();
        if (i < n && isSign(text[i]))
            exponent += char(text[i++].unicode());
        if (takeDigits(exponent)) {
            number.ascii += exponent;
            number.end = i;
        }
    }
    return number;
}

// strtod in the "C" locale, whatever locale the process has chosen.
double readCNumber(const std::string& ascii)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(ascii.c_str(), nullptr, cLocale);
}

// A finite, non-zero value as significant digits (no trailing zeros) and the
// decimal exponent of the first digit: -0.0125 is "-", "125", -2.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Digits of the value: the shortest that read back as the same double, or
// rounded to the given number of significant digits.
Decimal decimalOf(double value, int significantDigits = 0)
{
    char buffer[64];
    const auto result = significantDigits > 0
        ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, significantDigits - 1)
        : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, std::size_t(result.ptr - buffer)); // "-1.25e-02"
    Decimal decimal;
    if (text.front() == '-') {
        decimal.negative = true;
        text.remove_prefix(1);
    }
    const auto e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.')
            decimal.digits += c;
    }
    std::string_view exponent = text.substr(e + 1);
    if (exponent.front() == '+')
        exponent.remove_prefix(1);
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), decimal.exponent);
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0')
        decimal.digits.pop_back();
    return decimal;
}

QString plainText(const Decimal& d)
{
    const int count = int(d.digits.size());
    std::string text = d.negative ? "-" : "";
    if (d.exponent >= count - 1) {
        text += d.digits;
        text.append(std::size_t(d.exponent - (count - 1)), '0');
    } else if (d.exponent >= 0) {
        text += d.digits.substr(0, std::size_t(d.exponent + 1));
        text += '.';
        text += d.digits.substr(std::size_t(d.exponent + 1));
    } else {
        text += "0.";
        text.append(std::size_t(-d.exponent - 1), '0');
        text += d.digits;
    }
    return QString::fromLatin1(text);
}

std::string exponentText(const Decimal& d)
{
    std::string text = d.negative ? "-" : "";
    text += d.digits.front();
    if (d.digits.size() > 1) {
        text += '.';
        text += d.digits.substr(1);
    }
    return text + 'e' + std::to_string(d.exponent);
}

constexpr int kSignificantDigits = 15;

} // namespace

bool isNumber(QStringView text)
{
    const LeadingNumber number = scanLeadingNumber(text);
    return !number.ascii.empty() && number.end == text.size();
}

double leadingValue(QStringView text)
{
    const LeadingNumber number = scanLeadingNumber(text);
    return number.ascii.empty() ? 0.0 : readCNumber(number.ascii);
}

std::optional<double> asNumber(QStringView text)
{
    const LeadingNumber number = scanLeadingNumber(text);
    if (number.ascii.empty() || number.end != text.size())
        return std::nullopt;
    return readCNumber(number.ascii);
}

double roundHalfEven(double value)
{
    // The default floating-point rounding mode rounds halves to even.
    return std::nearbyint(value);
}

template <typename Int>
static std::optional<Int> roundedInto(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = roundHalfEven(value);
    if (rounded < double(std::numeric_limits<Int>::min()) || rounded > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

std::optional<std::int16_t> asWhole16(double value) { return roundedInto<std::int16_t>(value); }
std::optional<std::int32_t> asWhole32(double value) { return roundedInto<std::int32_t>(value); }

QString shortestText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    if (value == 0.0)
        return QStringLiteral("0"); // minus zero too
    Decimal decimal = decimalOf(value);
    if (decimal.digits.size() > std::size_t(kSignificantDigits)) {
        const Decimal rounded = decimalOf(value, kSignificantDigits);
        if (std::isfinite(readCNumber(exponentText(rounded)))) {
            decimal = rounded;
        } else {
            // Rounding up passed the largest double: cut the digits instead.
            decimal.digits.resize(std::size_t(kSignificantDigits));
            while (decimal.digits.back() == '0')
                decimal.digits.pop_back();
        }
    }
    const QString plain = plainText(decimal);
    if (plain.size() <= kPlainNumberTextMax)
        return plain;
    return QString::fromLatin1(exponentText(decimal));
}

} // namespace tarnix
