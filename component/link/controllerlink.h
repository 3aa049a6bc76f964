#pragma once
// The link to the controller: the serial port, the reply buffer with its two
// completion rules, and the waits. Waiting blocks the caller in the event
// loop, which goes on dispatching user-interface and serial events (so the
// receive handler, buttons, timers and host calls run nested inside a wait),
// and wakes only on events, its time-out or a stop request: it never spins.

#include "link/serialchannel.h"

#include <tarnix/linktimeouts.h>

#include <QString>
#include <memory>
#include <stdexcept>

namespace tarnix {

// Raised to the sequence that wrote when a write fails (port closed or lost).
class LinkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};


// The process-wide stop request: ends the wait in progress of whichever link
// is waiting. A request made while no wait runs is cleared by the next wait.
bool stopWaitRequested();
void requestStopWait();

class ControllerLink : public QObject {
    Q_OBJECT
public:
    // Without a channel the link uses the machine's serial ports.
    explicit ControllerLink(std::unique_ptr<SerialChannel> channel = {}, QObject* parent = nullptr);
    ~ControllerLink() override;

    bool open(int portNumber, QString* reason = nullptr);
    void close();
    bool isOpen() const;

    // Clears the buffer, sets the reply mode, writes the command and CR, and
    // waits. Throws LinkError when the write fails.
    void Exchange(const QString& command, int mode, double seconds);

    // The pieces of Exchange, for sequences that do work between them (a move
    // starts its animation after choosing the mode and before writing).
    void startReply(int mode);
    void writeCommand(const QString& command); // command and CR; throws LinkError
    void WaitReply(double seconds);

    // Blocks for a fixed time while events go on; cannot be cut short.
    void Pause(double seconds);

    const QString& strReply() const { return m_reply; }
    int intReplyMode() const { return m_replyMode; }
    bool blnReplyDone() const { return m_replyDone; }

    const LinkTimeouts& timeouts() const { return m_timeouts; }
    void setTimeouts(const LinkTimeouts& timeouts) { m_timeouts = timeouts; }

    SerialChannel& channel() { return *m_channel; }

signals:
    // The device went away while the port was open; the port is closed.
    void portLost(const QString& reason);

public:
    // Puts another channel in place of the current one (closed first).
    void setChannel(std::unique_ptr<SerialChannel> channel);

private:
    void onDataArrived();
    void waitUntil(double seconds, bool stopsOnReply);

    std::unique_ptr<SerialChannel> m_channel;
    QString m_reply;
    int m_replyMode = 0;
    bool m_replyDone = false;
    LinkTimeouts m_timeouts;
};

// Holds a busy flag true for the life of a command sequence and clears it
// however the sequence ends, an exception included.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyScope() { m_flag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_flag;
};

} // namespace tarnix
