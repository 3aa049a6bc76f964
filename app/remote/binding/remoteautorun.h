#pragma once
// The window's auto-run as the remote control's project: opening a file
// into the panel, the panel's check, the run engine, and what the run area
// shows. Its messages go to the request instead of a message box.

#include "remoteproject.h"
#include "routedmessages.h"

namespace orvane {
class FrmMain;
namespace autorun {
class AutoRunCommands;
}
} // namespace orvane

namespace orvane::remote {

class AutoRunControl final : public RemoteProject {
public:
    AutoRunControl(FrmMain& window, RoutedMessages& messages);

    Refusal open(const QString& path) override;
    Refusal validate() override;
    RunEnd run(const std::function<void()>& started) override;
    bool running() const override;
    bool paused() const override;
    void togglePause() override;
    void stop() override;
    ProjectStatus status() const override;

private:
    autorun::AutoRunCommands* commands() const;
    // The panel's check, its message as the refusal.
    Refusal check(const RoutedMessages::Capture& messages);

    FrmMain& m_window;
    RoutedMessages& m_messages;
};

} // namespace orvane::remote
