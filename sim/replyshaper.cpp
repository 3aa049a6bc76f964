#include "replyshaper.h"

#include <algorithm>

namespace brellsim {

std::optional<FaultMode> parseFault(const QString& text)
{
    static const std::pair<const char*, FaultKind> kNames[] = {
        {"none", FaultKind::None},
        {"silent", FaultKind::Silent},
        {"split", FaultKind::Split},
        {"garbage", FaultKind::Garbage},
        {"bad-handshake", FaultKind::BadHandshake},
        {"hangup-in-motion", FaultKind::HangupInMotion},
    };
    for (const auto& [name, kind] : kNames)
        if (text == QLatin1String(name))
            return FaultMode{kind, 0};
    if (text.startsWith(QLatin1String("late:"))) {
        bool ok = false;
        const double ms = text.mid(5).toDouble(&ok);
        if (ok && ms >= 0)
            return FaultMode{FaultKind::Late, ms / 1000.0};
    }
    return std::nullopt;
}

ReplyShaper::ReplyShaper(FaultMode fault, bool paced)
    : m_fault(fault)
    , m_spacing(std::max(paced ? kCharacterTime : 0.0, fault.kind == FaultKind::Split ? kSplitGap : 0.0))
{
}

void ReplyShaper::schedule(const Reply& reply, double now)
{
    if (m_fault.kind == FaultKind::Silent)
        return;
    append(reply.echo, now);
    if (reply.answer.isEmpty())
        return;
    QByteArray answer = reply.answer;
    if (m_fault.kind == FaultKind::BadHandshake && reply.command == "?R")
        answer = kBadHandshakeAnswer;
    if (m_fault.kind == FaultKind::Garbage)
        answer.prepend(kGarbage);
    append(answer, now + (m_fault.kind == FaultKind::Late ? m_fault.lateSeconds : 0.0));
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
            break;
        bytes.append(timed.byte);
    }
    return bytes;
}

void ReplyShaper::drop(qsizetype count)
{
    m_queue.erase(m_queue.begin(), m_queue.begin() + std::min<qsizetype>(count, qsizetype(m_queue.size())));
}

std::optional<double> ReplyShaper::nextDue() const
{
    if (m_queue.empty())
        return std::nullopt;
    return m_queue.front().due;
}

} // namespace brellsim
