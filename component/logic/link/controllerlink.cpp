#include "controllerlink.h"

#include "logic/link/linklog.h"
#include "logic/link/protocol.h"
#include "logic/link/qserialchannel.h"

#include <QCoreApplication>
#include <climits>
#include <chrono>
#include <cmath>

namespace tarnix {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

ControllerLink::ControllerLink(std::unique_ptr<SerialChannel> channel, QObject* parent)
    : QObject(parent)
{
    setChannel(channel ? std::move(channel) : std::make_unique<QSerialChannel>());
}

ControllerLink::~ControllerLink() { close(); }

void ControllerLink::setChannel(std::unique_ptr<SerialChannel> channel)
{
    if (m_channel)
        close();
    m_channel = std::move(channel);
    connect(m_channel.get(), &SerialChannel::dataArrived, this, &ControllerLink::onDataArrived);
    connect(m_channel.get(), &SerialChannel::lost, this, &ControllerLink::onLost);
}

bool ControllerLink::open(int portNumber, OpenFailure* failure)
{
    if (m_abandoned)
        return false;
    const bool opened = m_channel->open(portNumber, failure);
    if (opened)
        qCDebug(lcLink) << "port" << portNumber << "opened";
    else
        qCDebug(lcLink) << "port" << portNumber << "not opened:"
                        << (failure ? describeOpenFailure(*failure, true) : QString());
    return opened;
}

bool ControllerLink::open(int portNumber, QString* reason)
{
    OpenFailure failure;
    const bool opened = open(portNumber, &failure);
    if (!opened && reason)
        *reason = describeOpenFailure(failure, true);
    return opened;
}

void ControllerLink::close()
{
    if (m_channel->isOpen())
        qCDebug(lcLink) << "port closed";
    m_channel->close();
    ++m_closings;
}

void ControllerLink::abandon()
{
    m_abandoned = true;
    close();
}

void ControllerLink::onLost(const QString& reason)
{
    qCDebug(lcLink) << "device lost:" << reason;
    // A wait for a device that is gone could only end at its time-out.
    ++m_losses;
    emit portLost(reason);
}

bool ControllerLink::isOpen() const { return m_channel->isOpen(); }

void ControllerLink::Exchange(const QString& command, int mode, double seconds)
{
    startReply(mode);
    writeCommand(command);
    WaitReply(seconds);
}

void ControllerLink::startReply(int mode)
{
    m_reply.clear();
    m_replyOverflow = false;
    m_replyMode = mode;
}

void ControllerLink::writeCommand(const QString& command)
{
    const QByteArray bytes = (command + protocol::kCommandEnd).toLatin1();
    if (lcLink().isDebugEnabled())
        m_writtenAt = Clock::now();
    qCDebug(lcLink) << "sent" << bytes;
    if (!m_channel->write(bytes)) {
        qCDebug(lcLink) << "write failed";
        throw LinkError("the command could not be written to the serial port");
    }
}

double ControllerLink::millisecondsSinceWrite() const
{
    return std::chrono::duration<double, std::milli>(Clock::now() - m_writtenAt).count();
}

void ControllerLink::onDataArrived()
{
    // The controller speaks ASCII; Latin-1 keeps every byte as one character.
    const QByteArray arrived = m_channel->readAll();
    qCDebug(lcLink) << "received" << arrived << "at" << millisecondsSinceWrite() << "ms";
    if (m_replyOverflow)
        return; // drained and dropped until the next exchange
    if (m_reply.size() + arrived.size() > kReplyLimit) {
        m_replyOverflow = true;
        return;
    }
    m_reply += QString::fromLatin1(arrived);
    // Only the end of the whole buffer counts: a terminator followed by more
    // characters in the same read does not complete the reply.
    if (protocol::replyComplete(m_replyMode, m_reply))
        m_replyDone = true;
}

void ControllerLink::WaitReply(double seconds)
{
    m_stopWaitRequested = false;
    m_replyDone = false;
    const bool deviceLost = waitUntil(seconds, true);
    qCDebug(lcLink) << "reply" << m_reply
                    << (m_replyOverflow ? "overflowed"
                            : m_replyDone ? "complete"
                            : deviceLost  ? "cut off, the device is gone"
                                          : "incomplete")
                    << "at" << millisecondsSinceWrite() << "ms";
    if (m_replyOverflow)
        throw LinkError("the reply outgrew the reply buffer");
    // What arrived before the device went away is no answer: read as one, a
    // missing position would become step 0 on an axis that stands elsewhere.
    if (deviceLost && !m_replyDone)
        throw LinkError("the device went away before its reply was complete");
}

void ControllerLink::Pause(double seconds) { waitUntil(seconds, false); }

bool ControllerLink::waitUntil(double seconds, bool stopsOnReply)
{
    if (m_abandoned)
        return false;
    // A time-out that is not a number (a host's mistake) would never pass
    // and cannot become a timer interval: it waits like one of zero.
    if (std::isnan(seconds))
        seconds = 0;
    const Clock::time_point start = Clock::now();
    const std::uint64_t closingsAtStart = m_closings;
    const std::uint64_t lossesAtStart = m_losses;
    ++m_waitDepth;
    struct DepthGuard {
        ControllerLink& link;
        ~DepthGuard() { --link.m_waitDepth; }
    } depthGuard{*this};
    // The timer only wakes the event loop at the time-out (its events need
    // no handling); every pass below blocks until some event has been
    // dispatched, so nothing spins. It repeats: a nested wait that takes
    // one of its events cannot leave this wait without a wake-up.
    const double ms = seconds * 1000.0;
    struct Deadline {
        ControllerLink& link;
        int id;
        ~Deadline() { link.killTimer(id); }
    } deadline{*this, startTimer(ms <= 0 ? 0 : ms > double(INT_MAX) ? INT_MAX : int(ms) + 1, Qt::PreciseTimer)};
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (m_losses != lossesAtStart)
            return true;
        if (m_abandoned)
            return false;
        if (m_closings != closingsAtStart) {
            qCDebug(lcLink) << "the port was closed during the wait";
            return true; // nothing more can arrive: ends like a lost device
        }
        if (stopsOnReply) {
            if (m_replyDone || m_replyOverflow)
                return false;
            if (m_stopWaitRequested) {
                m_stopWaitRequested = false;
                qCDebug(lcLink) << "a stop request ends the wait";
                return false;
            }
        }
        if (secondsSince(start) > seconds) {
            if (stopsOnReply)
                qCDebug(lcLink) << "no complete reply within" << seconds << "s";
            return false;
        }
    }
}

} // namespace tarnix
