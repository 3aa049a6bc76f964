#pragma once
// The remote-control server: a local socket in a folder of the user's own,
// JSON-RPC 2.0 requests of up to 16 clients of the same user, one of which
// may hold control of the motion at a time (otherwise the window holds it).
// It lives on the window's thread; nothing a client sends makes it wait:
// motions run from the event loop and answer when they end.

#include "axismethods.h"
#include "dryrunmethods.h"
#include "operations.h"
#include "projectmethods.h"
#include "servercontext.h"
#include "socketplace.h"
#include "stationmethods.h"
#include "subscriptions.h"

#include <QObject>
#include <map>

class QLocalServer;

namespace orvane::remote {

class RemoteServer : public QObject {
    Q_OBJECT
public:
    // The protocol's major version: a client of another one is refused.
    static constexpr int kProtocol = 1;
    static constexpr int kDefaultClientLimit = 16;

    RemoteServer(RemoteDevice& device, RemoteProject& project, const PositionTrust& trust,
                 QObject* parent = nullptr);
    ~RemoteServer() override;

    // Listens on the socket of the place. On failure the reason, in the
    // language in force (the folder belongs to someone else, another
    // program listens there, ...).
    struct Started {
        bool ok = false;
        QString problem;
    };
    Started start(const SocketPlace& place);
    // Disconnects every client (their motion stops, control returns to the
    // window) and removes the socket.
    void stop();
    bool listening() const;
    QString socketPath() const { return m_place.socketPath; }

    void setClientLimit(int limit) { m_clientLimit = limit; }
    // The window's reconnection of the controller (not owned; null: none).
    void setStation(StationLink* station) { m_context.station = station; }
    int clientCount() const { return int(m_clients.size()); }
    const Owner& owner() const { return m_context.owner.owner(); }
    // The method names, in the order of the table (hello's capabilities).
    QStringList methodNames() const;

    // The user pressed a Stop of the window or Esc: a script's motion is
    // stopped and control returns to the window.
    void windowStopped();
    // The user took control back from the menu.
    void takeBackControl();
    // Offers project.dryrun, the window's dry run (which must outlive the server).
    void setDryRun(RemoteDryRun& dryRun);

signals:
    void ownerChanged();
    void listeningChanged(bool listening);

private:
    void addMethods(std::vector<Method> methods);
    void accept();
    void received(int client, const QByteArray& line);
    void refuseOverlongLine(int client);
    void gone(int client);
    void hello(Call& call);
    void take(Call& call);
    void release(Call& call);
    void state(Call& call);
    void giveControlToWindow(const QString& reason);
    // The refusal of a request that needs control, naming who has it.
    RpcError notOwner(bool english) const;
    ClientConnection* clientOf(int id) const;

    ServerContext m_context;
    Operations m_operations;
    Subscriptions m_subscriptions;
    AxisMethods m_axisMethods;
    ProjectMethods m_projectMethods;
    DryRunMethods m_dryRunMethods;
    StationMethods m_stationMethods;
    std::vector<Method> m_methods;
    QLocalServer* m_server = nullptr;
    SocketPlace m_place;
    std::map<int, ClientConnection*> m_clients;
    int m_nextClient = 1;
    int m_clientLimit = kDefaultClientLimit;
};

} // namespace orvane::remote
