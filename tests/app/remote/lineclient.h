#pragma once
// A protocol client for tests, on a plain blocking socket: the server runs
// in another thread (its moves wait in event loops, as in the program), so
// the test can wait for answers while the server waits for its device.

#include <QJsonObject>
#include <deque>
#include <optional>

namespace orvane::remote::testing {

class LineClient {
public:
    LineClient() = default;
    ~LineClient();
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    bool connectTo(const QString& path);
    // Sends a request and waits for its answer (the whole answer object).
    QJsonObject call(const QString& method, const QJsonObject& params = {}, int timeoutMs = 5000);
    // hello with protocol 1; true when it was accepted.
    bool greet();
    void sendRaw(const QByteArray& bytes);
    // The next line that arrives (or one that came before), or nothing.
    std::optional<QJsonObject> nextLine(int timeoutMs = 2000);
    // The next notification of that method; others are skipped.
    std::optional<QJsonObject> notification(const QString& method, int timeoutMs = 3000);
    // Counts the notifications of that method within the time.
    int countNotifications(const QString& method, int milliseconds);
    // True once the server has closed the connection.
    bool waitDisconnected(int timeoutMs = 3000);
    void close();
    // Hangs up for reading only: the server learns of it from its next
    // write alone (its reads see nothing).
    void stopReading();

private:
    // Reads what arrives within the time; false when the connection ended.
    bool readSome(int timeoutMs);

    int m_fd = -1;
    bool m_ended = false;
    QByteArray m_buffer;
    std::deque<QJsonObject> m_lines;
    int m_nextId = 1;
};

// The error code of an answer, 0 when it is a result.
int errorCode(const QJsonObject& answer);
QString errorReason(const QJsonObject& answer);
QString errorMessage(const QJsonObject& answer);

} // namespace orvane::remote::testing
