/*
 * Forwards the inner port's signals as its own and copies every read into a buffer, which
 * takeReceived hands over and empties in one step.
 */
#include "recordingchannel.h"

namespace orvane::dryrun {

RecordingChannel::RecordingChannel()
{
    connect(&m_port, &SerialChannel::dataArrived, this, &SerialChannel::dataArrived);
    connect(&m_port, &SerialChannel::lost, this, &SerialChannel::lost);
}

QByteArray RecordingChannel::readAll()
{
    const QByteArray bytes = m_port.readAll();
    m_received += bytes;
    return bytes;
}

QByteArray RecordingChannel::takeReceived() { return std::exchange(m_received, {}); }

} // namespace orvane::dryrun
