/*
 * A test client for the server's Unix-socket JSON-RPC protocol: one JSON object per line each way.
 * readSome() is the only reader; it splits what arrives into lines and queues them, and call(),
 * notification() and nextLine() each take their match out of that queue, leaving the other lines
 * for later. An answer and notifications can thus arrive in any order without one wait losing what
 * another wants.
 */
#include "lineclient.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvane::remote::testing {

LineClient::~LineClient() { close(); }

void LineClient::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // The descriptor is reset, so a later close() or the destructor does nothing.
    m_fd = -1;
}

void LineClient::stopReading()
{
    // Only the reading half is shut down; the descriptor stays open until close().
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RD);
}

bool LineClient::connectTo(const QString& path)
{
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    // A failed socket() leaves m_fd negative and returns false.
    return m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

void LineClient::sendRaw(const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a closed peer give an error here instead of a SIGPIPE; on an error
        // the rest of the bytes are dropped.
        const ssize_t n = ::send(m_fd, bytes.constData() + sent, std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

bool LineClient::readSome(int timeoutMs)
{
    if (m_ended)
        return false;
    pollfd waiting{m_fd, POLLIN, 0};
    // A timeout returns true: nothing arrived, but the connection lives, so callers go on until
    // their own deadline.
    if (::poll(&waiting, 1, timeoutMs) <= 0)
        return true;
    char chunk[65536];
    const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
    // Zero bytes or an error mean the peer is gone; m_ended makes every later call return false
    // without polling.
    if (n <= 0) {
        m_ended = true;
        return false;
    }
    m_buffer.append(chunk, n);
    // Only complete lines are queued; a partial line waits in the buffer for the next read, and a
    // line that is not a JSON object is queued as an empty object.
    for (qsizetype end = m_buffer.indexOf('\n'); end >= 0; end = m_buffer.indexOf('\n')) {
        m_lines.push_back(QJsonDocument::fromJson(m_buffer.left(end)).object());
        m_buffer.remove(0, end + 1);
    }
    return true;
}

std::optional<QJsonObject> LineClient::nextLine(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (m_lines.empty()) {
        if (deadline.hasExpired() || !readSome(int(deadline.remainingTime())))
            return std::nullopt;
    }
    QJsonObject line = m_lines.front();
    m_lines.pop_front();
    return line;
}

QJsonObject LineClient::call(const QString& method, const QJsonObject& params, int timeoutMs)
{
    // Ids grow by one for each call on this client, so an answer is matched to its request by id
    // alone.
    const int id = m_nextId++;
    QJsonObject request{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), id},
                        {QStringLiteral("method"), method}};
    if (!params.isEmpty())
        request.insert(QStringLiteral("params"), params);
    sendRaw(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        for (auto it = m_lines.begin(); it != m_lines.end(); ++it) {
            if (it->value(QLatin1String("id")) == QJsonValue(id)) {
                QJsonObject answer = *it;
                m_lines.erase(it);
                return answer;
            }
        }
        // On timeout or a closed peer the answer is an empty object, for which errorCode() gives
        // 0.
        if (deadline.hasExpired() || !readSome(int(deadline.remainingTime())))
            return {};
    }
}

bool LineClient::greet()
{
    return errorCode(call(QStringLiteral("hello"), {{QStringLiteral("protocol"), 1}})) == 0;
}

std::optional<QJsonObject> LineClient::notification(const QString& method, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The queue is searched before the deadline is checked, so a timeout of 0 looks only at lines
    // already received.
    while (true) {
        for (auto it = m_lines.begin(); it != m_lines.end(); ++it) {
            if (it->value(QLatin1String("method")).toString() == method) {
                QJsonObject found = *it;
                m_lines.erase(it);
                return found;
            }
        }
        if (deadline.hasExpired() || !readSome(int(deadline.remainingTime())))
            return std::nullopt;
    }
}

int LineClient::countNotifications(const QString& method, int milliseconds)
{
    int count = 0;
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        if (notification(method, int(std::max<qint64>(1, deadline.remainingTime()))))
            ++count;
    return count;
}

bool LineClient::waitDisconnected(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired())
        if (!readSome(int(deadline.remainingTime())))
            return true;
    return false;
}

int errorCode(const QJsonObject& answer)
{
    // An answer without an error member gives 0.
    return answer.value(QLatin1String("error")).toObject().value(QLatin1String("code")).toInt();
}

QString errorReason(const QJsonObject& answer)
{
    return answer.value(QLatin1String("error"))
        .toObject()
        .value(QLatin1String("data"))
        .toObject()
        .value(QLatin1String("reason"))
        .toString();
}

QString errorMessage(const QJsonObject& answer)
{
    return answer.value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString();
}

} // namespace orvane::remote::testing
