#pragma once
// The rehearsal's serial channel: the machine's port, keeping what the
// controller sends, so the rehearsal can tell an error answer from a quiet
// one. Internal to the rehearsal.

#include "logic/link/qserialchannel.h"

namespace orvane::dryrun {

class RecordingChannel final : public tarnix::SerialChannel {
    Q_OBJECT
public:
    RecordingChannel();

    bool open(int portNumber, tarnix::OpenFailure* failure) override { return m_port.open(portNumber, failure); }
    void close() override { m_port.close(); }
    void setFilePlaces(const tarnix::FilePlaces& places) override { m_port.setFilePlaces(places); }
    bool isOpen() const override { return m_port.isOpen(); }
    bool write(const QByteArray& bytes) override { return m_port.write(bytes); }
    QByteArray readAll() override;

    // What has arrived since the last call.
    QByteArray takeReceived();

private:
    tarnix::QSerialChannel m_port;
    QByteArray m_received;
};

} // namespace orvane::dryrun
