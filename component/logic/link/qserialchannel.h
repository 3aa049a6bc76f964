#pragma once
// The machine's serial port behind the channel interface.

#include "logic/link/serialchannel.h"

#include <QSerialPort>

namespace tarnix {

class QSerialChannel final : public SerialChannel {
    Q_OBJECT
public:
    explicit QSerialChannel(QObject* parent = nullptr);
    ~QSerialChannel() override;

    bool open(int portNumber, OpenFailure* failure) override;
    void close() override;
    void setFilePlaces(const FilePlaces& places) override { m_places = places; }
    bool isOpen() const override;
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;

private:
    void onError(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    FilePlaces m_places;
};

} // namespace tarnix
