#pragma once
// The link to the controller: the serial port, the reply buffer with its two
// completion rules, and the waits. Waiting blocks the caller in the event
// loop, which goes on dispatching user-interface and serial events (so the
// receive handler, buttons, timers and host calls run nested inside a wait),
// and wakes only on events, its time-out or a stop request: it never spins.

#include "logic/link/serialchannel.h"

#include <tarnix/linktimeouts.h>

#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace tarnix {

// What ends a command sequence early: the link's own errors and the
// sequences' (an unreadable number, an unusable parameter). Each sequence
// catches it by its own failure rule; nothing else is caught.
class ControllerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised to the sequence that wrote when a write fails (port closed or lost),
// and to the sequence that waits when its reply outgrows the buffer.
class LinkError : public ControllerError {
public:
    using ControllerError::ControllerError;
};


class ControllerLink : public QObject {
    Q_OBJECT
public:
    // Without a channel the link uses the machine's serial ports.
    explicit ControllerLink(std::unique_ptr<SerialChannel> channel = {}, QObject* parent = nullptr);
    ~ControllerLink() override;

    bool open(int portNumber, OpenFailure* failure = nullptr);
    // The same, with the reason as an English sentence.
    bool open(int portNumber, QString* reason);
    void close();
    bool isOpen() const;

    // Clears the buffer, sets the reply mode, writes the command and CR, and
    // waits. Throws LinkError when the write fails, the reply overflows or the
    // device goes away before the reply is complete.
    void Exchange(const QString& command, int mode, double seconds);

    // The pieces of Exchange, for sequences that do work between them (a move
    // starts its animation after choosing the mode and before writing).
    void startReply(int mode);
    void writeCommand(const QString& command); // command and CR; throws LinkError
    // Ends at the reply, a stop request, the time-out, or at once when the
    // device goes away. Throws LinkError when the reply outgrew the buffer,
    // or when the device went away before the reply was complete.
    void WaitReply(double seconds);

    // Blocks for a fixed time while events go on; only the loss of the
    // device or abandon() cut it short.
    void Pause(double seconds);

    // Ends this link's reply wait in progress (a stop of the motion it waits
    // for). A request made while no reply wait runs is cleared by the next one.
    void requestStopWait() { m_stopWaitRequested = true; }
    bool stopWaitRequested() const { return m_stopWaitRequested; }

    // The owner is going away: closes the port and ends the wait in
    // progress, and every later one, at once.
    void abandon();

    // The longest reply the buffer holds (the controller's replies are a few
    // dozen characters).
    static constexpr qsizetype kReplyLimit = 4096;

    // A wait runs further down the stack: whatever runs now was called from
    // an event handler inside it.
    bool waiting() const { return m_waitDepth > 0; }

    const QString& strReply() const { return m_reply; }
    int intReplyMode() const { return m_replyMode; }
    bool blnReplyDone() const { return m_replyDone; }

    const LinkTimeouts& timeouts() const { return m_timeouts; }
    void setTimeouts(const LinkTimeouts& timeouts) { m_timeouts = timeouts; }

    SerialChannel& channel() { return *m_channel; }

    // Puts another channel in place of the current one (closed first).
    void setChannel(std::unique_ptr<SerialChannel> channel);

signals:
    // The device went away while the port was open; the port is closed and
    // the wait in progress has ended.
    void portLost(const QString& reason);

private:
    void onDataArrived();
    void onLost(const QString& reason);
    // True when the wait ended because the device went away.
    bool waitUntil(double seconds, bool stopsOnReply);
    // For the trace: the time since the last command was written.
    double millisecondsSinceWrite() const;
    // Counts the closings of the port: a wait that sees it change had its
    // port closed under it (a host's PortClose from inside the wait) and
    // could only end at its time-out, however long.
    std::uint64_t m_closings = 0;
    // Counts the losses of the device, for the same reason: a wait ends at a
    // loss during it, a wait begun after one (on a reopened port) does not.
    std::uint64_t m_losses = 0;

    std::unique_ptr<SerialChannel> m_channel;
    QString m_reply;
    int m_replyMode = 0;
    bool m_replyDone = false;
    // A reply longer than any the controller gives: a device streaming
    // characters without a line end. The wait ends and the exchange fails.
    bool m_replyOverflow = false;
    bool m_abandoned = false;
    bool m_stopWaitRequested = false;
    int m_waitDepth = 0;
    LinkTimeouts m_timeouts;
    // When the last command was written; taken only while the trace is on.
    std::chrono::steady_clock::time_point m_writtenAt;
};

} // namespace tarnix
