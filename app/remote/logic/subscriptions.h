#pragma once
// Events pushed to clients that asked for them with subscribe {topics, rate}:
// event.position, event.state and event.project at most `rate` times a
// second and only when they changed; event.control at once on every change
// of the control owner. A single timer serves everyone, at the highest rate
// asked for, and runs only while someone listens; each snapshot is built
// once per tick whatever the number of listeners.

#include "calls.h"
#include "operations.h"
#include "servercontext.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <map>

namespace orvane::remote {

class Subscriptions : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double kDefaultRate = 10.0;
    static constexpr double kHighestRate = 100.0;

    Subscriptions(ServerContext& context, const Operations& operations, QObject* parent = nullptr);

    std::vector<Method> methods();
    void clientGone(int client);

    // The control owner changed: every control listener is told, and so are
    // `alsoTell` (the clients that lost or gained it) whether they listen or not.
    void controlChanged(const QString& reason, std::initializer_list<int> alsoTell);
    QJsonObject controlState(int askingClient) const;
    // A project run ended: its listeners and the client that started it are told.
    void projectEnded(const QJsonObject& end, int starter);

private:
    struct Topic {
        double rate = kDefaultRate;
        Clock::time_point last{};
        QByteArray lastSent;
    };

    void subscribe(Call& call);
    void unsubscribe(Call& call);
    QJsonObject listOf(int client) const;
    void retime();
    void tick();
    QJsonObject snapshot(const QString& topic) const;

    ServerContext& m_context;
    const Operations& m_operations;
    std::map<int, std::map<QString, Topic>> m_clients;
    QTimer m_timer;
};

} // namespace orvane::remote
