#include "qserialchannel.h"

#include "link/serialportmap.h"

namespace tarnix {
namespace {
constexpr qint64 kReceiveBufferSize = 2048;
} // namespace

QSerialChannel::QSerialChannel(QObject* parent) : SerialChannel(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &SerialChannel::dataArrived);
    connect(&m_port, &QSerialPort::errorOccurred, this, &QSerialChannel::onError);
}

QSerialChannel::~QSerialChannel() { close(); }

bool QSerialChannel::open(int portNumber, QString* reason)
{
    close();
    const QString device = devicePathForPort(portNumber);
    if (device.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("serial port %1 names no device").arg(portNumber);
        return false;
    }
    m_port.setPortName(device);
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    m_port.setReadBufferSize(kReceiveBufferSize);
    if (!m_port.open(QIODevice::ReadWrite)) {
        if (reason)
            *reason = QStringLiteral("%1: %2").arg(device, m_port.errorString());
        return false;
    }
    // Nothing left over from an earlier user of the device belongs to us.
    m_port.clear(QSerialPort::AllDirections);
    return true;
}

void QSerialChannel::close()
{
    if (m_port.isOpen())
        m_port.close();
}

bool QSerialChannel::isOpen() const { return m_port.isOpen(); }

bool QSerialChannel::write(const QByteArray& bytes)
{
    if (!m_port.isOpen())
        return false;
    if (m_port.write(bytes) != bytes.size())
        return false;
    m_port.flush(); // send now rather than at the next pass of the event loop
    return true;
}

QByteArray QSerialChannel::readAll() { return m_port.readAll(); }

void QSerialChannel::onError(QSerialPort::SerialPortError error)
{
    // A vanished device reports read or resource errors over and over while
    // the port stays open; close at once so nothing spins on them.
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError) {
        const QString reason = m_port.errorString();
        close();
        emit lost(reason);
    }
}

} // namespace tarnix
