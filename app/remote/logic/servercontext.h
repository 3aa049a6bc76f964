#pragma once
// What the parts of the server share: the window's component and auto-run,
// the control owner, and the way to the clients.

#include "clientconnection.h"
#include "controlowner.h"
#include "jsonrpc.h"
#include "positiontrust.h"
#include "remotedevice.h"
#include "remoteproject.h"
#include "stationlink.h"

#include <functional>

namespace orvane::remote {

struct ServerContext {
    RemoteDevice& device;
    RemoteProject& project;
    const PositionTrust& trust;
    ControlOwner owner;
    // The connected client of that id, or null.
    std::function<ClientConnection*(int)> client;
    // The link's reconnection (not owned); without one the station is
    // connected or disconnected as the component says.
    StationLink* station = nullptr;

    // The client whose project run is asked for or under way, 0 for none.
    int projectStarter = 0;

    // A project runs (paused or in a delay included) or is about to start,
    // from a script or from the window: no other motion may start.
    bool projectUnderWay() const { return projectStarter != 0 || project.running(); }

    bool english() const { return device.english(); }
    StationState stationState() const
    {
        if (station)
            return station->state();
        return device.connected() ? StationState::Connected : StationState::Disconnected;
    }
    // What refuses control and motion while the program reconnects; empty otherwise.
    Refusal reconnecting() const
    {
        return stationState() == StationState::Reconnecting ? station->reconnecting() : Refusal{};
    }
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
