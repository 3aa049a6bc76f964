#pragma once
// The machine's serial port behind the channel interface.

#include "logic/link/serialchannel.h"

#include <QSerialPort>

namespace tarnix {

// The controller's line: 9600 baud, 8 data bits, no parity, one stop bit, no
// flow control. Whoever opens a device to speak to a controller sets these.
void applyControllerLineSettings(QSerialPort& port);

// Why the device could not be opened as a port, from what the system says
// about it (the port's own error alone cannot tell a device that another
// program holds from one the user may not open).
OpenFailure diagnoseOpenFailure(int port, const QString& device, QSerialPort::SerialPortError error,
                                const QString& text);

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
