#pragma once
// One connected client: its socket, its request lines, and what waits to be
// sent to it. Output is bounded: events that a newer one replaces (positions,
// state, project progress) are skipped while a backlog waits, and a client
// that lets more than a mebibyte pile up is disconnected.

#include "lineframer.h"

#include <QObject>

class QLocalSocket;

namespace orvane::remote {

enum class Delivery {
    Always,    // answers and events that are not repeated
    Replaceable // a snapshot the next one replaces: skipped while output waits
};

class ClientConnection : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kLineLimit = 64 * 1024;
    static constexpr qsizetype kOutputLimit = 1024 * 1024;
    static constexpr qsizetype kReplaceableBacklog = 64 * 1024;

    // Takes the socket over.
    ClientConnection(int id, QLocalSocket* socket, qint64 pid, QObject* parent = nullptr);
    ~ClientConnection() override;

    int id() const { return m_id; }
    qint64 pid() const { return m_pid; }
    bool greeted() const { return m_greeted; }
    void setGreeted() { m_greeted = true; }
    bool open() const { return !m_closed; }

    void send(const QByteArray& line, Delivery delivery = Delivery::Always);
    // Sends a last line, then disconnects once it has left.
    void closeAfter(const QByteArray& line);
    // Drops the connection at once; `gone` is emitted before it returns.
    // Every other end of the connection (the peer hanging up, a write
    // failing, the output bound) is announced from the event loop.
    void abort();

    // Waits of this client pending on operations (bounded).
    int pendingWaits = 0;

signals:
    void lineReceived(int client, const QByteArray& line);
    void lineTooLong(int client);
    void gone(int client);

private:
    void readLines();
    void ended();
    void announceGone();

    int m_id;
    qint64 m_pid;
    QLocalSocket* m_socket;
    LineFramer m_framer{kLineLimit};
    bool m_greeted = false;
    bool m_closed = false;
};

} // namespace orvane::remote
