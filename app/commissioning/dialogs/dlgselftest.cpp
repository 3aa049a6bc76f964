/*
 * Lets the user tick configured axes, give each a distance, and run a forward-and-back self test
 * on the connected controller. startCommand checks the distances, has planSelfTest turn them into
 * per-axis plans or a refusal, asks for confirmation, then starts m_test. The SelfTest object
 * reports back through rowAdded, which appends a table row, and finished, which sets the status
 * line. updateCommands keeps the buttons in step with m_test.running(). reject stops a running
 * test instead of closing the dialog.
 */
#include "dlgselftest.h"

#include "commissioning/logic/commissioningtexts.h"

#include "autorunproject.h"
#include "controllerlimits.h"
#include "journal/logic/positionunit.h"
#include "numbers.h"
#include "shell/messagebox.h"

#include <tarnix/messagepresenter.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvane::commissioning {
namespace {

// AxisName takes a language index rather than a bool: 1 for English, 0 for the other language.
int languageOf(bool english) { return english ? 1 : 0; }

// Degree stages get the degree sign; every other unit, None included, gets millimetres. Callers
// only ask for axes that refreshAxes found configured or that a plan names.
QString unitText(std::int16_t stageType, bool english)
{
    return journal::unitOfStage(stageType) == journal::PositionUnit::Degree ? texts::kDegrees.in(english)
                                                                            : texts::kMillimetres.in(english);
}

} // namespace

// m_test gets the device and takes the host by move, so the dialog keeps no copy of the host. The
// SelfTest signals are connected only after build(), because addRow and onFinished write into
// widgets that build() creates.
DlgSelfTest::DlgSelfTest(autorun::MotionDevice& device, SelfTestHost host, tarnix::MessagePresenter& messages,
                         bool english, QWidget* parent)
    : QDialog(parent)
    , m_device(device)
    , m_messages(messages)
    , m_test(device, std::move(host))
    , m_english(english)
{
    setObjectName(QStringLiteral("DlgSelfTest"));
    // Must come first: refreshAxes and setLanguage dereference the widget pointers that build()
    // fills in.
    build();
    connect(&m_test, &SelfTest::rowAdded, this, &DlgSelfTest::addRow);
    connect(&m_test, &SelfTest::finished, this, &DlgSelfTest::onFinished);
    refreshAxes();
    // build() leaves every label, button and header without text, and this call gives them all
    // their text in the chosen language.
    setLanguage(english);
}

void DlgSelfTest::build()
{
    m_intro = new QLabel(this);
    m_intro->setWordWrap(true);
    m_distanceLabel = new QLabel(this);
    auto* axes = new QGridLayout;
    axes->addWidget(m_distanceLabel, 0, 1);
    // Each axis takes grid row axis + 1 (checkbox, distance, unit), because row 0 holds only the
    // distance heading, placed over column 1.
    for (int axis = 0; axis < tarnix::kAxisCount; ++axis) {
        const auto i = std::size_t(axis);
        ChkSelfTestAxis[i] = new QCheckBox(this);
        ChkSelfTestAxis[i]->setObjectName(QStringLiteral("ChkSelfTestAxis_%1").arg(axis));
        TxtSelfTestDistance[i] = new QLineEdit(QString::number(kDefaultDistance), this);
        TxtSelfTestDistance[i]->setObjectName(QStringLiteral("TxtSelfTestDistance_%1").arg(axis));
        TxtSelfTestDistance[i]->setMaximumWidth(80);
        LblSelfTestUnit[i] = new QLabel(this);
        axes->addWidget(ChkSelfTestAxis[i], axis + 1, 0);
        axes->addWidget(TxtSelfTestDistance[i], axis + 1, 1);
        axes->addWidget(LblSelfTestUnit[i], axis + 1, 2);
    }
    // The empty fourth column takes the spare width, so the three axis columns stay at their
    // natural size.
    axes->setColumnStretch(3, 1);

    CmdStartSelfTest = new QPushButton(this);
    CmdStartSelfTest->setObjectName(QStringLiteral("CmdStartSelfTest"));
    CmdStopSelfTest = new QPushButton(this);
    CmdStopSelfTest->setObjectName(QStringLiteral("CmdStopSelfTest"));
    CmdCopyResults = new QPushButton(this);
    CmdCopyResults->setObjectName(QStringLiteral("CmdCopyResults"));
    CmdClose = new QPushButton(this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    // The column count comes from the title list. The table therefore has one column per title,
    // and addRow fills cells by the same index.
    TblSelfTestResults = new QTableWidget(0, int(SelfTest::columnTitles(true).size()), this);
    TblSelfTestResults->setObjectName(QStringLiteral("TblSelfTestResults"));
    TblSelfTestResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TblSelfTestResults->verticalHeader()->hide();
    TblSelfTestResults->horizontalHeader()->setStretchLastSection(true);
    TblSelfTestResults->setMinimumSize(760, 180);
    LblSelfTestStatus = new QLabel(this);
    LblSelfTestStatus->setObjectName(QStringLiteral("LblSelfTestStatus"));
    LblSelfTestStatus->setWordWrap(true);

    auto* commands = new QHBoxLayout;
    commands->addWidget(CmdStartSelfTest);
    commands->addWidget(CmdStopSelfTest);
    commands->addStretch(1);
    commands->addWidget(CmdCopyResults);
    commands->addWidget(CmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_intro);
    layout->addLayout(axes);
    layout->addLayout(commands);
    layout->addWidget(TblSelfTestResults, 1);
    layout->addWidget(LblSelfTestStatus);

    connect(CmdStartSelfTest, &QPushButton::clicked, this, &DlgSelfTest::startCommand);
    connect(CmdStopSelfTest, &QPushButton::clicked, this, &DlgSelfTest::stopCommand);
    connect(CmdCopyResults, &QPushButton::clicked, this, &DlgSelfTest::copyCommand);
    connect(CmdClose, &QPushButton::clicked, this, &DlgSelfTest::reject);
    // Sets the first button states: with no test running and no rows yet, only Start and Close are
    // enabled.
    updateCommands();
}

// An axis counts as configured only while the device reports a connection and its stage type maps
// to a unit other than None. An axis that loses this is also unticked, so startCommand never picks
// up a stale tick. Its unit label is then blank.
void DlgSelfTest::refreshAxes()
{
    for (int axis = 0; axis < tarnix::kAxisCount; ++axis) {
        const auto i = std::size_t(axis);
        const std::int16_t type = m_device.intObjectType(std::int16_t(axis));
        const bool configured = m_device.blnConnectStatus() && journal::unitOfStage(type) != journal::PositionUnit::None;
        ChkSelfTestAxis[i]->setEnabled(configured);
        TxtSelfTestDistance[i]->setEnabled(configured);
        if (!configured)
            ChkSelfTestAxis[i]->setChecked(false);
        LblSelfTestUnit[i]->setText(configured ? unitText(type, m_english) : QString());
    }
}

// Besides the fixed texts, rewrites every result cell from m_test.rows(). Rows already on screen
// therefore switch language too. refreshAxes then renews the unit labels.
void DlgSelfTest::setLanguage(bool english)
{
    m_english = english;
    setWindowTitle(texts::kSelfTestTitle.in(english));
    m_intro->setText(texts::kSelfTestIntro.in(english));
    m_distanceLabel->setText(texts::kDistanceLabel.in(english));
    for (int axis = 0; axis < tarnix::kAxisCount; ++axis)
        ChkSelfTestAxis[std::size_t(axis)]->setText(autorun::AxisName(axis, languageOf(english)));
    CmdStartSelfTest->setText(texts::kCmdStartSelfTest.in(english));
    CmdStopSelfTest->setText(texts::kCmdStopSelfTest.in(english));
    CmdCopyResults->setText(texts::kCmdCopyResults.in(english));
    CmdClose->setText(texts::kCmdClose.in(english));
    TblSelfTestResults->setHorizontalHeaderLabels(SelfTest::columnTitles(english));
    // Table row n shows m_test.rows()[n], because addRow appends one table row per rowAdded
    // signal. item(row, column) is expected to exist for each cell that cells() returns.
    for (int row = 0; row < m_test.rows().size(); ++row) {
        const QStringList cells = SelfTest::cells(m_test.rows().at(row), english);
        for (int column = 0; column < cells.size(); ++column)
            TblSelfTestResults->item(row, column)->setText(cells.at(column));
    }
    refreshAxes();
}

QString DlgSelfTest::statusText() const { return LblSelfTestStatus->text(); }

void DlgSelfTest::updateCommands()
{
    const bool running = m_test.running();
    CmdStartSelfTest->setEnabled(!running);
    CmdStopSelfTest->setEnabled(running);
    // Copy needs a finished test that produced at least one row.
    CmdCopyResults->setEnabled(!running && !m_test.rows().isEmpty());
    CmdClose->setEnabled(!running);
}

// The refusal goes both to the status label, where it stays, and to an information message box.
void DlgSelfTest::refuse(const QString& text)
{
    LblSelfTestStatus->setText(text);
    m_messages.present(informationMessage(text), this);
}

void DlgSelfTest::startCommand()
{
    // Guards against a second start while a test is running.
    if (m_test.running())
        return;
    // Re-reads the axes first, so ticks on axes that stopped being configured are cleared before
    // they are collected.
    refreshAxes();
    QList<AxisChoice> choices;
    for (int axis = 0; axis < tarnix::kAxisCount; ++axis) {
        const auto i = std::size_t(axis);
        if (!ChkSelfTestAxis[i]->isChecked())
            continue;
        const auto distance = tarnix::asNumber(TxtSelfTestDistance[i]->text());
        // Rejects text that asNumber turns into no number, and any value not above 0; the
        // comparison also rejects NaN. For example "0", "-2" and "abc" are refused, while "1.5"
        // becomes AxisChoice{axis, 1.5}. The first bad field gets the focus.
        if (!distance || !(*distance > 0)) {
            TxtSelfTestDistance[i]->setFocus();
            return refuse(texts::kRefusedDistance.in(m_english).arg(autorun::AxisName(axis, languageOf(m_english))));
        }
        choices << AxisChoice{axis, *distance};
    }
    // planSelfTest answers with a variant: either a refusal text or the list of AxisPlan to run.
    const auto planned = planSelfTest(m_device, choices, m_test.host(), m_english);
    if (const QString* refusal = std::get_if<QString>(&planned))
        return refuse(*refusal);
    const auto& plans = std::get<QList<AxisPlan>>(planned);
    QStringList lines;
    // Each confirmation line names the axis, its distance and unit, and the size of its first move
    // in steps. std::abs drops the sign, so a firstSteps of -400 shows as 400 steps.
    for (const AxisPlan& p : plans)
        lines << texts::kConfirmLine.in(m_english)
                     .arg(autorun::AxisName(p.axis, languageOf(m_english)))
                     .arg(p.distance)
                     .arg(unitText(m_device.intObjectType(std::int16_t(p.axis)), m_english))
                     .arg(std::abs(p.firstSteps));
    const QString question = texts::kConfirmSelfTest.in(m_english).arg(lines.join(u'\n'));
    // Any answer other than Yes leaves the table, the status line and the test untouched.
    if (m_messages.present(yesNoQuestion(question), this) != tarnix::MessageAnswer::Yes)
        return;
    // Earlier results are cleared only after the user confirms.
    TblSelfTestResults->setRowCount(0);
    LblSelfTestStatus->setText(texts::kSelfTestRunning.in(m_english));
    m_test.start(plans, m_english);
    // Runs after start, so running() is now true and Start, Copy and Close get disabled.
    updateCommands();
}

// Only asks the test to stop. The status text and buttons change when finished arrives.
void DlgSelfTest::stopCommand() { m_test.stop(); }

void DlgSelfTest::copyCommand() { QApplication::clipboard()->setText(m_test.resultText(m_english)); }

// Appends one table row per SelfTestRow in the current language, then widens the columns to fit
// the new text.
void DlgSelfTest::addRow(const SelfTestRow& row)
{
    const int at = TblSelfTestResults->rowCount();
    TblSelfTestResults->insertRow(at);
    const QStringList cells = SelfTest::cells(row, m_english);
    for (int column = 0; column < cells.size(); ++column)
        TblSelfTestResults->setItem(at, column, new QTableWidgetItem(cells.at(column)));
    TblSelfTestResults->resizeColumnsToContents();
}

void DlgSelfTest::onFinished()
{
    // Chooses the status text in order: a refusal reported by the test, then a user stop, then
    // passed or problems.
    if (!m_test.refusal().isEmpty())
        LblSelfTestStatus->setText(m_test.refusal());
    else if (m_test.stopped())
        LblSelfTestStatus->setText(texts::kSelfTestStopped.in(m_english));
    else
        LblSelfTestStatus->setText((m_test.passed() ? texts::kSelfTestPassed : texts::kSelfTestProblems).in(m_english));
    updateCommands();
}

// Close is disabled during a run, so Esc is the way to stop. The first Esc stops the test and
// keeps the dialog open; an Esc after the finish closes it.
void DlgSelfTest::reject()
{
    if (m_test.running()) {
        m_test.stop();
        return;
    }
    QDialog::reject();
}

} // namespace orvane::commissioning
