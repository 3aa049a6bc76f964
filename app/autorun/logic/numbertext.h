#pragma once
// Readings of numbers typed into the auto-run panel or read from a project
// file. "." is always the decimal point, whatever the locale.
//
// White space: blanks, tabs and line feeds may stand before a number (a line
// feed begins every line of a project file after the first), blanks and tabs
// after it; nothing may stand inside it.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace orvane::autorun {

// The whole text is one decimal number: sign, digits with an optional point,
// an optional exponent ("1e3", "-.5", " 2.50 ").
bool isNumber(QStringView text);

// The text as a number when it is one.
std::optional<double> asNumber(QStringView text);

// The leading number of the text (reading stops at the first character that
// cannot continue it); 0 when the text does not begin with a number.
double leadingValue(QStringView text);

// Nearest whole number, an exact half going to the even neighbour.
double roundHalfEven(double value);

// Rounded (halves to even) into the integer type; nothing when it does not fit
// or the value is not finite.
std::optional<std::int16_t> asWhole16(double value);
std::optional<std::int32_t> asWhole32(double value);

// The whole text as a number, rounded into the integer type.
std::optional<std::int16_t> wholeText16(QStringView text);
std::optional<std::int32_t> wholeText32(QStringView text);

// Shortest plain decimal text that reads back as the same double: 4, 0.5,
// -2.25, 0.1. Minus zero is "0".
QString shortestText(double value);

// Position display format: at least one digit before the point, at most
// `decimals` after it, no trailing zeros or point ("0.####" with 4, "0.##"
// with 2). Halves are rounded away from zero.
QString formatDecimals(double value, int decimals);

// An exact decimal number m × 10^-scale. Arithmetic that leaves the range of
// the 128-bit mantissa throws DecimalOverflow instead of wrapping.
struct DecimalOverflow : std::overflow_error {
    DecimalOverflow() : std::overflow_error("decimal overflow") { }
};

class Decimal {
public:
    __extension__ typedef __int128 Wide;

    Decimal() = default;
    static Decimal whole(Wide value) { return Decimal(value, 0); }

    // The whole text as an exact decimal; nothing when it is not a number.
    // Throws DecimalOverflow for a number with too many digits.
    static std::optional<Decimal> fromText(QStringView text);
    // The leading number of the text, exactly; 0 when there is none.
    static Decimal leadingFrom(QStringView text);
    // The exact value of the shortest decimal text of a finite double
    // (0.1 stays 0.1); throws DecimalOverflow for a non-finite one.
    static Decimal fromDouble(double value);

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    Decimal operator-() const;
    friend Decimal operator*(const Decimal& a, std::int64_t factor);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend int compare(const Decimal& a, const Decimal& b);
    friend bool operator<(const Decimal& a, const Decimal& b) { return compare(a, b) < 0; }
    friend bool operator>(const Decimal& a, const Decimal& b) { return compare(a, b) > 0; }
    friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }

    int sign() const { return m_mantissa > 0 ? 1 : m_mantissa < 0 ? -1 : 0; }
    bool isWhole() const;
    // floor(a / b) and ceil(a / b); b must not be zero.
    static Wide floorDiv(const Decimal& a, const Decimal& b);
    static Wide ceilDiv(const Decimal& a, const Decimal& b);
    // Nearest whole number, halves to even.
    Wide roundHalfEven() const;
    Wide floor() const;
    // Twice the fraction (value − floor) compared with 1: <0, 0 (exactly a half), >0.
    int fractionAgainstHalf() const;

    double toDouble() const;
    QString toString() const;

private:
    Decimal(Wide mantissa, int scale) : m_mantissa(mantissa), m_scale(scale) { }
    Decimal rescaled(int scale) const;

    Wide m_mantissa = 0;
    int m_scale = 0;
};

} // namespace orvane::autorun
