/*
 * Answers the two station methods of the remote server: a status report and a connection request.
 * The report is built from the device, the link's state, the operations and the control owner.
 * station.status is open to any client and replies at once. station.connect needs the owner; it
 * checks the link's state and the busy conditions, then runs connectNow from a zero-delay timer,
 * and the reply follows when that attempt has ended. m_connecting stays set from scheduling until
 * the outcome is sent, so a second request in that span gets the busy error.
 */
#include "stationmethods.h"

#include "axisreport.h"
#include "remotetexts.h"

#include <QPointer>
#include <QTimer>

namespace orvane::remote {

QString stationStateName(StationState state)
{
    // Disconnected breaks out to the return below, so any value not matched by the first two cases
    // also reads as "disconnected".
    switch (state) {
    case StationState::Connected:
        return QStringLiteral("connected");
    case StationState::Reconnecting:
        return QStringLiteral("reconnecting");
    case StationState::Disconnected:
        break;
    }
    return QStringLiteral("disconnected");
}

QJsonObject stationReport(const ServerContext& context, const Operations& operations)
{
    const RemoteDevice& device = context.device;
    // movingAxis gives an optional axis; with none, moving_axis is JSON null rather than a missing
    // key.
    const auto moving = operations.movingAxis();
    // "owner" is "window" while the window holds control and "script" otherwise.
    return {{QStringLiteral("connected"), device.connected()},
            {QStringLiteral("state"), stationStateName(context.stationState())},
            {QStringLiteral("port"), device.port()},
            {QStringLiteral("busy"), device.busy()},
            {QStringLiteral("speed"), device.speedNumber()},
            {QStringLiteral("moving_axis"), moving ? QJsonValue(axisLetter(*moving)) : QJsonValue()},
            {QStringLiteral("project_running"), context.project.running()},
            {QStringLiteral("owner"),
             context.owner.owner().window() ? QStringLiteral("window") : QStringLiteral("script")}};
}

StationMethods::StationMethods(ServerContext& context, const Operations& operations, QObject* parent)
    : QObject(parent), m_context(context), m_operations(operations)
{
}

std::vector<Method> StationMethods::methods()
{
    // Each entry ties a method name to the access it needs and to a member; the lambdas capture
    // this, so the list is usable only while this object lives.
    return {
        {QStringLiteral("station.status"), Access::Anyone, [this](Call& call) { status(call); }},
        {QStringLiteral("station.connect"), Access::Owner, [this](Call& call) { connectStation(call); }},
    };
}

void StationMethods::status(Call& call) { call.reply.result(stationReport(m_context, m_operations)); }

namespace {

QJsonObject outcomeObject(const ConnectOutcome& outcome)
{
    return {{QStringLiteral("connected"), outcome.connected}, {QStringLiteral("message"), outcome.message}};
}

} // namespace

void StationMethods::connectStation(Call& call)
{
    // The state decides first. A reconnecting link answers with the reconnection's refusal as an
    // error. A connected one answers as a success naming the current port, so a repeated
    // station.connect does no harm.
    switch (m_context.stationState()) {
    case StationState::Reconnecting:
        return call.reply.error(refusalError(m_context.reconnecting()));
    case StationState::Connected:
        return call.reply.result(
            outcomeObject({true, texts::kAlreadyConnected.in(call.english).arg(m_context.device.port())}));
    case StationState::Disconnected:
        break;
    }
    // Without a StationLink there is nothing to connect: this is a result with connected false,
    // not an error.
    if (m_context.station == nullptr)
        return call.reply.result(outcomeObject({false, texts::kNoConnectionHere.in(call.english)}));
    // A connection under way (this one, or the user's) keeps the component busy.
    if (m_connecting || m_operations.active() || m_context.device.busy())
        return call.reply.error(m_operations.busyError());
    m_connecting = true;
    // The reply is captured by value, so it outlives call; the zero-delay timer runs connectNow
    // from the event loop once this method has returned.
    QTimer::singleShot(0, this, [this, reply = call.reply] {
        // connectNow runs its own event loop, during which this object may be deleted; the
        // QPointer is null then, and the lambda leaves without touching m_connecting or replying.
        QPointer<StationMethods> alive(this);
        const ConnectOutcome outcome = m_context.station->connectNow();
        if (!alive)
            return;
        m_connecting = false;
        reply.result(outcomeObject(outcome));
    });
}

} // namespace orvane::remote
