#pragma once
// What the parts of the server share: the window's component and auto-run,
// the control owner, and the way to the clients.

#include "clientconnection.h"
#include "controlowner.h"
#include "jsonrpc.h"
#include "positiontrust.h"
#include "remotedevice.h"
#include "remoteproject.h"

#include <functional>

namespace orvane::remote {

struct ServerContext {
    RemoteDevice& device;
    RemoteProject& project;
    const PositionTrust& trust;
    ControlOwner owner;
    // The connected client of that id, or null.
    std::function<ClientConnection*(int)> client;

    bool english() const { return device.english(); }
    void notify(int clientId, const QString& method, const QJsonObject& params,
                Delivery delivery = Delivery::Always) const
    {
        if (ClientConnection* to = client(clientId))
            to->send(notificationLine(method, params), delivery);
    }
};

// A refusal of the window's checks as the error that answers the request.
RpcError refusalError(const Refusal& refusal);

} // namespace orvane::remote
