#include "qserialchannel.h"

#include "logic/link/serialportmap.h"

#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tarnix {
namespace {
constexpr qint64 kReceiveBufferSize = 2048;
} // namespace

void applyControllerLineSettings(QSerialPort& port)
{
    port.setBaudRate(QSerialPort::Baud9600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
}

OpenFailure diagnoseOpenFailure(int port, const QString& device, QSerialPort::SerialPortError error, const QString& text)
{
    OpenFailure failure{OpenFailure::OtherOpenError, port, device, text};
    const QByteArray path = QFile::encodeName(device);
    if (error == QSerialPort::DeviceNotFoundError || !QFileInfo::exists(device)) {
        failure.kind = OpenFailure::NoSuchDevice;
    } else if (::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
        failure.kind = OpenFailure::PermissionDenied;
    } else if (const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
        const bool terminal = ::isatty(fd) == 1;
        ::close(fd);
        if (!terminal)
            failure.kind = OpenFailure::NotSerialDevice;
        else if (error == QSerialPort::PermissionError || error == QSerialPort::OpenError)
            failure.kind = OpenFailure::InUse; // we may open it, yet the port refuses: someone holds it
    } else if (errno == EBUSY) {
        failure.kind = OpenFailure::InUse;
    } else if (errno == EACCES) {
        failure.kind = OpenFailure::PermissionDenied;
    }
    return failure;
}

QSerialChannel::QSerialChannel(QObject* parent) : SerialChannel(parent), m_places(defaultComponentPlaces())
{
    connect(&m_port, &QSerialPort::readyRead, this, &SerialChannel::dataArrived);
    connect(&m_port, &QSerialPort::errorOccurred, this, &QSerialChannel::onError);
}

QSerialChannel::~QSerialChannel() { close(); }

bool QSerialChannel::open(int portNumber, OpenFailure* failure)
{
    close();
    const QString device = devicePathForPort(portNumber, m_places);
    // No file name holds a NUL: the serial port would cut the path there and
    // leave a lock file named after what comes before it.
    if (device.isEmpty() || device.contains(QChar(0))) {
        if (failure)
            *failure = {OpenFailure::NoSuchDevice, portNumber, {}, {}};
        return false;
    }
    m_port.setPortName(device);
    applyControllerLineSettings(m_port);
    m_port.setReadBufferSize(kReceiveBufferSize);
    if (!m_port.open(QIODevice::ReadWrite)) {
        if (failure)
            *failure = diagnoseOpenFailure(portNumber, device, m_port.error(), m_port.errorString());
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
    // A command line is a few bytes: with nothing queued it goes straight to
    // the device. The port's own write would also arm a wait-until-writable
    // watch that wakes the event loop once more for nothing.
    qsizetype written = 0;
    if (m_port.bytesToWrite() == 0) {
        const ssize_t n = ::write(m_port.handle(), bytes.constData(), size_t(bytes.size()));
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        written = n < 0 ? 0 : n;
    }
    if (written == bytes.size())
        return true;
    const QByteArray rest = bytes.mid(written);
    if (m_port.write(rest) != rest.size())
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
