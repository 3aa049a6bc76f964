/*
 * Records each written byte and answers commands from a script: write strips a trailing CR, looks
 * the command up and schedules its chunks through deliver, which queues timers on the channel.
 * Each chunk that fires while the channel is open is appended to the pending bytes and announced
 * with dataArrived, and readAll drains them.
 */
#include "scriptedchannel.h"

#include <QTimer>

namespace tarnix::testing {

bool ScriptedChannel::open(int portNumber, OpenFailure* failure)
{
    if (failOpen) {
        if (failure)
            *failure = {OpenFailure::OtherOpenError, portNumber, QStringLiteral("/dev/scripted"),
                        QStringLiteral("scripted open failure")};
        return false;
    }
    openedPort = portNumber;
    m_open = true;
    return true;
}

void ScriptedChannel::close() { m_open = false; }

bool ScriptedChannel::write(const QByteArray& bytes)
{
    if (!m_open || failWrites)
        return false;
    written += bytes;
    // Only one trailing CR is removed, so "?R\r" matches the answer for "?R"; a write without CR
    // is looked up whole.
    const QByteArray command = bytes.endsWith('\r') ? bytes.chopped(1) : bytes;
    const auto scripted = m_answers.constFind(command);
    if (scripted != m_answers.constEnd())
        deliver(*scripted);
    else if (onUnscripted)
        onUnscripted(command);
    return true;
}

QByteArray ScriptedChannel::readAll()
{
    QByteArray out;
    // Swapping hands over the pending bytes and leaves the buffer empty for the next read.
    out.swap(m_pending);
    return out;
}

void ScriptedChannel::echoAnd(const QByteArray& command, const QByteArray& text, int delayMs)
{
    answer(command, {{command + '\r' + text, delayMs}});
}

void ScriptedChannel::answerAsIdleController(int speed)
{
    echoAnd("?R", "OK\n");
    echoAnd("?V", "V" + QByteArray::number(speed) + '\n');
    echoAnd("?H", "H000000\n");
    for (const char* query : {"?X", "?Y", "?Z", "?r", "?t", "?T"})
        echoAnd(query, "P+0\n");
}

void ScriptedChannel::deliver(const QByteArray& bytes, int delayMs) { deliver(QList<Chunk>{{bytes, delayMs}}); }

void ScriptedChannel::deliver(const QList<Chunk>& chunks)
{
    int at = 0;
    for (const Chunk& chunk : chunks) {
        // Delays add up: chunks {a,100} and {b,50} arrive at 100 ms and 150 ms.
        at += chunk.delayMs;
        QTimer::singleShot(at, this, [this, bytes = chunk.bytes] {
            // Chunks still scheduled when the channel closes are dropped.
            if (!m_open)
                return;
            m_pending += bytes;
            emit dataArrived();
        });
    }
}

QList<QByteArray> ScriptedChannel::commands() const
{
    QList<QByteArray> out = written.split('\r');
    // A trailing CR leaves an empty last piece: "?R\r?V\r" gives "?R", "?V".
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

} // namespace tarnix::testing
