/*
 * Turns controller replies into a queue of timed bytes. schedule decides, under the fault mode,
 * what each reply sends and when, and append spaces the bytes by the character time or the split
 * gap. The caller writes what due returns and removes it with drop. A babble stream is counted
 * rather than queued, so drop takes from the queue first and counts the rest as babble.
 */
#include "replyshaper.h"

#include <algorithm>

namespace brellsim {

bool FaultMode::appliesTo(const QByteArray& command) const
{
    // An empty prefix list makes the fault apply to every command.
    if (commands.isEmpty())
        return true;
    for (const QByteArray& prefix : commands)
        if (command.startsWith(prefix))
            return true;
    return false;
}

std::optional<FaultMode> parseFault(const QString& text)
{
    static const std::pair<const char*, FaultKind> kNames[] = {
        {"none", FaultKind::None},
        {"silent", FaultKind::Silent},
        {"split", FaultKind::Split},
        {"garbage", FaultKind::Garbage},
        {"bad-handshake", FaultKind::BadHandshake},
        {"hangup-in-motion", FaultKind::HangupInMotion},
        {"babble", FaultKind::Babble},
    };
    FaultMode mode;
    for (const auto& [name, kind] : kNames)
        if (text == QLatin1String(name)) {
            mode.kind = kind;
            return mode;
        }
    bool ok = false;
    if (text.startsWith(QLatin1String("late:"))) {
        // late: takes milliseconds, so late:250 delays answers by 0.25 s; a negative or unparsable
        // value fails the whole parse.
        const double ms = text.mid(5).toDouble(&ok);
        if (ok && ms >= 0) {
            mode.kind = FaultKind::Late;
            mode.lateSeconds = ms / 1000.0;
            return mode;
        }
    } else if (text.startsWith(QLatin1String("error:"))) {
        mode.errorCode = text.mid(6).toInt(&ok);
        if (ok && mode.errorCode >= 0) {
            mode.kind = FaultKind::Error;
            return mode;
        }
    } else if (text.startsWith(QLatin1String("chaos:"))) {
        mode.seed = text.mid(6).toUInt(&ok);
        if (ok) {
            mode.kind = FaultKind::Chaos;
            return mode;
        }
    }
    return std::nullopt;
}

ReplyShaper::ReplyShaper(FaultMode fault, bool paced)
    : m_fault(fault)
    , m_spacing(std::max(paced ? kCharacterTime : 0.0, fault.kind == FaultKind::Split ? kSplitGap : 0.0))
    , m_random(fault.seed)
{
}

void ReplyShaper::schedule(const Reply& reply, double now)
{
    if (m_babbleFrom)
        return; // the stream drowns everything else
    const bool applies = m_fault.appliesTo(reply.command);
    if (!applies) {
        append(reply.echo, now);
        append(reply.answer, now);
        return;
    }
    switch (m_fault.kind) {
    case FaultKind::Silent:
        return;
    case FaultKind::Chaos:
        scheduleChaos(reply, now);
        return;
    case FaultKind::Babble:
        append(reply.echo, now);
        // The stream begins no sooner than one character time after the last queued byte, so the
        // echo goes out before it.
        m_babbleFrom = std::max(now, m_lastDue + kCharacterTime);
        return;
    default:
        break;
    }
    append(reply.echo, now);
    if (reply.answer.isEmpty())
        return;
    QByteArray answer = reply.answer;
    if (m_fault.kind == FaultKind::BadHandshake && reply.command == "?R")
        answer = kBadHandshakeAnswer;
    if (m_fault.kind == FaultKind::Garbage)
        answer.prepend(kGarbage);
    // Only the answer is delayed; the echo keeps its time, and later bytes queue behind the late
    // answer.
    append(answer, now + (m_fault.kind == FaultKind::Late ? m_fault.lateSeconds : 0.0));
}

void ReplyShaper::scheduleChaos(const Reply& reply, double now)
{
    const auto randomBytes = [this](int count, bool lineEnds) {
        QByteArray bytes;
        for (int i = 0; i < count; ++i) {
            char byte = char(m_random() & 0xFF);
            if (!lineEnds && byte == '\n')
                byte = '~';
            bytes.append(byte);
        }
        return bytes;
    };
    // Inclusive at both ends: between(50, 1500) gives 50 to 1500.
    const auto between = [this](int low, int high) { return int(low + m_random() % unsigned(high - low + 1)); };

    QByteArray echo = reply.echo;
    QByteArray answer = reply.answer;
    double answerAt = now;
    double gap = 0;
    // The roll splits 100 outcomes into bands: 45 leave the reply as it is, 7 drop the answer, 6
    // delay it, 5 split it, and so on, with the last 5 dropping the echo.
    const int roll = between(0, 99);
    if (roll < 45) {
        // sound
    } else if (roll < 52) {
        answer.clear();
    } else if (roll < 58) {
        answerAt += between(50, 1500) / 1000.0;
    } else if (roll < 63) {
        gap = kSplitGap;
    } else if (roll < 68) {
        answer.prepend(randomBytes(between(1, 8), false));
    } else if (roll < 73) {
        answer = "ERR1\n";
    } else if (roll < 78) {
        answer = "ERR5\n";
    } else if (roll < 83) {
        answer = randomBytes(between(1, 40), false) + '\n';
    } else if (roll < 87) {
        answer = QByteArray(5000, 'A') + '\n';
    } else if (roll < 91) {
        // Drops the answer's final line end, if it has one.
        answer.chop(answer.endsWith('\n') ? 1 : 0);
    } else if (roll < 95) {
        answer += answer;
    } else {
        echo.clear();
    }
    append(echo, now);
    if (gap == 0) {
        append(answer, answerAt);
        return;
    }
    // Split bytes are queued one at a time, each at least the gap after the byte before it.
    for (char byte : answer)
        append(QByteArray(1, byte), std::max(answerAt, m_lastDue + gap));
}

void ReplyShaper::append(const QByteArray& bytes, double earliest)
{
    for (char byte : bytes) {
        // No character leaves before the one ahead of it has had its time on the line.
        const double due = std::max(earliest, m_lastDue + m_spacing);
        m_queue.push_back({due, byte});
        m_lastDue = due;
    }
}

QByteArray ReplyShaper::due(double now) const
{
    QByteArray bytes;
    for (const Timed& timed : m_queue) {
        if (timed.due > now)
            return bytes;
        bytes.append(timed.byte);
    }
    // Babble bytes follow only once every queued byte is due.
    bytes.append(babbleDue(now), kBabble);
    return bytes;
}

qsizetype ReplyShaper::babbleDue(double now) const
{
    if (!m_babbleFrom || now < *m_babbleFrom)
        return 0;
    // The characters said so far, counting the first at the start: 2.5 character times in gives 3.
    const auto said = qint64((now - *m_babbleFrom) / kCharacterTime) + 1;
    // However late the caller comes, one write holds a bounded amount.
    return qsizetype(std::clamp<qint64>(said - m_babbleSent, 0, 4096));
}

void ReplyShaper::drop(qsizetype count)
{
    const qsizetype queued = std::min<qsizetype>(count, qsizetype(m_queue.size()));
    m_queue.erase(m_queue.begin(), m_queue.begin() + queued);
    // Bytes written beyond the queue were babble, since due puts babble only after the queue.
    m_babbleSent += count - queued;
}

std::optional<double> ReplyShaper::nextDue() const
{
    if (m_queue.empty()) {
        if (!m_babbleFrom)
            return std::nullopt;
        // While only babble remains, the next wake comes when kBabbleChunk more characters have
        // been said since the last drop, so writes come in batches.
        return *m_babbleFrom + double(m_babbleSent + kBabbleChunk - 1) * kCharacterTime;
    }
    return m_queue.front().due;
}

} // namespace brellsim
