/*
 * Paces reconnection after a device is lost: deviceLost starts the clock and the first wait,
 * attemptNow emits attemptDue when the wait ends, and attemptEnded either finishes with
 * reconnected, gives up once the limit has passed since the loss, or schedules the next attempt.
 * Only one attempt runs at a time, and end stops the timer and clears the port and the attempt
 * flag.
 */
#include "reconnectpolicy.h"

#include <algorithm>

namespace orvane::journal {

bool mayReopen(const ResolvedPort& lost, const ResolvedPort& now)
{
    // A port that now resolves to no device never reopens; a mapped one may reopen on any device,
    // an unmapped one only on the same device, so lost "ttyUSB0" and unmapped "ttyUSB1" give
    // false.
    return !now.device.isEmpty() && (now.mapped || now.device == lost.device);
}

ReconnectPolicy::ReconnectPolicy(Timing timing, QObject* parent) : QObject(parent), m_timing(timing)
{
    m_next.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, &ReconnectPolicy::attemptNow);
}

void ReconnectPolicy::deviceLost(int port)
{
    m_port = port;
    m_attempting = false;
    m_sinceLoss.start();
    m_next.start(m_timing.interval);
    emit waiting(m_port, secondsLeft());
}

int ReconnectPolicy::secondsLeft() const
{
    if (!retrying())
        return 0;
    const qint64 left = m_timing.limit.count() - m_sinceLoss.elapsed();
    // Rounded up to whole seconds: 1500 ms left show 2, and nothing or less than nothing left
    // shows 0.
    return int(std::max<qint64>(0, (left + 999) / 1000));
}

void ReconnectPolicy::attemptNow()
{
    // A timeout while an attempt is still running is ignored, so attempts never overlap.
    if (!retrying() || m_attempting)
        return;
    if (m_sinceLoss.elapsed() >= m_timing.limit.count()) {
        // The port is saved before end clears it, so gaveUp still names it.
        const int port = m_port;
        end();
        emit gaveUp(port);
        return;
    }
    m_attempting = true;
    m_sinceAttempt.start();
    emit attemptDue(m_port);
}

void ReconnectPolicy::attemptEnded(bool connected)
{
    if (!retrying() || !m_attempting)
        return;
    m_attempting = false;
    const int port = m_port;
    if (connected) {
        end();
        emit reconnected(port);
        return;
    }
    if (m_sinceLoss.elapsed() >= m_timing.limit.count()) {
        end();
        emit gaveUp(port);
        return;
    }
    // Every interval from the start of the last attempt; an attempt that
    // took longer (a device that answers nothing) is followed at once.
    m_next.start(std::chrono::milliseconds(std::max<qint64>(0, m_timing.interval.count() - m_sinceAttempt.elapsed())));
    emit waiting(port, secondsLeft());
}

void ReconnectPolicy::cancel() { end(); }

void ReconnectPolicy::end()
{
    m_next.stop();
    m_port = 0;
    m_attempting = false;
}

} // namespace orvane::journal
