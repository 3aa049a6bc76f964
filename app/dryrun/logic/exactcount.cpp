#include "exactcount.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

namespace orvane::dryrun {

QString countText(Count value)
{
    char digits[40];
    int at = 40;
    do {
        digits[--at] = char('0' + int(value % 10));
        value /= 10;
    } while (value != 0);
    return QString::fromLatin1(digits + at, 40 - at);
}

namespace {

// 10^0 .. 10^38, all a 128-bit count holds.
constexpr int kPowers = 39;
constexpr std::array<Count, kPowers> powersOfTen()
{
    std::array<Count, kPowers> powers{};
    Count power = 1;
    for (Count& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}
constexpr std::array<Count, kPowers> kPowerOfTen = powersOfTen();

} // namespace

int decimalDigits(Count magnitude)
{
    int digits = 1;
    while (digits < kPowers && magnitude >= kPowerOfTen[std::size_t(digits)])
        ++digits;
    return digits;
}

Count magnitudeOf(Signed value) { return value < 0 ? Count(0) - Count(value) : Count(value); }

Signed floorDivide(Signed a, Signed b)
{
    const Signed q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

Signed ceilDivide(Signed a, Signed b) { return -floorDivide(-a, b); }

namespace {

// Σ floor((a·i + b) / m) for i = 0 .. n − 1; m > 0, a >= 0. The callers keep
// the terms within a range of about the running time, so nothing overflows;
// once a and b are below m the rest fits 64 bits, which divide faster.
Signed floorSum(Signed n, Signed m, Signed a, Signed b)
{
    if (n <= 0)
        return 0;
    const Signed shift = floorDivide(b, m);
    Signed sum = n * shift + (n - 1) * n / 2 * (a / m);
    b -= shift * m;
    a %= m;
    std::uint64_t n64 = std::uint64_t(n), m64 = std::uint64_t(m), a64 = std::uint64_t(a), b64 = std::uint64_t(b);
    while (true) {
        if (a64 >= m64) {
            sum += Signed(n64 - 1) * Signed(n64) / 2 * Signed(a64 / m64);
            a64 %= m64;
        }
        if (b64 >= m64) {
            sum += Signed(n64) * Signed(b64 / m64);
            b64 %= m64;
        }
        const Count top = Count(a64) * n64 + b64;
        if (top < m64)
            return sum;
        n64 = std::uint64_t(top / m64);
        b64 = std::uint64_t(top % m64);
        std::swap(m64, a64);
    }
}

// Number of c in [0, cycles) with c·shift >= need, shift >= 0.
Signed cyclesReaching(Signed shift, Signed cycles, Signed need)
{
    if (need <= 0)
        return cycles;
    if (shift == 0)
        return 0;
    return cycles - std::min(cycles, ceilDivide(need, shift));
}

// Number of (c, r), c in [0, cycles), r in [1, repetitions], with
// base + c·cycleShift + r·step >= threshold.
Signed countAtLeast(Signed base, Signed cycleShift, Signed cycles, Signed step, Signed repetitions, Signed threshold)
{
    if (cycles <= 0 || repetitions <= 0)
        return 0;
    // Both shifts made non-negative by counting c and r from the other end.
    if (step < 0) {
        base += (repetitions + 1) * step;
        step = -step;
    }
    if (cycleShift < 0) {
        base += (cycles - 1) * cycleShift;
        cycleShift = -cycleShift;
    }
    if (step == 0)
        return repetitions * cyclesReaching(cycleShift, cycles, threshold - base);
    // In cycle c the repetitions from ceil((threshold − base − c·cycleShift) / step) on count.
    const Signed need = threshold - base;
    const auto firstCounting = [&](Signed c) { return ceilDivide(need - c * cycleShift, step); };
    if (cycleShift == 0)
        return cycles * std::clamp<Signed>(repetitions + 1 - firstCounting(0), 0, repetitions);
    // Cycles before `some` count none, from `all` on every repetition counts.
    const Signed some = std::clamp<Signed>(ceilDivide(need - repetitions * step, cycleShift), 0, cycles);
    const Signed all = std::clamp<Signed>(ceilDivide(need - step, cycleShift), some, cycles);
    const Signed partial = all - some;
    // Σ (repetitions + 1 − ceil((need − c·cycleShift) / step)) over the partial cycles.
    const Signed sum = partial * (repetitions + 1) + floorSum(partial, step, cycleShift, some * cycleShift - need);
    return sum + (cycles - all) * repetitions;
}

} // namespace

Count digitSum(Signed base, Signed cycleShift, Count cycles, Signed repetitionShift, Count repetitions)
{
    if (cycles == 0 || repetitions == 0)
        return 0;
    const Signed c = Signed(cycles);
    const Signed r = Signed(repetitions);
    // A linear function takes its extremes over the rectangle at its corners.
    Count largest = 0;
    Signed lowest = 0, highest = 0;
    bool first = true;
    for (Signed corner : {base + repetitionShift, base + r * repetitionShift, base + (c - 1) * cycleShift + repetitionShift,
                          base + (c - 1) * cycleShift + r * repetitionShift}) {
        largest = std::max(largest, magnitudeOf(corner));
        lowest = first ? corner : std::min(lowest, corner);
        highest = first ? corner : std::max(highest, corner);
        first = false;
    }
    // Every position has one digit, and one more for each power of ten it
    // reaches. Only the powers between the lowest and the highest position
    // of a side need counting; the others are reached by all or by none.
    const Count all = cycles * repetitions;
    Count sum = all;
    const int mostDigits = decimalDigits(largest);
    for (int digits = 2; digits <= mostDigits; ++digits) {
        const Signed power = Signed(kPowerOfTen[std::size_t(digits - 1)]);
        for (const Signed sign : {1, -1}) {
            const Signed top = sign > 0 ? highest : -lowest;
            const Signed bottom = sign > 0 ? lowest : -highest;
            if (top < power)
                continue;
            if (bottom >= power)
                sum += all;
            else
                sum += Count(countAtLeast(sign * base, sign * cycleShift, c, sign * repetitionShift, r, power));
        }
    }
    return sum;
}

// ---------------------------------------------------------------- Natural

Natural::Natural(Count value)
{
    while (value != 0) {
        m_limbs.push_back(std::uint32_t(value));
        value >>= 32;
    }
}

void Natural::trim()
{
    while (!m_limbs.empty() && m_limbs.back() == 0)
        m_limbs.pop_back();
}

Natural& Natural::operator+=(const Natural& other)
{
    m_limbs.resize(std::max(m_limbs.size(), other.m_limbs.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < m_limbs.size(); ++i) {
        carry += std::uint64_t(m_limbs[i]) + (i < other.m_limbs.size() ? other.m_limbs[i] : 0);
        m_limbs[i] = std::uint32_t(carry);
        carry >>= 32;
    }
    trim();
    return *this;
}

Natural& Natural::operator-=(const Natural& other)
{
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < m_limbs.size(); ++i) {
        std::int64_t value = std::int64_t(m_limbs[i]) - (i < other.m_limbs.size() ? other.m_limbs[i] : 0) - borrow;
        borrow = value < 0 ? 1 : 0;
        m_limbs[i] = std::uint32_t(value + (borrow << 32));
    }
    trim();
    return *this;
}

Natural& Natural::operator*=(std::uint64_t factor)
{
    // Two 32-bit halves, so every partial product fits 128 bits.
    Count carry = 0;
    for (std::uint32_t& limb : m_limbs) {
        carry += Count(limb) * factor;
        limb = std::uint32_t(carry);
        carry >>= 32;
    }
    while (carry != 0) {
        m_limbs.push_back(std::uint32_t(carry));
        carry >>= 32;
    }
    trim();
    return *this;
}

std::uint64_t Natural::operator%(std::uint64_t divisor) const
{
    Count rest = 0;
    for (auto limb = m_limbs.rbegin(); limb != m_limbs.rend(); ++limb)
        rest = ((rest << 32) | *limb) % divisor;
    return std::uint64_t(rest);
}

Natural& Natural::divideExactly(std::uint64_t divisor)
{
    Count rest = 0;
    for (auto limb = m_limbs.rbegin(); limb != m_limbs.rend(); ++limb) {
        const Count value = (rest << 32) | *limb;
        *limb = std::uint32_t(value / divisor);
        rest = value % divisor;
    }
    trim();
    return *this;
}

int compare(const Natural& a, const Natural& b)
{
    if (a.m_limbs.size() != b.m_limbs.size())
        return a.m_limbs.size() < b.m_limbs.size() ? -1 : 1;
    for (std::size_t i = a.m_limbs.size(); i-- > 0;)
        if (a.m_limbs[i] != b.m_limbs[i])
            return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
    return 0;
}

Count floorOfSum(const std::vector<SmallFraction>& fractions)
{
    Natural common(1);
    for (const SmallFraction& f : fractions)
        common *= f.denominator / std::gcd(common % f.denominator, f.denominator);
    Natural numerator;
    for (const SmallFraction& f : fractions) {
        Natural part = common;
        part.divideExactly(f.denominator);
        numerator += part * std::uint64_t(f.numerator);
    }
    // Each fraction is below 1, so the whole part is below their number.
    Count whole = 0;
    while (numerator >= common) {
        numerator -= common;
        ++whole;
    }
    return whole;
}

} // namespace orvane::dryrun
