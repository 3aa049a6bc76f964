#pragma once
// The dry run in the main window: the button CmdDryRun beside the run
// buttons, which checks the project, reads the component's values and runs
// the dry run with its report in DlgDryRun; and, beside the progress bars,
// LblRemainingTime and LblExpectedEnd, shown only while a real run goes.

#include "brellrundevice.h"
#include "dryrun.h"
#include "remainingtime.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QLabel;
class QPushButton;

namespace orvane {
class FrmMain;
}

namespace orvane::autorun {
class AutoRunCommands;
}

namespace orvane::dryrun {

class DlgDryRun;

class DryRunCommands final : public QObject {
    Q_OBJECT
public:
    // A child of the window, beside its auto-run; the simulator is the
    // program of that name in the application's folder.
    DryRunCommands(FrmMain& window, autorun::AutoRunCommands& autoRun, const QString& simulatorProgram);
    ~DryRunCommands() override;

    // The Click of CmdDryRun.
    void DryRun_Click();

    // Why a dry run cannot start now, before the project check: a dry run
    // under way, a project running, the component not connected or busy.
    struct Refusal {
        const char* reason; // "busy", "project-running", "not-connected"
        tarnix::Message message;
    };
    std::optional<Refusal> startRefusal() const;
    // A dry run for a script, the button's checks passed: the estimate and
    // the rehearsal without the dialog, the button disabled meanwhile.
    // Returns when the rehearsal has ended, events going on meanwhile.
    struct ScriptRun {
        DryRunReport report;
        int language = 1; // the window's when it began
    };
    ScriptRun runForScript();
    // Stops the rehearsal under way, the dialog's or a script's.
    void cancel() { m_dryRun.cancel(); }

    QPushButton* CmdDryRun = nullptr;
    QLabel* LblRemainingTime = nullptr;
    QLabel* LblExpectedEnd = nullptr;
    // The dialog of the last dry run; null before the first.
    DlgDryRun* dialog() const { return m_dialog; }

private:
    int language() const;
    void applyLanguage();
    DryRunRequest request() const;
    // Runs the dry run with the button disabled.
    DryRunReport runDisabled();

    FrmMain& m_window;
    autorun::AutoRunCommands& m_autoRun;
    // Both are children of the window, which deletes the auto-run first.
    QPointer<autorun::AutoRunCommands> m_autoRunAlive;
    autorun::BrellRunDevice m_device;
    DryRun m_dryRun;
    RemainingTime m_remaining;
    DlgDryRun* m_dialog = nullptr;
    bool m_running = false;
};

} // namespace orvane::dryrun
