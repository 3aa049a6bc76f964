#pragma once
// An in-process serial channel for tests: records every byte written and
// answers through a script, so a test controls the exact bytes on the wire,
// how they are cut into reads, and when they arrive.

#include "logic/link/serialchannel.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <functional>

namespace tarnix::testing {

class ScriptedChannel final : public SerialChannel {
    Q_OBJECT
public:
    // One arrival: the bytes of one read, after a delay from the previous one.
    struct Chunk {
        QByteArray bytes;
        int delayMs = 0;
    };

    bool open(int portNumber, OpenFailure* failure) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;

    // Answer to a command (given without its CR). The echo is not added:
    // scripts spell out exactly what the controller sends.
    void answer(const QByteArray& command, QList<Chunk> chunks) { m_answers[command] = std::move(chunks); }
    // Echo of the command and CR, then the text, in one read.
    void echoAnd(const QByteArray& command, const QByteArray& text, int delayMs = 0);
    // A controller at rest: answers the handshake, "?V" with the speed, the
    // zero flags "H000000" and every position query with "P+0".
    void answerAsIdleController(int speed = 100);
    // Called for every written command (without CR) that has no scripted answer.
    std::function<void(const QByteArray& command)> onUnscripted;

    // Delivers bytes as one read after the delay.
    void deliver(const QByteArray& bytes, int delayMs = 0);
    void deliver(const QList<Chunk>& chunks);

    bool failOpen = false;
    bool failWrites = false;
    int openedPort = 0;
    QByteArray written; // every byte written, in order
    QList<QByteArray> commands() const; // written split at CR

private:
    bool m_open = false;
    QByteArray m_pending;
    QMap<QByteArray, QList<Chunk>> m_answers;
};

} // namespace tarnix::testing
