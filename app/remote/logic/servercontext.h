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
    // The client whose project run is asked for or under way, 0 for none.
    int projectStarter = 0;

    // A project runs (paused or in a delay included) or is about to start,
    // from a script or from the window: no other motion may start.
    bool projectUnderWay() const { return projectStarter != 0 || project.running(); }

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
