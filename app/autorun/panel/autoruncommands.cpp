/*
 * Wires the auto-run panel's buttons, boxes and step table to the project commands: new, open,
 * save, check, and the run engine's run, pause and stop. PanelView lets the engine read the start
 * boxes and step cells and write positions, counters, progress and captions back into the panel.
 * m_record is the project shared with the engine: checkProject refills it from the widgets and
 * openProjectFile from a file, and SaveProject writes it out. m_flags carries the saved, opening
 * and running states between the handlers.
 */
#include "autoruncommands.h"

#include "autorunlog.h"
#include "autorunpanel.h"
#include "autorunwidget.h"
#include "panelrules.h"
#include "projectcheck.h"
#include "projectfile.h"
#include "steptableeditor.h"

#include <tarnix/brellrun.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace orvane::autorun {
namespace {

QStringList entriesOf(const QComboBox* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

} // namespace

// The panel's widgets as the run engine sees them.
class AutoRunCommands::PanelView final : public RunPanel {
public:
    // Holds references only; both must outlive the view.
    explicit PanelView(AutoRunCommands& commands) : m_commands(commands), m_panel(commands.m_panel) { }

    bool checkProject() override { return m_commands.checkProject(); }
    QString startBoxText(int axis) const override { return m_panel.TxtStartPos[std::size_t(axis)]->text(); }
    std::vector<QString> stepAxisCells() const override
    {
        std::vector<QString> cells;
        for (const auto& row : m_commands.m_table->StepRows())
            cells.push_back(row[1]);
        return cells;
    }
    void setAxisLabel(int axis, const QString& text) override { m_panel.LblAxis[std::size_t(axis)]->setText(text); }
    void setPositionText(int axis, const QString& text) override
    {
        m_panel.TxtCurrentPos[std::size_t(axis)]->setText(text);
    }
    void setCycleText(const QString& text) override { m_panel.TxtStepDisplay->setText(text); }
    void setStepText(const QString& text) override { m_panel.TxtStepDisplayA->setText(text); }
    void setRepetitionText(const QString& text) override { m_panel.TxtStepDisplayB->setText(text); }
    void setProgress(int bar, double percent) override
    {
        // Clamps before rounding, so 42.6 shows as 43 and 130 as 100.
        m_panel.ProgressBar1[std::size_t(bar)]->setValue(int(std::lround(std::clamp(percent, 0.0, 100.0))));
    }
    void setRunTimeText(const QString& text) override { m_panel.LblRunTime->setText(text); }
    void setRunEnabled(bool enabled) override
    {
        m_panel.CmdBeginAutoRun->setEnabled(enabled);
        // A disabled run button means a run is under way, so the running flag is its inverse.
        m_commands.m_flags.blnAutoRunning = !enabled;
    }
    void setManualPanelEnabled(bool enabled) override { emit m_commands.m_widget.manualPanelEnabled(enabled); }
    void setPauseCaption(const QString& text) override { m_panel.CmdPause->setText(text); }

private:
    AutoRunCommands& m_commands;
    AutoRunPanel& m_panel;
};

AutoRunCommands::AutoRunCommands(AutoRunWidget& widget)
    : QObject(&widget),
      m_widget(widget),
      m_panel(widget.panel()),
      m_flags(widget.flags()),
      m_table(m_panel.MSFlexGrid1),
      m_device(widget.component()),
      m_view(std::make_unique<PanelView>(*this)),
      m_engine(m_record, m_device, *m_view, widget.messages(), [&widget] { return int(widget.language()); })
{
    // Parented to the widget, so it is destroyed with the widget.
    setObjectName(QStringLiteral("AutoRunCommands"));
    AutoRunPanel& p = m_panel;
    // Every edit of the project by the user needs saving; what the program
    // writes into the widgets (the language routine, Open, New Project) does not.
    const auto edited = [this] { m_flags.blnProjectSaved = false; };
    connect(m_table, &StepTableEditor::modified, this, edited);
    for (QLineEdit* box : {p.TxtProjectName, p.TxtTotalCyc})
        connect(box, &QLineEdit::textEdited, this, edited);
    for (int i = 0; i < kAxisCount; ++i) {
        const auto a = std::size_t(i);
        connect(p.TxtStartPos[a], &QLineEdit::textEdited, this, edited);
        connect(p.CboUnit[a], &QComboBox::activated, this, edited);
        connect(p.CboUnit[a]->lineEdit(), &QLineEdit::textEdited, this, edited);
        connect(p.ChkAxis[a], &QCheckBox::clicked, this, edited);
    }
    // Add, Insert and Delete label the steps in the language in force.
    const auto onTable = [this](void (StepTableEditor::*edit)()) {
        return [this, edit] {
            // Through a local: gcc 12's vptr check miscompiles ->* applied
            // to a member reached through a lambda's captured this.
            StepTableEditor* table = m_table;
            table->setLabelLanguage(language());
            (table->*edit)();
        };
    };
    connect(p.CmdAdd, &QPushButton::clicked, this, onTable(&StepTableEditor::Add));
    connect(p.CmdInsert, &QPushButton::clicked, this, onTable(&StepTableEditor::Insert));
    connect(p.CmdDelete, &QPushButton::clicked, this, onTable(&StepTableEditor::Delete));

    for (int i = 0; i < kAxisCount; ++i) {
        // The box's activated signal also feeds edited above, so a user's unit choice both marks
        // the project unsaved and is checked.
        connect(p.CboUnit[std::size_t(i)], &QComboBox::activated, this, [this, i] { unitChoice(i); });
        // toggled fires for setChecked as well, so New Project and Open update the row widgets and
        // step table through participation.
        connect(p.ChkAxis[std::size_t(i)], &QCheckBox::toggled, this, [this, i] { participation(i); });
    }
    connect(p.CmdAddProject, &QPushButton::clicked, this, &AutoRunCommands::NewProject);
    connect(p.CmdSaveProject, &QPushButton::clicked, this, &AutoRunCommands::SaveProject);
    connect(p.CmdOpenProject, &QPushButton::clicked, this, &AutoRunCommands::OpenProject);

    connect(p.CmdBeginAutoRun, &QPushButton::clicked, this, [this] { m_engine.Run(); });
    connect(p.CmdPause, &QPushButton::clicked, this, [this] { m_engine.Pause(); });
    connect(p.CmdStop, &QPushButton::clicked, this, [this] { m_engine.Stop(); });
    connect(p.CmdComeback, &QPushButton::clicked, &m_widget, &AutoRunWidget::backRequested);

    m_engine.InitHighResCounter();
}

AutoRunCommands::~AutoRunCommands() = default;

int AutoRunCommands::language() const { return m_widget.language(); }

bool AutoRunCommands::takesPart(int axis) const
{
    const QCheckBox* box = m_panel.ChkAxis[std::size_t(axis)];
    // An unchecked box, or one that is not itself enabled, leaves its axis out of the project.
    return box->isChecked() && enabledItself(box);
}

QStringList AutoRunCommands::takingPartCaptions() const
{
    QStringList captions;
    for (int i = 0; i < kAxisCount; ++i)
        if (takesPart(i))
            captions << m_panel.ChkAxis[std::size_t(i)]->text();
    return captions;
}

void AutoRunCommands::show(const tarnix::Message& message) { m_widget.messages().present(message, m_widget.window()); }

// ------------------------------------------------------------- axis rows

void AutoRunCommands::selectUnit(int axis, int position)
{
    QComboBox* units = m_panel.CboUnit[std::size_t(axis)];
    {
        const QSignalBlocker quiet(units);
        // Blocked so that changing the index does not reach other handlers. unitChoice then runs
        // exactly once, for both user and program selections.
        units->setCurrentIndex(position);
    }
    unitChoice(axis);
}

void AutoRunCommands::unitChoice(int axis)
{
    tarnix::BrellRun& component = m_widget.component();
    // Without a connection nothing is checked and the axis label is left as it was.
    if (!component.blnConnectStatus())
        return;
    QComboBox* units = m_panel.CboUnit[std::size_t(axis)];
    const int chosen = unitListPosition(units->currentText(), entriesOf(units));
    if (const auto refusal = unitRefusal(component.intObjectType(std::int16_t(axis)), chosen, language())) {
        show(*refusal);
        // A unit refused for this axis's stage type falls back to steps. selectUnit runs the check
        // and the label update again for that choice.
        selectUnit(axis, UnitStep);
        units->setFocus(Qt::OtherFocusReason);
    }
    m_panel.LblAxis[std::size_t(axis)]->setText(axisLabel(axis, units->currentText(), language()));
}

void AutoRunCommands::participation(int axis)
{
    const auto i = std::size_t(axis);
    const bool on = takesPart(axis);
    for (QWidget* widget : {static_cast<QWidget*>(m_panel.CboUnit[i]), static_cast<QWidget*>(m_panel.TxtStartPos[i]),
                            static_cast<QWidget*>(m_panel.LblAxis[i])})
        widget->setEnabled(on);
    if (!on) {
        m_table->setLabelLanguage(language());
        // The steps of the axis are found by its check box caption, the same text the step table's
        // axis cells hold.
        m_table->RemoveStepsOfAxis(m_panel.ChkAxis[i]->text());
        // While a file is being opened, boxes are unchecked one by one, so an empty set is only
        // transient then and no message is shown.
        if (!m_flags.blnOpening && takingPartCaptions().isEmpty()) {
            show(noAxisMessage(language()));
            // Returns before rebuilding the axis list, so the table keeps the list it had.
            return;
        }
    }
    m_table->RebuildAxisList(takingPartCaptions());
}

void AutoRunCommands::NewProject()
{
    const int lang = language();
    // Any answer other than Yes, including closing the question, keeps the current project.
    if (!m_flags.blnProjectSaved
        && m_widget.messages().present(unsavedQuestion(lang), m_widget.window()) != tarnix::MessageAnswer::Yes)
        return;
    for (int i = 0; i < kAxisCount; ++i) {
        QComboBox* units = m_panel.CboUnit[std::size_t(i)];
        {
            const QSignalBlocker quiet(units);
            units->clear();
            // The list is refilled with signals blocked; selectUnit then selects and checks the
            // step unit.
            units->addItems(unitEntries(lang, UnitListKind::NewProject));
        }
        selectUnit(i, UnitStep);
        // Only the first axis takes part in a new project. Unchecking the others runs
        // participation, which removes their steps before the table is reset below.
        m_panel.ChkAxis[std::size_t(i)]->setChecked(i == 0);
        units->setEnabled(i == 0);
        m_panel.TxtStartPos[std::size_t(i)]->setEnabled(i == 0);
    }
    m_table->ResetToOneEmptyStep();
    // Set after the resets, so a fresh project counts as saved until the user edits it.
    m_flags.blnProjectSaved = true;
    m_panel.TxtProjectName->setText(newProjectName(lang));
}

// ------------------------------------------------------------ the checks

bool AutoRunCommands::checkProject()
{
    ProjectInput input;
    input.projectName = m_panel.TxtProjectName->text();
    input.totalCycles = m_panel.TxtTotalCyc->text();
    for (int i = 0; i < kAxisCount; ++i) {
        const auto a = std::size_t(i);
        const QComboBox* units = m_panel.CboUnit[a];
        input.axes[a] = {m_panel.ChkAxis[a]->isChecked(), enabledItself(m_panel.ChkAxis[a]),
                         unitListPosition(units->currentText(), entriesOf(units)), m_panel.TxtStartPos[a]->text()};
    }
    input.rows = m_table->StepRows();

    const ProjectCheck check = CheckProject(input, language());
    // The record may be taken even when the check did not pass.
    if (check.record)
        m_record = *check.record;
    if (check.message)
        show(*check.message);
    // focusAxis is -1 unless the check named an axis. Clamping turns -1 into 0 so the index stays
    // valid, and it is used only with a Unit or StartPos focus.
    const auto axis = std::size_t(std::clamp(check.focusAxis, 0, kAxisCount - 1));
    switch (check.focus) {
    case CheckFocus::TotalCycles:
        m_panel.TxtTotalCyc->setFocus(Qt::OtherFocusReason);
        break;
    case CheckFocus::Unit:
        m_panel.CboUnit[axis]->setFocus(Qt::OtherFocusReason);
        break;
    case CheckFocus::StartPos:
        m_panel.TxtStartPos[axis]->setFocus(Qt::OtherFocusReason);
        break;
    case CheckFocus::None:
        break;
    }
    return check.passed;
}

// ---------------------------------------------------------- project file

void AutoRunCommands::SaveProject()
{
    const int lang = language();
    if (m_engine.blnAutoRunning())
        return show(busyWithRunMessage(lang));
    // The check refreshes m_record from the widgets, so the file holds what the panel shows.
    if (!checkProject())
        return;
    const QByteArray text = projectFileText(m_record);
    // Remembered before the dialog, so a cancelled save still makes the next Open start from this
    // name.
    m_lastFileName = m_record.strProjectName;
    const auto path = m_widget.fileDialogs().saveFileName(saveDialogRequest(lang, m_record.strProjectName));
    if (!path)
        return;
    m_lastFileName = *path;
    if (const tarnix::FileWrite written = writeFileAtomically(*path, text); written) {
        // Only a completed write marks the project saved; on failure the flag keeps its value.
        m_flags.blnProjectSaved = true;
    } else {
        qCWarning(lcAutoRun) << "cannot save the project to" << *path << ":" << written.failure;
        show(saveFailedMessage(lang, *path, written.failure));
    }
}

void AutoRunCommands::OpenProject()
{
    const int lang = language();
    if (m_engine.blnAutoRunning())
        return show(busyWithRunMessage(lang));
    // The dialog starts from the last name saved or opened.
    const auto path = m_widget.fileDialogs().openFileName(openDialogRequest(lang, m_lastFileName));
    if (path)
        openProjectFile(*path);
}

bool AutoRunCommands::openProjectFile(const QString& path)
{
    const int lang = language();
    if (m_engine.blnAutoRunning()) {
        show(busyWithRunMessage(lang));
        return false;
    }
    // Remembered even when the read below fails.
    m_lastFileName = path;
    const auto content = readProjectFile(readWholeFile(path), path);
    if (!content) {
        show(openFailedMessage(lang));
        return false;
    }

    // Set around the widget updates so that participation, triggered by each setChecked, does not
    // warn of an empty axis set midway.
    m_flags.blnOpening = true;
    m_panel.TxtProjectName->setText(shownProjectName(path));
    QStringList loaded;
    for (int i = 0; i < kAxisCount; ++i) {
        const auto a = std::size_t(i);
        QCheckBox* box = m_panel.ChkAxis[a];
        if (content->record.axisFlagged(i)) {
            box->setChecked(true);
            if (enabledItself(box)) {
                // Only axes whose box is enabled add their caption, so steps of other axes are
                // left out of what is shown.
                loaded << box->text();
                for (QWidget* widget : {static_cast<QWidget*>(m_panel.CboUnit[a]),
                                        static_cast<QWidget*>(m_panel.LblAxis[a]),
                                        static_cast<QWidget*>(m_panel.TxtStartPos[a])})
                    widget->setEnabled(true);
            }
            selectUnit(i, content->units[a]);
            m_panel.LblAxis[a]->setText(axisLabel(i, m_panel.CboUnit[a]->currentText(), lang));
            m_panel.TxtStartPos[a]->setText(content->startTexts[a]);
        } else {
            box->setChecked(false);
            m_panel.CboUnit[a]->setEnabled(false);
            selectUnit(i, UnitStep);
            m_panel.LblAxis[a]->setText(axisLabel(i, m_panel.CboUnit[a]->currentText(), lang));
            m_panel.LblAxis[a]->setEnabled(false);
            m_panel.TxtStartPos[a]->setEnabled(false);
            // An axis outside the project shows a start position of 0.
            m_panel.TxtStartPos[a]->setText(QStringLiteral("0"));
        }
    }
    // The cycles box shows the number as converted by the reader, not the text as it stands in the
    // file.
    m_panel.TxtTotalCyc->setText(QString::number(content->totalCycles));
    m_table->setLabelLanguage(lang);
    m_table->LoadSteps(stepsToShow(*content, loaded, lang));
    m_flags.blnOpening = false;
    // Taken only after the panel and the table are filled, so a failed read leaves the previous
    // record in place.
    m_record = content->record;
    return true;
}

} // namespace orvane::autorun
