/*
 * Queues each written byte with its arrival time and hands the arrivals out in order: write sets
 * the times, and nextArrival and take read them from the front.
 */
#include "linereceiver.h"

#include <algorithm>

namespace brellsim {

LineReceiver::LineReceiver(double characterTime)
    : m_characterTime(std::max(0.0, characterTime))
{
}

void LineReceiver::write(const QByteArray& bytes, double writtenAt)
{
    for (char byte : bytes) {
        // A byte arrives one character time after the later of its write and the previous arrival:
        // with time c, two bytes written at 5 to an idle line arrive at 5 + c and 5 + 2c.
        m_lastArrival = std::max(m_lastArrival, writtenAt) + m_characterTime;
        m_queue.push_back({m_lastArrival, byte});
    }
}

std::optional<double> LineReceiver::nextArrival() const
{
    if (m_queue.empty())
        return std::nullopt;
    return m_queue.front().at;
}

std::vector<Arrival> LineReceiver::take(double now)
{
    std::vector<Arrival> arrivals;
    while (!m_queue.empty() && m_queue.front().at <= now) {
        const Timed timed = m_queue.front();
        m_queue.pop_front();
        if (arrivals.empty() || arrivals.back().at != timed.at)
            arrivals.push_back({timed.at, {}});
        arrivals.back().bytes.append(timed.byte);
    }
    return arrivals;
}

} // namespace brellsim
