#include "autorunwidget.h"

#include "autoruncommands.h"
#include "autoruntexts.h"
#include "qtfiledialogs.h"
#include "steptableeditor.h"
#include "twips.h"

#include <tarnix/brellrun.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace orvane::autorun {
namespace {

// The unit list entry of steps.
constexpr int kStepUnit = 2;
constexpr int kGridMinRowHeight = 315;

} // namespace

AutoRunWidget::AutoRunWidget(tarnix::BrellRun& component, tarnix::MessagePresenter& messages, QWidget* parent)
    : QWidget(parent),
      m_component(component),
      m_messages(messages),
      m_panel(this),
      m_ownDialogs(std::make_unique<QtFileDialogs>(this)),
      m_dialogs(m_ownDialogs.get()),
      m_commands(new AutoRunCommands(*this))
{
    setObjectName(QStringLiteral("AutoRunPanel"));
    // The controls keep their designed places in the host's panel; its
    // caption bar stays above this widget.
    if (parent != nullptr) {
        setGeometry(parent->rect());
        lower();
    }
}

AutoRunWidget::~AutoRunWidget() = default;

QString AutoRunWidget::caption(bool inEnglish) { return texts::kAutoRunPanelCaption.in(inEnglish); }

void AutoRunWidget::setFileDialogs(FileDialogs* dialogs) { m_dialogs = dialogs ? dialogs : m_ownDialogs.get(); }

void AutoRunWidget::stop() { m_panel.CmdStop->click(); }

void AutoRunWidget::refreshPositions() { m_commands->engine().RefreshPositions(); }

void AutoRunWidget::startUp(std::int16_t language)
{
    m_language = language;
    m_panel.TxtTotalCyc->setText(QStringLiteral("5"));
    for (int i = 0; i < kAxisCount; ++i) {
        const auto a = std::size_t(i);
        const bool available = enabledItself(m_panel.ChkAxis[a]);
        m_panel.ChkAxis[a]->setChecked(available);
        m_panel.CboUnit[a]->setEnabled(available);
        m_panel.TxtStartPos[a]->setEnabled(available);
    }
    m_flags.blnProjectSaved = true;
}

void AutoRunWidget::updateAxisChoices()
{
    if (!m_component.blnConnectStatus())
        return;
    for (int i = 0; i < kAxisCount; ++i) {
        const std::int16_t type = m_component.intObjectType(std::int16_t(i));
        m_panel.ChkAxis[std::size_t(i)]->setEnabled(type >= 1 && type <= 4);
    }
}

void AutoRunWidget::setLanguage(std::int16_t language)
{
    using namespace texts;
    m_language = language;
    const bool e = tarnix::isEnglish(language);
    AutoRunPanel& p = m_panel;

    for (int i = 0; i < kAxisCount; ++i)
        p.LblAxis[std::size_t(i)]->setText(initialAxisHeading(i, e));

    const bool connected = m_component.blnConnectStatus();
    for (int i = 0; i < kAxisCount; ++i) {
        QComboBox* units = p.CboUnit[std::size_t(i)];
        {
            // The unit chosen stays chosen, in the new language's words; a
            // typed text that is no entry stays as typed. The lists are first
            // filled at start-up, with step.
            const bool filled = units->count() > 0;
            const QString shown = units->currentText();
            const int chosen = units->findText(shown);
            const QSignalBlocker quiet(units);
            units->clear();
            units->addItems(unitEntries(e));
            if (!filled)
                units->setCurrentIndex(kStepUnit);
            else if (chosen >= 0)
                units->setCurrentIndex(chosen);
            else
                units->setEditText(shown);
        }
        // Selecting the unit is the unit choice of the axis: while connected
        // it names the axis with its unit.
        if (connected)
            p.LblAxis[std::size_t(i)]->setText(axisWithUnit(i, units->currentText(), e));
        m_commands->unitChoice(i);
    }

    p.Label5->setText(kLabel5.in(e));
    p.Label2->setText(kLabel2.in(e));
    p.Label4->setText(kLabel4.in(e));
    for (QLabel* head : {p.Label2, p.Label4}) {
        QRect place = head->geometry();
        place.setTop(tarnix::twipsToPixels(e ? 780 : 915));
        place.setHeight(tarnix::twipsToPixels(e ? 470 : 225));
        head->setGeometry(place);
    }
    p.Label1->setText(kLabel1.in(e));
    for (int i = 0; i < kAxisCount; ++i)
        p.ChkAxis[std::size_t(i)]->setText(axisName(i, e));
    p.lblProjectName->setText(kLblProjectName.in(e));
    p.TxtProjectName->setText(projectNameAfterSwitch(p.TxtProjectName->text(), m_captionsEnglish, e));
    p.CmdAdd->setText(kCmdAdd.in(e));
    p.CmdInsert->setText(kCmdInsert.in(e));
    p.CmdDelete->setText(kCmdDelete.in(e));
    p.CmdOpenProject->setText(kCmdOpenProject.in(e));
    p.CmdSaveProject->setText(kCmdSaveProject.in(e));
    p.CmdAddProject->setText(kCmdAddProject.in(e));
    p.Label6[0]->setText(kLabel6.in(e));
    p.Label7->setText(kLabel7.in(e));
    p.Label9->setText(kLabel9.in(e));
    p.CmdBeginAutoRun->setText(kCmdBeginAutoRun.in(e));
    p.CmdPause->setText(kCmdPause.in(e));
    p.CmdStop->setText(kCmdStop.in(e));
    p.CmdStop->setToolTip(kStopToolTip.in(e));
    p.CmdComeback->setText(kCmdComeback.in(e));
    p.Label3->setText(kLabel3.in(e));

    QTableWidget* grid = p.MSFlexGrid1;
    applyGridFormat(grid, kGridFormat.in(e));
    grid->verticalHeader()->setMinimumSectionSize(tarnix::twipsToPixels(kGridMinRowHeight));
    if (grid->rowCount() > 0) {
        QTableWidgetItem* label = grid->item(0, 0);
        if (label == nullptr) {
            label = new QTableWidgetItem;
            label->setFlags(Qt::ItemIsEnabled);
            grid->setItem(0, 0, label);
        }
        label->setText(kFirstStepLabel.in(e));
    }
    // The steps keep their axes: an axis cell is read by the names of the
    // language in force.
    for (int row = 0; row < grid->rowCount(); ++row)
        if (QTableWidgetItem* axis = grid->item(row, 1))
            axis->setText(axisNameIn(axis->text(), e));

    // The axis list of the cell editor, in the new language; the entry chosen
    // before stays chosen where the list still has it, else the first one.
    QComboBox* axes = p.CboCellEditor;
    const int remembered = axes->currentIndex();
    axes->clear();
    for (int i = 0; i < kAxisCount; ++i)
        if (p.ChkAxis[std::size_t(i)]->isChecked() && enabledItself(p.ChkAxis[std::size_t(i)]))
            axes->addItem(p.ChkAxis[std::size_t(i)]->text());
    if (axes->count() > 0)
        axes->setCurrentIndex(remembered >= 0 && remembered < axes->count() ? remembered : 0);

    m_captionsEnglish = e;
}

} // namespace orvane::autorun
