/*
 * Keeps each client's subscriptions to four topics and pushes events to them. subscribe and
 * unsubscribe edit m_clients, which maps client id to topic, rate, last send time and last bytes
 * sent, and then call retime. retime runs one timer at the period of the highest rate among the
 * timed topics, or stops it. On each tick every due timed topic is snapshotted at most once and
 * serialised to compact JSON. It is then sent to a client only when the bytes differ from what
 * that client last got. control has no timer: controlChanged pushes it, and projectEnded reaches
 * project listeners and the starter.
 */
#include "subscriptions.h"

#include "axisreport.h"
#include "params.h"
#include "projectreport.h"
#include "stationmethods.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>

namespace orvane::remote {
namespace {

const QString kPosition = QStringLiteral("position");
const QString kState = QStringLiteral("state");
const QString kControl = QStringLiteral("control");
const QString kProject = QStringLiteral("project");

// control is driven by events, not by the timer: listOf reports it as true instead of a rate,
// retime ignores its rate and tick skips it.
bool timed(const QString& topic) { return topic != kControl; }

} // namespace

Subscriptions::Subscriptions(ServerContext& context, const Operations& operations, QObject* parent)
    : QObject(parent), m_context(context), m_operations(operations)
{
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Subscriptions::tick);
}

std::vector<Method> Subscriptions::methods()
{
    return {
        {QStringLiteral("subscribe"), Access::Anyone, [this](Call& call) { subscribe(call); }},
        {QStringLiteral("unsubscribe"), Access::Anyone, [this](Call& call) { unsubscribe(call); }},
    };
}

void Subscriptions::subscribe(Call& call)
{
    Params p(call.params, call.english);
    // choices checks the topics against the four names; rate must lie between 0.001 and
    // kHighestRate, defaulting to kDefaultRate. Both optionals are dereferenced only after
    // p.failed() is false.
    const auto topics = p.choices("topics", {kPosition, kState, kControl, kProject});
    const auto rate = p.number("rate", 0.001, kHighestRate, kDefaultRate);
    if (p.failed())
        return call.reply.error(p.error());
    // operator[] creates the client's entry on first use. Subscribing again to a topic replaces
    // its rate. A new Topic has last at the clock's epoch, so it is due on the first tick.
    auto& mine = m_clients[call.client.id()];
    for (const QString& topic : *topics) {
        Topic& t = mine[topic];
        t.rate = *rate;
        t.lastSent.clear(); // the present state goes out at the next tick
    }
    retime();
    call.reply.result(listOf(call.client.id()));
}

void Subscriptions::unsubscribe(Call& call)
{
    Params p(call.params, call.english);
    const auto topics = p.choices("topics", {kPosition, kState, kControl, kProject});
    if (p.failed())
        return call.reply.error(p.error());
    // operator[] here adds an empty entry for a client that never subscribed. Erasing a topic not
    // held does nothing, and the reply lists what remains.
    auto& mine = m_clients[call.client.id()];
    for (const QString& topic : *topics)
        mine.erase(topic);
    retime();
    call.reply.result(listOf(call.client.id()));
}

QJsonObject Subscriptions::listOf(int client) const
{
    QJsonObject list;
    // A client with no entry gets {"topics":{}}.
    if (const auto found = m_clients.find(client); found != m_clients.end())
        for (const auto& [topic, t] : found->second)
            list.insert(topic, timed(topic) ? QJsonValue(t.rate) : QJsonValue(true));
    return QJsonObject{{QStringLiteral("topics"), list}};
}

void Subscriptions::clientGone(int client)
{
    m_clients.erase(client);
    retime();
}

void Subscriptions::retime()
{
    // Example: rates 10 and 30 give highest 30 and an interval of floor(1000/30) = 33 ms, and a
    // rate of 100 gives 10 ms. With no timed topic left (only control, or nobody), highest stays 0
    // and the timer stops.
    double highest = 0.0;
    for (const auto& [client, topics] : m_clients)
        for (const auto& [topic, t] : topics)
            if (timed(topic))
                highest = std::max(highest, t.rate);
    if (highest <= 0.0) {
        m_timer.stop();
        return;
    }
    const int interval = std::max(1, int(std::floor(1000.0 / highest)));
    // Restarting only when the interval changes keeps the timer's phase when a subscription leaves
    // the highest rate as it was.
    if (!m_timer.isActive() || m_timer.interval() != interval)
        m_timer.start(interval);
}

void Subscriptions::tick()
{
    const auto now = Clock::now();
    std::map<QString, QByteArray> built; // each snapshot once per tick
    // A topic is due when its period has nearly passed: the timer runs at
    // the highest rate, so a slower topic waits for the tick closest to its time.
    const auto slack = std::chrono::milliseconds(m_timer.interval() / 2);
    for (auto& [client, topics] : m_clients) {
        for (auto& [topic, t] : topics) {
            if (!timed(topic))
                continue;
            // Example with 33 ms ticks: a rate-10 topic has a 100 ms period and a 16 ms slack. It
            // is not due at 66 ms (66 + 16 < 100) but is due at 99 ms, so it goes on the third
            // tick.
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / t.rate));
            // t.last moves only when something is sent, so a topic whose snapshot is unchanged
            // stays due and is compared again on every tick.
            if (now - t.last + slack < period)
                continue;
            auto found = built.find(topic);
            if (found == built.end())
                found = built.emplace(topic, QJsonDocument(snapshot(topic)).toJson(QJsonDocument::Compact)).first;
            // lastSent is kept per client, so each client receives a given change once and an
            // unchanged state not again.
            if (found->second == t.lastSent)
                continue;
            ClientConnection* to = m_context.client(client);
            // A client id the context no longer finds is skipped; its subscription stays until
            // clientGone removes it.
            if (to == nullptr)
                continue;
            // The notification is assembled by hand around the cached params bytes and ends with a
            // newline.
            QByteArray line = R"({"jsonrpc":"2.0","method":"event.)" + topic.toLatin1() + R"(","params":)"
                              + found->second + "}\n";
            to->send(line, Delivery::Replaceable);
            t.last = now;
            t.lastSent = found->second;
        }
    }
}

QJsonObject Subscriptions::snapshot(const QString& topic) const
{
    RemoteDevice& device = m_context.device;
    if (topic == kPosition) {
        QJsonArray axes;
        for (int i = 0; i < kAxisCount; ++i) {
            const AxisState a = device.axis(i);
            // Only axes whose type lies between TranslationStage and LabJack are reported; the
            // others are left out of the array.
            if (a.type >= TranslationStage && a.type <= LabJack)
                axes.append(readAxis(device, m_context.trust, i, m_operations.estimate(i)));
        }
        return {{QStringLiteral("axes"), axes}};
    }
    if (topic == kState)
        return stationReport(m_context, m_operations);
    QJsonObject status = projectStatusObject(m_context.project.status());
    status.insert(QStringLiteral("event"), QStringLiteral("status"));
    return status;
}

QJsonObject Subscriptions::controlState(int askingClient) const
{
    const Owner& o = m_context.owner.owner();
    QJsonObject state{{QStringLiteral("owner"), o.window() ? QStringLiteral("window") : QStringLiteral("script")},
                      {QStringLiteral("yours"), askingClient != 0 && o.client == askingClient}};
    // pid and note are added only while a script holds control.
    if (!o.window()) {
        state.insert(QStringLiteral("pid"), o.pid);
        state.insert(QStringLiteral("note"), o.note);
    }
    return state;
}

void Subscriptions::controlChanged(const QString& reason, std::initializer_list<int> alsoTell)
{
    for (const auto& [client, topics] : m_clients) {
        // Clients in alsoTell are skipped here and told in the loop below, so one that listens and
        // also lost or gained control hears once, not twice.
        if (!topics.count(kControl) || std::find(alsoTell.begin(), alsoTell.end(), client) != alsoTell.end())
            continue;
        QJsonObject state = controlState(client);
        state.insert(QStringLiteral("reason"), reason);
        m_context.notify(client, QStringLiteral("event.control"), state);
    }
    for (int client : alsoTell) {
        // Entries of 0 in alsoTell are passed over.
        if (client == 0)
            continue;
        QJsonObject state = controlState(client);
        state.insert(QStringLiteral("reason"), reason);
        m_context.notify(client, QStringLiteral("event.control"), state);
    }
}

void Subscriptions::projectEnded(const QJsonObject& end, int starter)
{
    for (const auto& [client, topics] : m_clients)
        if (topics.count(kProject) && client != starter)
            m_context.notify(client, QStringLiteral("event.project"), end);
    // The starter is told even without a project subscription, and only once, since the loop above
    // skipped it.
    m_context.notify(starter, QStringLiteral("event.project"), end);
}

} // namespace orvane::remote
