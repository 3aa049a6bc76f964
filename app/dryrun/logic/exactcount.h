#pragma once
// Whole numbers that no project can make wrap: counts of commands, of
// character times and of steps reach beyond 64 bits when cycles and running
// times are both near 2^31, so they are held in 128 bits, and sums of
// fractions whose common denominator is larger still in a natural number of
// any length.

#include <QString>
#include <cstdint>
#include <vector>

namespace orvane::dryrun {

__extension__ typedef unsigned __int128 Count;
__extension__ typedef __int128 Signed;

// Plain decimal text: no sign, no separators.
QString countText(Count value);

// Decimal digits of a magnitude; 1 for 0.
int decimalDigits(Count magnitude);
Count magnitudeOf(Signed value);

// Floor and ceiling of a / b, b > 0.
Signed floorDivide(Signed a, Signed b);
Signed ceilDivide(Signed a, Signed b);

// The sum of the decimal digits of |base + c·cycleShift + r·repetitionShift|
// over c = 0 .. cycles − 1 and r = 1 .. repetitions: the length of every
// position a step's repetitions read back, over every cycle. Its cost grows
// with the number of decimal orders the positions cross, not with the counts.
Count digitSum(Signed base, Signed cycleShift, Count cycles, Signed repetitionShift, Count repetitions);

// A natural number of any size, for the exact sum of fractions.
class Natural {
public:
    Natural() = default;
    explicit Natural(Count value);

    Natural& operator+=(const Natural& other);
    // Requires *this >= other.
    Natural& operator-=(const Natural& other);
    Natural& operator*=(std::uint64_t factor);
    friend Natural operator*(Natural a, std::uint64_t factor) { return a *= factor; }
    // Remainder of a division by a small number.
    std::uint64_t operator%(std::uint64_t divisor) const;
    // Division by a small number that divides it exactly.
    Natural& divideExactly(std::uint64_t divisor);
    friend int compare(const Natural& a, const Natural& b);
    friend bool operator>=(const Natural& a, const Natural& b) { return compare(a, b) >= 0; }

private:
    void trim();
    std::vector<std::uint32_t> m_limbs; // least significant first
};

// A fraction numerator / denominator with a small denominator.
struct SmallFraction {
    Count numerator = 0;
    std::uint64_t denominator = 1;
};

// floor(Σ fractions), exactly, for fractions whose numerators are smaller
// than their denominators (the sum then stays small).
Count floorOfSum(const std::vector<SmallFraction>& fractions);

} // namespace orvane::dryrun
