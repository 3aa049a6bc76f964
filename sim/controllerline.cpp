/*
 * Connects a simulated controller model to a line: a receiver delivers the written bytes, the
 * model turns them into replies, and a shaper schedules those replies for output. advance moves
 * all three forward to a given time.
 */
#include "controllerline.h"

namespace brellsim {

ControllerLine::ControllerLine(ControllerModel& model, FaultMode fault, bool paced)
    : m_model(model)
    , m_receiver(paced ? kCharacterTime : 0.0)
    , m_shaper(fault, paced)
{
    // With an Error fault, the model gets a refusal: each command the fault applies to is answered
    // "ERR", the code and a newline, and every other command gets nothing.
    if (fault.kind == FaultKind::Error)
        m_model.setRefusal([fault](const QByteArray& command) -> std::optional<QByteArray> {
            if (!fault.appliesTo(command))
                return std::nullopt;
            return "ERR" + QByteArray::number(fault.errorCode) + '\n';
        });
}

void ControllerLine::write(const QByteArray& bytes, double now) { m_receiver.write(bytes, now); }

void ControllerLine::endMotionsUntil(double time)
{
    // Each motion's answer is said when its last leg ends, not when we look.
    while (const auto end = m_model.nextEventTime()) {
        if (*end > time)
            return;
        for (const Reply& reply : m_model.advance(*end))
            m_shaper.schedule(reply, *end);
    }
}

std::vector<ReceivedCommand> ControllerLine::advance(double now)
{
    std::vector<ReceivedCommand> received;
    for (const Arrival& arrival : m_receiver.take(now)) {
        // Motions ending before this arrival finish first, so their replies are scheduled ahead of
        // this command's reply.
        endMotionsUntil(arrival.at);
        for (const Reply& reply : m_model.receive(arrival.bytes, arrival.at)) {
            // Only replies with an echo count as received commands, but every reply is scheduled.
            if (!reply.echo.isEmpty())
                received.push_back({arrival.at, reply.command});
            m_shaper.schedule(reply, arrival.at);
        }
    }
    endMotionsUntil(now);
    return received;
}

std::optional<double> ControllerLine::nextEvent(bool outputBlocked) const
{
    std::optional<double> next = m_model.nextEventTime();
    // While output is blocked, the shaper's due time is ignored; the result is empty when nothing
    // is pending.
    for (const auto& at : {m_receiver.nextArrival(), outputBlocked ? std::nullopt : m_shaper.nextDue()})
        if (at && (!next || *at < *next))
            next = at;
    return next;
}

} // namespace brellsim
