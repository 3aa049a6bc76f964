#pragma once
// The exact duration of a run: character times on the line, the motions at
// each speed number, and the delays as the run waits them (whole
// nanoseconds each). Every part is a whole count, so sums are exact and
// subtracting what is done from a whole run leaves exactly the rest.

#include "exactcount.h"

#include <QString>
#include <array>
#include <cstdint>

namespace orvane::dryrun {

inline constexpr int kSpeedNumbers = 256;

class Duration {
public:
    void addCharacters(Count characters) { m_characters += characters; }
    // `steps` moved at the speed number, the motion outlasting its echo.
    void addMotion(int speedNumber, Count steps) { m_motionSteps[std::size_t(speedNumber)] += steps; }
    void addDelay(std::int64_t nanosecondsEach, Count times);

    Duration& operator+=(const Duration& other);
    // Requires every part of `other` to be at most this one's (a part of the same run).
    Duration& operator-=(const Duration& other);
    bool operator==(const Duration&) const = default;

    Count characters() const { return m_characters; }
    Count motionSteps(int speedNumber) const { return m_motionSteps[std::size_t(speedNumber)]; }

    // The nearest whole second, an exact half going up.
    Count roundedSeconds() const;
    // The nearest double: for ratios, plans and displays that need no more.
    double seconds() const;
    double motionSeconds() const;
    double delaySeconds() const;

private:
    Count m_characters = 0;
    std::array<Count, kSpeedNumbers> m_motionSteps{};
    Count m_delaySeconds = 0;
    Count m_delayNanoseconds = 0; // below a second for each delay, summed
};

// H:MM:SS of whole seconds, the hours neither padded nor limited: 0:00:05, 12:03:00, 123456:00:01.
QString clockText(Count wholeSeconds);

} // namespace orvane::dryrun
