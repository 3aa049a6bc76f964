/*
 * Adds the dry run to the main window's run area and drives it. The constructor places CmdDryRun
 * and the two time labels among the run buttons, links the RemainingTime tracker to the labels and
 * sets it as the engine's observer, which the destructor clears while the auto-run still exists. A
 * click passes startRefusal and the project check, opens the modal DlgDryRun and relays the
 * estimate and rehearsal progress to it while runDisabled runs; runForScript runs the same without
 * the dialog. m_running keeps a second dry run from starting during one.
 */
#include "dryruncommands.h"

#include "dlgdryrun.h"
#include "dryruntexts.h"

#include "autoruncommands.h"
#include "steptableeditor.h"

#include "autorunpanel.h"
#include "shell/frmmain.h"
#include "twips.h"

#include <tarnix/brellrun.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvane::dryrun {

namespace {

// Places in the run area, in twips: the button under Run, the displays in a
// row under the progress bars.
constexpr QRect kDryRunButton(8880, 5700, 1200, 405);
constexpr QRect kRemainingTime(3600, 6630, 2040, 300);
constexpr QRect kExpectedEnd(5700, 6630, 2940, 300);

template <typename Widget>
Widget* addToPanel(QWidget* panel, const char* name, const QRect& twips)
{
    auto* widget = new Widget(panel);
    widget->setObjectName(QLatin1String(name));
    // The twips rectangle is converted to pixels when the widget is placed; the panel area owns
    // the widget.
    widget->setGeometry(tarnix::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    return widget;
}

} // namespace

DryRunCommands::DryRunCommands(FrmMain& window, autorun::AutoRunCommands& autoRun, const QString& simulatorProgram)
    : QObject(&window), m_window(window), m_autoRun(autoRun), m_autoRunAlive(&autoRun), m_device(*window.BrellRun1()),
      m_dryRun(simulatorProgram),
      m_remaining(autoRun.record(), m_device, [&autoRun] { return autoRun.engine().blnPauseRequest(); },
                  [&window] { return int(window.intAppLanguage()); })
{
    setObjectName(QStringLiteral("DryRunCommands"));
    AutoRunPanel& panel = window.autoRun().panel();
    QWidget* area = panel.CmdBeginAutoRun->parentWidget();
    CmdDryRun = addToPanel<QPushButton>(area, "CmdDryRun", kDryRunButton);
    LblRemainingTime = addToPanel<QLabel>(area, "LblRemainingTime", kRemainingTime);
    LblExpectedEnd = addToPanel<QLabel>(area, "LblExpectedEnd", kExpectedEnd);
    // Both stay hidden until RemainingTime emits shown.
    LblRemainingTime->hide();
    LblExpectedEnd->hide();
    connect(CmdDryRun, &QPushButton::clicked, this, &DryRunCommands::DryRun_Click);
    connect(&window, &FrmMain::languageApplied, this, &DryRunCommands::applyLanguage);

    connect(&m_remaining, &RemainingTime::shown, this, [this](const QString& remaining, const QString& end) {
        LblRemainingTime->setText(remaining);
        LblExpectedEnd->setText(end);
        LblRemainingTime->show();
        LblExpectedEnd->show();
    });
    connect(&m_remaining, &RemainingTime::hidden, this, [this] {
        LblRemainingTime->hide();
        LblExpectedEnd->hide();
    });
    // The destructor resets this to null if the auto-run still exists.
    autoRun.engine().setObserver(&m_remaining);
    applyLanguage();
}

DryRunCommands::~DryRunCommands()
{
    // The window deletes the auto-run first, so the QPointer, not the reference, decides whether
    // the observer is cleared.
    if (autorun::AutoRunCommands* autoRun = m_autoRunAlive.data(); autoRun != nullptr)
        autoRun->engine().setObserver(nullptr);
}

int DryRunCommands::language() const { return m_window.intAppLanguage(); }

void DryRunCommands::applyLanguage()
{
    CmdDryRun->setText(dryRunButtonCaption(language()));
    // A dialog keeps its language while a dry run goes; DryRun_Click applies the language again at
    // each start.
    if (m_dialog && !m_running)
        m_dialog->applyLanguage(language());
}

DryRunRequest DryRunCommands::request() const
{
    DryRunRequest r;
    // The request takes the record, a snapshot of the component, the texts of the start position
    // boxes and each step row's cell at index 1.
    r.record = m_autoRun.record();
    r.device = snapshotOf(m_device);
    const AutoRunPanel& panel = m_window.autoRun().panel();
    for (int i = 0; i < kAxisCount; ++i)
        r.startBoxes[std::size_t(i)] = panel.TxtStartPos[std::size_t(i)]->text();
    for (const auto& row : m_autoRun.table().StepRows())
        r.rowAxisCells.push_back(row[1]);
    r.language = language();
    return r;
}

std::optional<DryRunCommands::Refusal> DryRunCommands::startRefusal() const
{
    const int lang = language();
    const tarnix::BrellRun& component = *m_window.BrellRun1();
    // The order sets the message: a dry run under way first, then a running project, then the
    // connection, then the component's busy flag.
    if (m_running)
        return Refusal{"busy", dryRunUnderWayMessage(lang)};
    if (m_autoRun.engine().blnAutoRunning())
        return Refusal{"project-running", runningMessage(lang)};
    if (!component.blnConnectStatus())
        return Refusal{"not-connected", notConnectedMessage(lang)};
    if (component.blnBusyStatus())
        return Refusal{"busy", busyMessage(lang)};
    return std::nullopt;
}

DryRunReport DryRunCommands::runDisabled()
{
    // The flag and the disabled button cover the whole run, during which events go on; m_running
    // keeps a click or a language change from reaching the dialog then.
    m_running = true;
    CmdDryRun->setEnabled(false);
    const DryRunReport report = m_dryRun.run(request());
    CmdDryRun->setEnabled(true);
    m_running = false;
    return report;
}

DryRunCommands::ScriptRun DryRunCommands::runForScript()
{
    // The language is read before the run, so a change during it does not alter the one returned.
    const int lang = language();
    return {runDisabled(), lang};
}

void DryRunCommands::DryRun_Click()
{
    // A click handled during a run's event processing returns at once.
    if (m_running)
        return;
    const int lang = language();
    if (const auto refusal = startRefusal())
        return void(m_window.messages().present(refusal->message, &m_window));
    // A failed project check ends here, before any dialog.
    if (!m_autoRun.checkProject())
        return;

    // The dialog is made once and reused; its stop signal cancels every later dry run too.
    if (!m_dialog) {
        m_dialog = new DlgDryRun(&m_window);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        connect(m_dialog, &DlgDryRun::stopRequested, &m_dryRun, &DryRun::cancel);
    }
    m_dialog->applyLanguage(lang);
    // Until the estimate arrives, the verdict row shows the pending text and the other rows are
    // empty.
    m_dialog->showReport({pendingText(lang), {}, {}, {}, {}});
    m_dialog->setRunning(true);
    m_dialog->show();
    // These connections are made per run and dropped after it, so each run's lambdas use its own
    // language.
    const auto estimated = connect(&m_dryRun, &DryRun::estimated, m_dialog,
                                   [this, lang](const DryRunReport& report) { m_dialog->showReport(reportTexts(report, lang)); });
    const auto progressed = connect(&m_dryRun, &DryRun::progressed, m_dialog,
                                    [this, lang](const RunPoint& point) { m_dialog->showProgress(rehearsingText(point, lang)); });

    const DryRunReport report = runDisabled();

    disconnect(estimated);
    disconnect(progressed);
    // The final report replaces whatever the estimate and progress showed; Close is enabled after
    // it.
    m_dialog->showReport(reportTexts(report, lang));
    m_dialog->setRunning(false);
}

} // namespace orvane::dryrun
