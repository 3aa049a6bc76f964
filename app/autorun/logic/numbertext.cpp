#include "numbertext.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace orvane::autorun {
namespace {

// Leading white space may include newlines but trailing white space may not, so " 5" is a number
// while "5\n" is not.
bool isLeadingSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool isTrailingSpace(QChar c) { return c == u' ' || c == u'\t'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// One decimal number as written: its digits and where it ends.
struct Scanned {
    bool found = false;
    bool negative = false;
    std::string digits;  // integral and fraction digits, no point
    int fractionDigits = 0;
    long long exponent = 0;
    qsizetype end = 0;   // index after the last character taken
};

// Reads the longest number at the start of `text` (after leading white space).
Scanned scan(QStringView text)
{
    Scanned s;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isLeadingSpace(text[i]))
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        s.negative = text[i] == u'-';
        ++i;
    }
    qsizetype mantissaDigits = 0;
    while (i < n && isDigit(text[i])) {
        s.digits.push_back(char(text[i].unicode()));
        ++i;
        ++mantissaDigits;
    }
    // A point is taken only if a digit stands on one side of it: "5." reads as 5 with the point
    // consumed, ".5" is found, and "." alone is no number.
    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        while (j < n && isDigit(text[j])) {
            s.digits.push_back(char(text[j].unicode()));
            ++j;
            ++s.fractionDigits;
            ++mantissaDigits;
        }
        if (mantissaDigits > 0)
            i = j;
    }
    // With no digits at all, found stays false, so "+" or "e5" is not a number.
    if (mantissaDigits == 0)
        return s;
    s.found = true;
    s.end = i;
    // The exponent is taken only if at least one digit follows e and its optional sign. Otherwise
    // end stays before the e, so "3e" fails as whole text while leadingValue still reads 3.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        bool negativeExponent = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            negativeExponent = text[j] == u'-';
            ++j;
        }
        if (j < n && isDigit(text[j])) {
            long long exponent = 0;
            while (j < n && isDigit(text[j])) {
                // Clamping keeps the exponent from overflowing; an exponent this large is already
                // far outside a double's range.
                exponent = std::min(exponent * 10 + (text[j].unicode() - u'0'), 100000000LL);
                ++j;
            }
            s.exponent = negativeExponent ? -exponent : exponent;
            s.end = j;
        }
    }
    return s;
}

bool takesWholeText(QStringView text, const Scanned& s)
{
    if (!s.found)
        return false;
    for (qsizetype i = s.end; i < text.size(); ++i)
        if (!isTrailingSpace(text[i]))
            return false;
    return true;
}

double toDouble(const Scanned& s)
{
    if (!s.found)
        return 0.0;
    // The literal is rebuilt as 0<integral>.<fraction>e<exponent>. The leading 0 lets an empty
    // integral part still parse, so ".5" becomes "0.5e0".
    const std::size_t integral = s.digits.size() - std::size_t(s.fractionDigits);
    std::string canonical;
    canonical.push_back('0');
    canonical.append(s.digits, 0, integral);
    if (s.fractionDigits > 0) {
        canonical.push_back('.');
        canonical.append(s.digits, integral, std::string::npos);
    }
    canonical.push_back('e');
    canonical.append(std::to_string(s.exponent));
    double value = 0.0;
    const auto result = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double. The place of the first
        // significant digit tells which: a long run of digits overflows
        // with no exponent at all.
        const auto first = s.digits.find_first_not_of('0');
        // This is the decimal place of the first significant digit. "123e400" gives 3-0-1+400 > 0,
        // which means infinity; ".0001e-400" gives 0-3-1-400 < 0, which means 0.
        const bool overflow = first != std::string::npos
            && static_cast<long long>(integral) - static_cast<long long>(first) - 1 + s.exponent > 0;
        value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return s.negative ? -value : value;
}

using Wide = Decimal::Wide;

// The most fraction digits a Decimal may keep.
constexpr int kMaxScale = 60;

Wide checkedMul(Wide a, Wide b)
{
    Wide r;
    if (__builtin_mul_overflow(a, b, &r))
        throw DecimalOverflow();
    return r;
}

Wide checkedAdd(Wide a, Wide b)
{
    Wide r;
    if (__builtin_add_overflow(a, b, &r))
        throw DecimalOverflow();
    return r;
}

Wide powerOfTen(int exponent)
{
    Wide r = 1;
    for (int i = 0; i < exponent; ++i)
        r = checkedMul(r, 10);
    return r;
}

// C++ division truncates toward zero; this steps down one on a remainder with mixed signs, so -7/2
// gives -4 instead of -3.
Wide floorDivide(Wide a, Wide b)
{
    Wide q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

bool isNumber(QStringView text) { return takesWholeText(text, scan(text)); }

std::optional<double> asNumber(QStringView text)
{
    const Scanned s = scan(text);
    if (!takesWholeText(text, s))
        return std::nullopt;
    return toDouble(s);
}

double leadingValue(QStringView text) { return toDouble(scan(text)); }

// std::nearbyint uses the current rounding mode, whose default is to nearest with ties to even:
// 2.5 gives 2 and 3.5 gives 4.
double roundHalfEven(double value) { return std::nearbyint(value); }

std::optional<std::int16_t> asWhole16(double value)
{
    const double r = roundHalfEven(value);
    // The range is tested after rounding and in negated form, which also rejects NaN. So 32767.4
    // is accepted, while 32767.5 rounds to 32768 and is rejected.
    if (!(r >= -32768.0 && r <= 32767.0))
        return std::nullopt;
    return std::int16_t(r);
}

std::optional<std::int32_t> asWhole32(double value)
{
    const double r = roundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return std::nullopt;
    return std::int32_t(r);
}

std::optional<std::int16_t> wholeText16(QStringView text)
{
    const auto value = asNumber(text);
    return value ? asWhole16(*value) : std::nullopt;
}

std::optional<std::int32_t> wholeText32(QStringView text)
{
    const auto value = asNumber(text);
    return value ? asWhole32(*value) : std::nullopt;
}

QString shortestText(double value)
{
    // Both zeros, 0.0 and -0.0, give "0".
    if (value == 0.0)
        return QStringLiteral("0");
    std::array<char, 400> buffer{};
    // Fixed format with no precision gives the shortest round-trip digits without an exponent, so
    // 1e-7 prints as 0.0000001. The largest doubles need over 300 characters, which is why the
    // buffer is 400.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

QString formatDecimals(double value, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    // Rounds half away from zero at the chosen place, then trims trailing zeros: 1.23456 with 4
    // decimals gives "1.2346", and 2.50 with 2 gives "2.5". If the scaled product overflows, the
    // unrounded value is kept.
    double rounded = std::round(value * factor) / factor;
    if (!std::isfinite(rounded))
        rounded = value;
    QString text = QString::number(rounded, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A tiny negative value such as -0.00001 rounds to -0, which prints and trims to "-0".
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text;
}

// Decimal ---------------------------------------------------------------

namespace {

// Digits are accumulated into the mantissa with overflow checks, skipping leading zeros, and the
// scale is fraction digits minus exponent. Trailing zeros are stripped while the scale is
// positive, so "1.500" gives mantissa 15 at scale 1. A negative scale is folded into the mantissa,
// so "12e3" gives 12000 at scale 0.
std::optional<Decimal> decimalFrom(const Scanned& s, Decimal (*make)(Wide, int))
{
    if (!s.found)
        return std::nullopt;
    Wide mantissa = 0;
    for (char digit : s.digits) {
        if (mantissa == 0 && digit == '0')
            continue;
        mantissa = checkedAdd(checkedMul(mantissa, 10), digit - '0');
    }
    if (s.negative)
        mantissa = -mantissa;
    long long scale = s.fractionDigits - s.exponent;
    // Zero is normalised to scale 0, so "0e-999" does not throw.
    if (mantissa == 0)
        return make(0, 0);
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    // A scale above 60, or below -40, throws.
    if (scale > kMaxScale)
        throw DecimalOverflow();
    if (scale < 0) {
        if (scale < -40)
            throw DecimalOverflow();
        mantissa = checkedMul(mantissa, powerOfTen(int(-scale)));
        scale = 0;
    }
    return make(mantissa, int(scale));
}

} // namespace

std::optional<Decimal> Decimal::fromText(QStringView text)
{
    const Scanned s = scan(text);
    if (!takesWholeText(text, s))
        return std::nullopt;
    return decimalFrom(s, [](Wide m, int scale) { return Decimal(m, scale); });
}

Decimal Decimal::leadingFrom(QStringView text)
{
    // Text that does not begin with a number gives the default Decimal.
    return decimalFrom(scan(text), [](Wide m, int scale) { return Decimal(m, scale); }).value_or(Decimal());
}

Decimal Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw DecimalOverflow();
    std::array<char, 64> buffer{};
    // The shortest round-trip text of the double, for example "0.1" for 0.1, is parsed exactly, so
    // the Decimal holds 0.1 rather than the double's binary expansion.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return *fromText(QString::fromLatin1(buffer.data(), result.ptr - buffer.data()));
}

Decimal Decimal::rescaled(int scale) const
{
    // The scale is only ever raised; asking for a smaller scale returns the value unchanged.
    if (scale <= m_scale)
        return *this;
    return Decimal(checkedMul(m_mantissa, powerOfTen(scale - m_scale)), scale);
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    // Both operands are brought to the larger scale: 1.5 + 0.25 becomes 150 + 25 at scale 2, which
    // is 1.75.
    const int scale = std::max(a.m_scale, b.m_scale);
    return Decimal(checkedAdd(a.rescaled(scale).m_mantissa, b.rescaled(scale).m_mantissa), scale);
}

Decimal Decimal::operator-() const
{
    // Negating the minimum Wide would overflow.
    if (m_mantissa == std::numeric_limits<Wide>::min())
        throw DecimalOverflow();
    return Decimal(-m_mantissa, m_scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, std::int64_t factor) { return Decimal(checkedMul(a.m_mantissa, factor), a.m_scale); }

Decimal operator*(const Decimal& a, const Decimal& b)
{
    if (a.m_scale + b.m_scale > 2 * kMaxScale)
        throw DecimalOverflow();
    // Scales add: 1.5 × 0.25 is 15 × 25 = 375 at scale 3, which is 0.375.
    return Decimal(checkedMul(a.m_mantissa, b.m_mantissa), a.m_scale + b.m_scale);
}

int compare(const Decimal& a, const Decimal& b)
{
    // When the signs differ, the result is decided without rescaling either value.
    if (a.sign() != b.sign())
        return a.sign() < b.sign() ? -1 : 1;
    const int scale = std::max(a.m_scale, b.m_scale);
    const Wide x = a.rescaled(scale).m_mantissa;
    const Wide y = b.rescaled(scale).m_mantissa;
    return x < y ? -1 : x > y ? 1 : 0;
}

bool Decimal::isWhole() const { return m_scale == 0 || m_mantissa % powerOfTen(m_scale) == 0; }

Wide Decimal::floorDiv(const Decimal& a, const Decimal& b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    return floorDivide(a.rescaled(scale).m_mantissa, b.rescaled(scale).m_mantissa);
}

// Uses ceil(a/b) = -floor(-a/b).
Wide Decimal::ceilDiv(const Decimal& a, const Decimal& b) { return -floorDiv(-a, b); }

Wide Decimal::floor() const { return floorDivide(m_mantissa, powerOfTen(m_scale)); }

int Decimal::fractionAgainstHalf() const
{
    if (m_scale == 0)
        return -1;
    const Wide unit = powerOfTen(m_scale);
    // floorDivide keeps the fraction non-negative even for negative values: -2.5 has floor -3 and
    // fraction 0.5.
    const Wide fraction = m_mantissa - floorDivide(m_mantissa, unit) * unit; // 0 <= fraction < unit
    const Wide twice = fraction * 2;
    // Compares twice the fraction with one whole unit, so there is no division and no rounding.
    return twice < unit ? -1 : twice > unit ? 1 : 0;
}

Wide Decimal::roundHalfEven() const
{
    const Wide down = floor();
    const int half = fractionAgainstHalf();
    if (half < 0)
        return down;
    if (half > 0)
        return down + 1;
    // Ties go to the even neighbour: 2.5 gives 2, -2.5 gives -2, and 3.5 gives 4.
    return down % 2 == 0 ? down : down + 1;
}

double Decimal::toDouble() const
{
    // Going through the exact decimal text lets from_chars return the double nearest the exact
    // value.
    const std::string text = toString().toStdString();
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

QString Decimal::toString() const
{
    Wide m = m_mantissa < 0 ? -m_mantissa : m_mantissa;
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(m % 10)));
        m /= 10;
    } while (m != 0);
    if (m_scale > 0) {
        // Fewer digits than the scale are padded so that a zero stands before the point: mantissa
        // 5 at scale 3 becomes "0005" and then "0.005".
        if (digits.size() <= m_scale)
            digits.prepend(QString(m_scale - digits.size() + 1, u'0'));
        digits.insert(digits.size() - m_scale, u'.');
    }
    if (m_mantissa < 0)
        digits.prepend(u'-');
    return digits;
}

} // namespace orvane::autorun
