#pragma once
// The window's dry run as the remote control's: the dry-run button's checks
// and the panel's project check (their messages as the refusal), then the
// dry run without its dialog, its report in the protocol's terms.

#include "dryrunmethods.h"
#include "remoteproject.h"

#include <QPointer>

namespace orvane {
namespace dryrun {
class DryRunCommands;
struct DryRunReport;
} // namespace dryrun
} // namespace orvane

namespace orvane::remote {

class WindowDryRun final : public RemoteDryRun {
public:
    // `project` gives the panel's check.
    WindowDryRun(dryrun::DryRunCommands& commands, RemoteProject& project);

    End run() override;
    void cancel() override;

private:
    // A child of the window, deleted before the remote control: a stop
    // asked for while the window goes finds it gone.
    QPointer<dryrun::DryRunCommands> m_commands;
    RemoteProject& m_project;
};

// The report as project.dryrun answers it, its texts in `language`.
QJsonObject dryRunResult(const dryrun::DryRunReport& report, int language);

} // namespace orvane::remote
