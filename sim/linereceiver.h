#pragma once
// The line from the client to the controller. A character the client writes
// has arrived only once it has crossed the line: one character time after the
// character before it arrived, or after it was written, whichever is later.
// Without pacing the character time is zero and a character arrives as it is
// written. Time is in seconds on any clock that only goes forward.

#include <QByteArray>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

namespace brellsim {

// Characters that arrive together, and when.
struct Arrival {
    double at = 0;
    QByteArray bytes;

    bool operator==(const Arrival&) const = default;
};

class LineReceiver {
public:
    explicit LineReceiver(double characterTime);

    // Bytes the client wrote, noticed at `writtenAt`.
    void write(const QByteArray& bytes, double writtenAt);
    // When the next character on its way arrives; nothing when none is.
    std::optional<double> nextArrival() const;
    // Takes the characters that have arrived by `now`, in order.
    std::vector<Arrival> take(double now);

private:
    struct Timed {
        double at;
        char byte;
    };
    double m_characterTime;
    double m_lastArrival = -std::numeric_limits<double>::infinity(); // the line has always been free
    std::deque<Timed> m_queue;
};

} // namespace brellsim
