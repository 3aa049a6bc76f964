#pragma once
// Remote control on the main window: the server over the window's component
// and auto-run, switched on and off from the Function menu (or at start with
// --remote), and what the window shows of it.

#include "positiontrust.h"
#include "remoteautorun.h"
#include "remotecomponent.h"
#include "remotedryrun.h"
#include "remoteserver.h"
#include "routedmessages.h"

#include <QObject>
#include <optional>

namespace orvane {
class FrmMain;
class RemoteControlView;
} // namespace orvane

namespace orvane::remote {

class RemoteControl final : public QObject {
    Q_OBJECT
public:
    // A child of the window. `messages` must be the window's presenter.
    RemoteControl(FrmMain& window, RoutedMessages& messages);
    // Goes with the window: clients are disconnected when the window begins
    // to go, without telling its widgets.
    ~RemoteControl() override;

    // Listens on the socket of the place (the user's control.sock unless
    // set); on failure the reason is on the status bar and returned.
    RemoteServer::Started switchOn();
    void setSocketPlace(const SocketPlace& place) { m_place = place; }
    void switchOff();

    RemoteServer& server() { return m_server; }
    RemoteControlView& view() const { return *m_view; }
    // Where reads learn whether a position can be trusted (the motion
    // journal); null: "unknown" for every axis.
    void setPositionTrust(const PositionTrust* trust) { m_trust.source = trust; }
    // The window's reconnection of the controller (null: none; the station
    // is then connected or not as the component says).
    void setStation(StationLink* station) { m_server.setStation(station); }

private:
    struct ForwardedTrust final : PositionTrust {
        const PositionTrust* source = nullptr;
        Trust trust(int axis) const override { return source ? source->trust(axis) : Trust::Unknown; }
    };

    void showOwner();
    void endWithTheWindow();

    FrmMain& m_window;
    ComponentDevice m_device;
    AutoRunControl m_project;
    std::optional<WindowDryRun> m_dryRun;
    ForwardedTrust m_trust;
    RemoteServer m_server;
    RemoteControlView* m_view;
    SocketPlace m_place = defaultSocketPlace();
};

} // namespace orvane::remote
