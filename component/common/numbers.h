#pragma once
// Readings of numbers written as text. They never depend on the process
// locale: "." is always the decimal point.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace tarnix {

// The whole text is one decimal number: blanks around it, a sign, a decimal
// point and an exponent are allowed. An empty text is not a number.
bool isNumber(QStringView text);

// The leading decimal number of the text; blanks, tabs and line feeds are
// skipped wherever they stand, reading stops at the first character that
// cannot continue the number, and a text without a leading number reads 0.
double leadingValue(QStringView text);

// The whole text as a number, or nothing when it is not one.
std::optional<double> asNumber(QStringView text);

// Nearest whole number, an exact half going to the even neighbour.
double roundHalfEven(double value);

// Rounded (halves to even) into the integer type; nothing when the rounded
// value does not fit, so the caller decides what an overflow means.
std::optional<std::int16_t> asWhole16(double value);
std::optional<std::int32_t> asWhole32(double value);

// Shortest plain decimal text with at most 15 significant digits, as numbers
// are written to profile files and shown in boxes: 4, 0.5, 1.5, 100, -2.25.
QString shortestText(double value);

} // namespace tarnix
