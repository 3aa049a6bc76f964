#include "clientconnection.h"

#include <QLocalSocket>

namespace orvane::remote {

ClientConnection::ClientConnection(int id, QLocalSocket* socket, qint64 pid, QObject* parent)
    : QObject(parent), m_id(id), m_pid(pid), m_socket(socket)
{
    socket->setParent(this);
    connect(socket, &QLocalSocket::readyRead, this, &ClientConnection::readLines);
    connect(socket, &QLocalSocket::disconnected, this, &ClientConnection::ended);
    connect(socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError error) {
        if (error != QLocalSocket::PeerClosedError && !m_closed) {
            m_closed = true;
            m_socket->abort();
            announceGone();
        }
    });
}

ClientConnection::~ClientConnection() = default;

void ClientConnection::readLines()
{
    while (!m_closed && m_socket->bytesAvailable() > 0) {
        const QByteArrayList lines = m_framer.take(m_socket->readAll());
        for (const QByteArray& line : lines) {
            if (m_closed)
                return;
            emit lineReceived(m_id, line);
        }
        if (m_framer.overflowed() && !m_closed) {
            emit lineTooLong(m_id);
            return;
        }
    }
}

void ClientConnection::send(const QByteArray& line, Delivery delivery)
{
    if (m_closed)
        return;
    if (delivery == Delivery::Replaceable && m_socket->bytesToWrite() > kReplaceableBacklog)
        return;
    m_socket->write(line);
    // Straight on to the socket when it takes it, rather than in a later
    // turn of the event loop: one wake-up less per line.
    m_socket->flush();
    if (m_socket->bytesToWrite() > kOutputLimit && !m_closed) {
        m_closed = true;
        m_socket->abort();
        announceGone();
    }
}

void ClientConnection::closeAfter(const QByteArray& line)
{
    if (m_closed)
        return;
    m_socket->write(line);
    m_socket->disconnectFromServer(); // once what waits has been written
}

void ClientConnection::abort()
{
    if (m_closed)
        return;
    m_closed = true;
    m_socket->abort();
    emit gone(m_id);
}

void ClientConnection::ended()
{
    if (m_closed)
        return;
    m_closed = true;
    announceGone();
}

void ClientConnection::announceGone()
{
    // From the event loop: the socket ends inside a write when the peer has
    // hung up, and whoever is sending may be walking through the clients
    // (or their subscriptions), which the departure changes.
    QMetaObject::invokeMethod(this, [this] { emit gone(m_id); }, Qt::QueuedConnection);
}

} // namespace orvane::remote
