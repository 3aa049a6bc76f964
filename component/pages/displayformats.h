#pragma once
// Number formats of the position and speed displays.

#include <QString>
#include <cstdint>

namespace tarnix {

// Fixed decimals: "0.000" (3) for millimetres, "0.00000" (5) for degrees.
QString withDecimals(double value, int decimals);

// A whole number with at least `digits` digits, "-" in front when negative:
// "000000" gives 001200 and -000012.
QString zeroPadded(std::int64_t value, int digits = 6);

// At least three digits before the point and exactly three after: "000.000".
QString paddedThreeDecimals(double value);

} // namespace tarnix
