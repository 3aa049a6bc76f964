#pragma once
// A request being served: where its answer goes (now or later, when the
// client may have gone) and its parameters.

#include "clientconnection.h"
#include "jsonrpc.h"

#include <QPointer>
#include <functional>

namespace orvane::remote {

class Reply {
public:
    Reply() = default;
    Reply(ClientConnection* client, QJsonValue id, bool notification)
        : m_client(client), m_clientId(client ? client->id() : 0), m_id(std::move(id)), m_notification(notification)
    {
    }

    int client() const { return m_clientId; }
    void result(const QJsonValue& value) const
    {
        if (m_client && !m_notification)
            m_client->send(resultLine(m_id, value));
    }
    void error(const RpcError& error) const
    {
        if (m_client && !m_notification)
            m_client->send(errorLine(m_id, error));
    }

private:
    QPointer<ClientConnection> m_client;
    int m_clientId = 0;
    QJsonValue m_id;
    bool m_notification = false;
};

struct Call {
    Reply reply;
    QJsonObject params;
    ClientConnection& client;
    bool english;
};

// Who may call a method: anyone, or only the client holding control.
enum class Access { Anyone, Owner };

struct Method {
    QString name;
    Access access;
    std::function<void(Call&)> handler;
};

} // namespace orvane::remote
