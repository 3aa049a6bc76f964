#pragma once
// The station's link to the controller: station.status (what event.state
// also sends) and station.connect, a connection a script asks for once the
// program's own reconnection attempts have ended. The connection waits for
// the controller in an event loop; its answer comes when the attempt ended.

#include "calls.h"
#include "operations.h"
#include "servercontext.h"

#include <QObject>

namespace orvane::remote {

// connected, port, busy, speed, moving_axis, project_running, owner and the
// link's state ("connected", "reconnecting", "disconnected").
QJsonObject stationReport(const ServerContext& context, const Operations& operations);

class StationMethods : public QObject {
    Q_OBJECT
public:
    StationMethods(ServerContext& context, const Operations& operations, QObject* parent = nullptr);

    std::vector<Method> methods();

private:
    void status(Call& call);
    void connectStation(Call& call);

    ServerContext& m_context;
    const Operations& m_operations;
    bool m_connecting = false;
};

} // namespace orvane::remote
