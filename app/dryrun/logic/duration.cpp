/*
 * Keeps the parts of a duration as whole counts and turns them into seconds only when they are
 * read. Those parts are characters, steps per speed number, whole delay seconds, and the
 * sub-second rests of the delays summed in nanoseconds. roundedSeconds stays exact by adding the
 * whole quotients of each part and passing their remainders to floorOfSum. The double readers
 * serve plans and displays, and clockText formats a count of whole seconds.
 */
#include "duration.h"

#include "linemodel.h"

#include <vector>

namespace orvane::dryrun {

namespace {
constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
}

void Duration::addDelay(std::int64_t nanosecondsEach, Count times)
{
    // Zero and negative delays add nothing.
    if (nanosecondsEach <= 0)
        return;
    // Each delay is split before multiplying: 2.5 s taken 4 times adds 8 s and 2,000,000,000 ns,
    // and the nanosecond sum is not carried into seconds here.
    m_delaySeconds += Count(nanosecondsEach / kNanosecondsPerSecond) * times;
    m_delayNanoseconds += Count(nanosecondsEach % kNanosecondsPerSecond) * times;
}

Duration& Duration::operator+=(const Duration& other)
{
    m_characters += other.m_characters;
    for (int n = 0; n < kSpeedNumbers; ++n)
        m_motionSteps[std::size_t(n)] += other.m_motionSteps[std::size_t(n)];
    m_delaySeconds += other.m_delaySeconds;
    m_delayNanoseconds += other.m_delayNanoseconds;
    return *this;
}

Duration& Duration::operator-=(const Duration& other)
{
    m_characters -= other.m_characters;
    for (int n = 0; n < kSpeedNumbers; ++n)
        m_motionSteps[std::size_t(n)] -= other.m_motionSteps[std::size_t(n)];
    m_delaySeconds -= other.m_delaySeconds;
    m_delayNanoseconds -= other.m_delayNanoseconds;
    return *this;
}

Count Duration::roundedSeconds() const
{
    // The whole seconds of each part, then the exact sum of what is left of
    // them and of one half.
    Count whole = m_characters / line::kCharactersPerSecond + m_delaySeconds
                  + m_delayNanoseconds / kNanosecondsPerSecond;
    // The half makes the floor round to the nearest second: a whole of 10 with remainders 0.3 and
    // 0.2 gives floor(0.5 + 0.5) = 1, so 11.
    std::vector<SmallFraction> rest{{1, 2},
                                    {m_characters % line::kCharactersPerSecond, line::kCharactersPerSecond},
                                    {m_delayNanoseconds % kNanosecondsPerSecond, kNanosecondsPerSecond}};
    for (int n = 0; n < kSpeedNumbers; ++n) {
        const Count steps = m_motionSteps[std::size_t(n)];
        // Speed numbers without steps are skipped, so their denominators do not enlarge the common
        // denominator floorOfSum builds.
        if (steps == 0)
            continue;
        // The motion time at a speed number is steps × kMotionNumerator / its denominator: the
        // quotient joins the whole seconds and the remainder becomes one more fraction.
        const std::uint64_t denominator = line::motionDenominator(n);
        const Count numerator = steps * line::kMotionNumerator;
        whole += numerator / denominator;
        rest.push_back({numerator % denominator, denominator});
    }
    return whole + floorOfSum(rest);
}

double Duration::motionSeconds() const
{
    double seconds = 0;
    for (int n = 0; n < kSpeedNumbers; ++n)
        seconds += double(m_motionSteps[std::size_t(n)]) * double(line::kMotionNumerator)
                   / double(line::motionDenominator(n));
    return seconds;
}

double Duration::delaySeconds() const { return double(m_delaySeconds) + double(m_delayNanoseconds) / 1e9; }

double Duration::seconds() const
{
    return double(m_characters) / line::kCharactersPerSecond + motionSeconds() + delaySeconds();
}

QString clockText(Count wholeSeconds)
{
    // Minutes and seconds are padded to two digits; hours go through countText, unpadded and
    // unlimited.
    const auto twoDigits = [](Count value) { return QStringLiteral("%1").arg(int(value), 2, 10, QChar(u'0')); };
    return countText(wholeSeconds / 3600) + u':' + twoDigits(wholeSeconds / 60 % 60) + u':'
           + twoDigits(wholeSeconds % 60);
}

} // namespace orvane::dryrun
