#pragma once
// Readings of numbers written as text. They never depend on the process
// locale: "." is always the decimal point.
//
// One rule of white space serves both readings: blanks, tabs and line feeds
// are skipped wherever they stand, before, inside and after the number; every
// other character, carriage returns, vertical tabs, form feeds and
// non-breaking or other Unicode spaces among them, ends the number.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace tarnix {

// The whole text is one decimal number: exactly the texts whose leading
// number (see leadingValue) takes in every character. A sign, a decimal
// point, an exponent and skipped blanks are allowed; an empty text, a text
// of blanks only, and "inf" or "nan" are not numbers.
bool isNumber(QStringView text);

// The leading decimal number of the text; blanks, tabs and line feeds are
// skipped wherever they stand, reading stops at the first character that
// cannot continue the number, and a text without a leading number reads 0.
// An exponent too large gives an infinite value ("1e999"), one too small 0;
// nothing reads as "not a number".
double leadingValue(QStringView text);

// The whole text as a number, or nothing when it is not one. The number may
// be infinite ("1e999"); callers that need a finite one check it.
std::optional<double> asNumber(QStringView text);

// Nearest whole number, an exact half going to the even neighbour.
double roundHalfEven(double value);

// Rounded (halves to even) into the integer type; nothing when the rounded
// value does not fit, so the caller decides what an overflow means.
std::optional<std::int16_t> asWhole16(double value);
std::optional<std::int32_t> asWhole32(double value);

// Longest text shortestText writes in plain form; a number whose plain text
// would be longer is written with an exponent, so that every number text
// fits a profile-file value (which is cut at 254 characters) and reads back.
inline constexpr int kPlainNumberTextMax = 254;

// Shortest plain decimal text with at most 15 significant digits, as numbers
// are written to profile files and shown in boxes: 4, 0.5, 1.5, 100, -2.25,
// 100000000000000000000. Minus zero is "0". Beyond kPlainNumberTextMax
// characters the form is a mantissa and an exponent: "1e308", "1e-320",
// "-2.5e300". A finite value never becomes an infinite text: where rounding
// to 15 digits would pass the largest double, the digits are cut instead.
// Infinities and "not a number" are "inf", "-inf" and "nan": isNumber refuses
// them and asNumber gives nothing for them, so none of them is ever taken as
// a finite number (leadingValue, which reads any text, reads them as 0, which
// is why nothing writes them to a file).
QString shortestText(double value);

} // namespace tarnix
