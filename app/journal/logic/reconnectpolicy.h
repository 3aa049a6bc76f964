#pragma once
// When to try to reconnect after the device went away: every second for two
// minutes after the loss, one attempt at a time, never blocking the thread.
// Whoever makes the attempts listens to attemptDue and reports each attempt's
// end; the policy says when to try again, and when it has given up.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

namespace orvane::journal {

// A port as the component resolves it: the device, and whether
// SerialPorts.ini names it (else it is the machine's n-th serial device).
struct ResolvedPort {
    QString device;
    bool mapped = false;
};

// Whether an attempt may open the port now: when SerialPorts.ini names a
// device for it, or when it still falls on the very device that went away;
// never on the next device of the machine that the port's number falls on
// once the lost one is gone (or its entry was removed).
bool mayReopen(const ResolvedPort& lost, const ResolvedPort& now);

class ReconnectPolicy : public QObject {
    Q_OBJECT
public:
    struct Timing {
        std::chrono::milliseconds interval{1000};
        std::chrono::milliseconds limit{120000};
    };

    explicit ReconnectPolicy(Timing timing, QObject* parent = nullptr);
    explicit ReconnectPolicy(QObject* parent = nullptr) : ReconnectPolicy(Timing{}, parent) { }

    // The device of the port went away: attempts begin one interval later.
    void deviceLost(int port);
    // The attempt that attemptDue asked for has ended.
    void attemptEnded(bool connected);
    // The user connected or disconnected by hand: no more attempts.
    void cancel();

    bool retrying() const { return m_port != 0; }
    int port() const { return m_port; }
    // Whole seconds until the policy gives up (0 when not retrying).
    int secondsLeft() const;

signals:
    void attemptDue(int port);
    // After the loss and after every attempt that failed.
    void waiting(int port, int secondsLeft);
    void reconnected(int port);
    void gaveUp(int port);

private:
    void attemptNow();
    void end();

    Timing m_timing;
    QTimer m_next;
    QElapsedTimer m_sinceLoss;
    QElapsedTimer m_sinceAttempt;
    int m_port = 0;
    bool m_attempting = false;
};

} // namespace orvane::journal
