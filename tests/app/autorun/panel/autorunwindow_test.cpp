// The auto-run in the main window: the panel's commands on the real widgets
// (step table editor, axis rows, project file through answered dialogs) and
// runs from the Run button against the controller simulator.

#include "shellfixture.h" // prints QStrings already
#define AUTORUN_NO_QSTRING_PRINTER
#include "autoruntesting.h"

#include "autoruncommands.h"
#include "panelrules.h"
#include "oncetrue.h"
#include "steptableeditor.h"

#include "shell/cooltoolbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <deque>

namespace orvane::autorun {
namespace {

using orvane::testing::ShellTest;
using tarnix::MessageAnswer;

// File dialogs answered by script; every request is kept.
class ScriptedDialogs final : public FileDialogs {
public:
    // Answers are taken front first, one per dialog; once the queue is empty each dialog gives no
    // name, the same as a std::nullopt answer.
    std::deque<std::optional<QString>> answers;
    // Every request is kept so the tests can check the title, proposed name and overwrite setting
    // the command asked with.
    QList<FileDialogRequest> saves, opens;

    std::optional<QString> saveFileName(const FileDialogRequest& request) override
    {
        saves << request;
        return next();
    }
    std::optional<QString> openFileName(const FileDialogRequest& request) override
    {
        opens << request;
        return next();
    }

private:
    std::optional<QString> next()
    {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Unit lookups are exact and case-sensitive, and an empty text is not found. Filters written as
// label|pattern pairs become Qt's form: "A|*.a|B|*.b;*.c" gives "A (*.a);;B (*.b *.c)", with pairs
// joined by ;; and each ; between patterns becoming a space.
TEST(PanelRules, UnitPositionAndFileFilter)
{
    const QStringList units{"mm", "Degree", "Step"};
    EXPECT_EQ(unitListPosition("Degree", units), 1);
    EXPECT_EQ(unitListPosition("step", units), -1); // typed in another case
    EXPECT_EQ(unitListPosition("", units), -1);
    EXPECT_EQ(qtFileFilter("Auto Run Project(*.arp)|*.arp"), "Auto Run Project(*.arp) (*.arp)");
    EXPECT_EQ(qtFileFilter("A|*.a|B|*.b;*.c"), "A (*.a);;B (*.b *.c)");
}

class AutoRunWindowTest : public ShellTest {
protected:
    // The window with its auto-run, started in the language and on the port.
    void start(int language, int port = 0)
    {
        // The settings are written before the window is created, so it starts in this language on
        // this port.
        writeInfo("Set Language", "Language", QString::number(language));
        writeInfo("Port", "Com", QString::number(port));
        createWindow(false);
        // The scripted dialogs are put in before Form_Load and the panel is opened after it; the
        // start-up messages are then dropped so each test sees only its own.
        window->autoRun().setFileDialogs(&dialogs);
        commands = &window->autoRun().commands();
        window->Form_Load();
        window->autoRunCommand();
        presenter.shown.clear();
    }
    AutoRunPanel& panel() const { return window->autoRun().panel(); }
    StepTableEditor& table() const { return commands->table(); }
    // Presses Add until the row exists, then fills columns 1 to 5; column 0 holds the row's label.
    void fillStep(int row, const std::array<QString, 5>& cells)
    {
        while (table().rowCount() <= row)
            panel().CmdAdd->click();
        for (int c = 0; c < 5; ++c)
            table().setCellText(row, c + 1, cells[std::size_t(c)]);
    }
    // Sets every participation box, ticking only the given axis numbers; each change acts as a
    // user's tick would, so unticking an axis removes its steps.
    void takePart(std::initializer_list<int> axes)
    {
        for (int i = 0; i < orvane::kAxisCount; ++i)
            panel().ChkAxis[std::size_t(i)]->setChecked(std::find(axes.begin(), axes.end(), i) != axes.end());
    }
    // Each row's cells are joined by |, so an empty step reads "Procedures1|||||".
    QStringList tableRows() const
    {
        QStringList rows;
        for (const auto& row : table().StepRows())
            rows << QStringList(row.begin(), row.end()).join('|');
        return rows;
    }
    QString projectPath(const QString& name) const { return settingsFolder.filePath(name); }

    ScriptedDialogs dialogs;
    AutoRunCommands* commands = nullptr; // a child of the window
};

TEST_F(AutoRunWindowTest, TheStepTableEditorTakesThePlainTablesPlace)
{
    start(1);
    // The step table editor is the only table of that name and is the panel's table, and its two
    // floating editors are the only combo box and line edit of their names.
    const auto grids = window->findChildren<QTableWidget*>("MSFlexGrid1");
    ASSERT_EQ(grids.size(), 1);
    EXPECT_EQ(grids[0], &table());
    EXPECT_EQ(panel().MSFlexGrid1, &table());
    EXPECT_EQ(window->findChildren<QComboBox*>("CboCellEditor"), QList<QComboBox*>{table().CboCellEditor()});
    EXPECT_EQ(window->findChildren<QLineEdit*>("TxtCellEditor"), QList<QLineEdit*>{table().TxtCellEditor()});
    EXPECT_EQ(table().horizontalHeaderItem(1)->text(), "  Running Axis");
    EXPECT_EQ(table().cellText(0, 0), "Procedures 1");
    // Start-up built the axis list from the taking-part axes.
    EXPECT_EQ(table().CboCellEditor()->count(), 6);

    // The labels of new rows follow the language in force.
    window->languageCommand(0);
    // After the switch to Chinese, Add relabels the existing row as well as labelling the new one.
    panel().CmdAdd->click();
    EXPECT_EQ(table().cellText(0, 0), "步骤1");
    EXPECT_EQ(table().cellText(1, 0), "步骤2");
    // Adding a step clears the saved mark.
    EXPECT_FALSE(window->autoRun().flags().blnProjectSaved);
}

TEST_F(AutoRunWindowTest, SaveAndOpenRoundTripThroughTheWidgets)
{
    start(1);
    // Only X and Z take part, so the flag digits of the file read 101000.
    takePart({0, 2});
    panel().TxtTotalCyc->setText("3");
    panel().CboUnit[0]->setCurrentIndex(UnitMillimetre);
    panel().TxtStartPos[0]->setText("1.50");
    panel().TxtStartPos[2]->setText("-40");
    fillStep(0, {"X-Axis", "0.5", "100", "0.25", "4"});
    fillStep(1, {"Z-Axis", "-20", "7", "0", "1"});
    fillStep(2, {"X-Axis", "-.5", "100", "1", "2"});
    panel().TxtProjectName->setText(projectPath("first"));
    const QString path = projectPath("first.arp");
    dialogs.answers = {path};

    panel().CmdSaveProject->click();

    EXPECT_TRUE(presenter.shown.isEmpty());
    ASSERT_EQ(dialogs.saves.size(), 1);
    EXPECT_EQ(dialogs.saves[0].title, "Save case");
    EXPECT_EQ(dialogs.saves[0].proposedName, projectPath("first"));
    EXPECT_TRUE(dialogs.saves[0].confirmOverwrite);
    EXPECT_TRUE(window->autoRun().flags().blnProjectSaved);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds participation flags and cycle count; start positions as typed; unit indices,
    // 0 for X in millimetres and 2 for Z left in steps; the step count; then per step the axis
    // number, amount, speed, delay and repetitions, tab-separated with CRLF line ends.
    EXPECT_EQ(file.readAll(), "101000\t3\r\n1.50\t0\t-40\t0\t0\t0\r\n0\t0\t2\t0\t0\t0\r\n3\r\n"
                              "0\t0.5\t100\t0.25\t4\r\n2\t-20\t7\t0\t1\r\n0\t-.5\t100\t1\t2\r\n");

    // A new project, then the file again.
    panel().CmdAddProject->click();
    EXPECT_EQ(tableRows(), QStringList{"Procedures1|||||"}); // the label stays
    EXPECT_FALSE(panel().ChkAxis[2]->isChecked());
    dialogs.answers = {path};
    panel().CmdOpenProject->click();

    EXPECT_TRUE(presenter.shown.isEmpty());
    ASSERT_EQ(dialogs.opens.size(), 1);
    EXPECT_EQ(dialogs.opens[0].title, "Open Case");
    EXPECT_EQ(dialogs.opens[0].proposedName, path); // the name last used with the dialogs
    // The name box shows the shortened form that shownProjectName gives, while the record keeps
    // the full path.
    EXPECT_EQ(panel().TxtProjectName->text(), shownProjectName(path));
    EXPECT_EQ(panel().TxtTotalCyc->text(), "3");
    // Numbers come back as numbers, so "1.50" reads "1.5"; Y, which does not take part, reads 0.
    EXPECT_EQ(panel().TxtStartPos[0]->text(), "1.5");
    EXPECT_EQ(panel().TxtStartPos[2]->text(), "-40");
    EXPECT_EQ(panel().TxtStartPos[1]->text(), "0");
    EXPECT_EQ(panel().CboUnit[0]->currentIndex(), UnitMillimetre);
    EXPECT_EQ(panel().LblAxis[0]->text(), "X-Axis(mm)");
    EXPECT_EQ(panel().LblAxis[2]->text(), "Z-Axis(step)");
    // Labels of axes that do not take part are disabled.
    EXPECT_FALSE(panel().LblAxis[1]->isEnabled());
    for (int i = 0; i < orvane::kAxisCount; ++i)
        EXPECT_EQ(panel().ChkAxis[std::size_t(i)]->isChecked(), i == 0 || i == 2) << i;
    // Opening relabels the rows Procedure1, Procedure2 and so on, without the s the fresh table
    // uses.
    EXPECT_EQ(tableRows(), QStringList({"Procedure1|X-Axis|0.5|100|0.25|4", "Procedure2|Z-Axis|-20|7|0|1",
                                        "Procedure3|X-Axis|-.5|100|1|2"}));
    EXPECT_EQ(commands->record().strProjectName, path);
    // The opening flag is down again once the open has finished.
    EXPECT_FALSE(window->autoRun().flags().blnOpening);

    // Saving again proposes the file's shortened name, and checks the widgets afresh.
    dialogs.answers = {std::nullopt};
    // The answer is no name, so nothing is written; only the proposed name is checked.
    panel().CmdSaveProject->click();
    EXPECT_EQ(dialogs.saves.value(1).proposedName, shownProjectName(path));
}

TEST_F(AutoRunWindowTest, FailedOpenAndSaveChangeNothingAndSay)
{
    start(0);
    fillStep(0, {"X轴", "1", "1", "0", "1"});
    // The table as it stands, to compare with after each failure.
    const QStringList before = tableRows();
    const QString broken = projectPath("broken.arp");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The header ticks all six axes and counts three steps, but the file holds only two step
    // lines, and opening it brings the error message below.
    file.write("111111\t2\r\n0\t0\t0\t0\t0\t0\r\n2\t2\t2\t2\t2\t2\r\n3\r\n0\t1\t1\t0\t1\r\n0\t1\t1\t0\t1\r\n");
    file.close();

    // Three answers in order: the broken file for Open, a path in a missing folder for Save, and a
    // cancel for the second Open.
    dialogs.answers = {broken, projectPath("no-such-folder/p.arp"), std::nullopt};
    panel().CmdOpenProject->click();
    expectMessages({orvane::testing::information("打开自动运行方案时出错！")});
    EXPECT_EQ(tableRows(), before);
    // The project name stays the new-project name from start-up.
    EXPECT_EQ(panel().TxtProjectName->text(), "新方案");

    // The mark is cleared first, so the check afterwards shows that a failed save leaves it
    // cleared.
    window->autoRun().flags().blnProjectSaved = false;
    panel().CmdSaveProject->click();
    // The message carries the system's error text for the missing folder.
    expectMessages({orvane::testing::information("无法将方案保存到" + projectPath("no-such-folder/p.arp")
                                                 + "：No such file or directory！")});
    EXPECT_FALSE(window->autoRun().flags().blnProjectSaved);
    // The save dialog's title follows the language, Chinese here.
    EXPECT_EQ(dialogs.saves.value(0).title, "保存方案");

    // A cancelled dialog ends the command quietly.
    panel().CmdOpenProject->click();
    EXPECT_TRUE(presenter.shown.isEmpty());
    EXPECT_EQ(tableRows(), before);
}

TEST_F(AutoRunWindowTest, ParticipationRemovesStepsAndWarnsWhenNoAxisIsLeft)
{
    start(1);
    // X and Y take part and four steps alternate Y and X; the current cell sits on row 3, beyond
    // the two rows left once Y's steps are removed.
    takePart({0, 1});
    fillStep(0, {"Y-Axis", "1", "1", "0", "1"});
    fillStep(1, {"X-Axis", "2", "1", "0", "1"});
    fillStep(2, {"Y-Axis", "3", "1", "0", "1"});
    fillStep(3, {"X-Axis", "4", "1", "0", "1"});
    table().setCurrentCell(3, 2);
    window->autoRun().flags().blnProjectSaved = true;

    panel().ChkAxis[1]->setChecked(false);
    // Unticking Y drops its two steps and relabels the X steps in order.
    EXPECT_EQ(tableRows(), QStringList({"Procedures1|X-Axis|2|1|0|1", "Procedures2|X-Axis|4|1|0|1"}));
    EXPECT_FALSE(window->autoRun().flags().blnProjectSaved);
    EXPECT_FALSE(panel().CboUnit[1]->isEnabled());
    EXPECT_EQ(table().CboCellEditor()->count(), 1);
    EXPECT_TRUE(presenter.shown.isEmpty());

    panel().ChkAxis[0]->setChecked(false);
    expectMessages({orvane::testing::information("Please choose one running axis at least.")});
    // With no axis left, the warning is shown and the table goes back to one empty row.
    EXPECT_EQ(tableRows(), QStringList{"Procedures1|||||"});
    EXPECT_EQ(table().CboCellEditor()->count(), 1); // not rebuilt after the warning

    // Ticking R rebuilds the list with R alone and enables R's start position.
    panel().ChkAxis[3]->setChecked(true);
    EXPECT_EQ(table().CboCellEditor()->itemText(0), "R-Axis");
    EXPECT_TRUE(panel().TxtStartPos[3]->isEnabled());
}

TEST_F(AutoRunWindowTest, NewProjectAsksBeforeDroppingChanges)
{
    start(1);
    fillStep(0, {"Y-Axis", "1", "1", "0", "1"});
    window->autoRun().flags().blnProjectSaved = false;

    // Answering No leaves the step as it is, label included.
    presenter.answers = {MessageAnswer::No};
    panel().CmdAddProject->click();
    expectMessages({tarnix::Message{"The configuration has not been saved, do you want to continue?", QString("Question"),
                                    tarnix::MessageIcon::None, tarnix::MessageButtons::YesNo}});
    EXPECT_EQ(tableRows(), QStringList{"Procedures 1|Y-Axis|1|1|0|1"});

    // With Yes the project is reset: only X takes part, and the mark reads saved.
    presenter.answers = {MessageAnswer::Yes};
    panel().CmdAddProject->click();
    // The question this click asks again is not checked.
    presenter.shown.clear();
    // Unchecking Y deleted its step (relabelling the row), then the table was emptied.
    EXPECT_EQ(tableRows(), QStringList{"Procedures1|||||"});
    EXPECT_TRUE(window->autoRun().flags().blnProjectSaved);
    EXPECT_EQ(panel().CboUnit[0]->itemText(2), "step");
    for (int i = 0; i < orvane::kAxisCount; ++i) {
        EXPECT_EQ(panel().ChkAxis[std::size_t(i)]->isChecked(), i == 0);
        EXPECT_EQ(panel().TxtStartPos[std::size_t(i)]->isEnabled(), i == 0);
    }
    EXPECT_EQ(table().CboCellEditor()->count(), 1);
}

// Every edit of the project by the user clears the saved mark; the language
// routine, which only rewrites the words, does not.
TEST_F(AutoRunWindowTest, EveryEditOfTheProjectNeedsSaving)
{
    start(1);
    panel().ChkAxis[4]->setChecked(false); // to be ticked by the user below
    struct Case {
        const char* name;
        std::function<void()> edit;
        bool saved;
    };
    const Case cases[] = {
        {"unit picked", [&] { QTest::keyClick(panel().CboUnit[0], Qt::Key_Up); }, false},
        {"unit typed", [&] { QTest::keyClicks(panel().CboUnit[1]->lineEdit(), "m"); }, false},
        {"total cycles", [&] { QTest::keyClicks(panel().TxtTotalCyc, "0"); }, false},
        {"project name", [&] { QTest::keyClicks(panel().TxtProjectName, "A"); }, false},
        {"initial position", [&] { QTest::keyClicks(panel().TxtStartPos[2], "5"); }, false},
        {"participation box", [&] { QTest::keyClick(panel().ChkAxis[4], Qt::Key_Space); }, false},
        {"step cell", [&] {
             // The value editor is opened over the amount cell and Return commits it with nothing
             // typed, which still counts as an edit.
             table().setCurrentCell(0, 2);
             table().ShowValueEditor();
             QTest::keyClick(table().TxtCellEditor(), Qt::Key_Return);
         }, false},
        {"step added", [&] { panel().CmdAdd->click(); }, false},
        {"language switch", [&] { window->languageCommand(0); window->languageCommand(1); }, true},
    };
    for (const Case& c : cases) {
        // The mark is set before each case, so each edit is judged on its own.
        window->autoRun().flags().blnProjectSaved = true;
        c.edit();
        EXPECT_EQ(window->autoRun().flags().blnProjectSaved, c.saved) << c.name;
    }
    // The participation case's Space ticks axis 4, and the cycles case types 0 after the 5 already
    // there, giving 50.
    EXPECT_TRUE(panel().ChkAxis[4]->isChecked());
    EXPECT_EQ(panel().TxtTotalCyc->text(), "50");
    EXPECT_TRUE(presenter.shown.isEmpty());
}

// Connected to the simulator: X a translation stage in millimetres
// (0.0025 mm per step), Y a goniometer stage in degrees.
class AutoRunOnSimulatorWindow : public AutoRunWindowTest {
protected:
    void connectAndStart(const QStringList& options, int language = 1)
    {
        // The simulator starts before the window, so start-up connects to it on this port.
        startSimulator(kPort, options);
        start(language, kPort);
        ASSERT_TRUE(window->BrellRun1()->blnConnectStatus());
        // X and Y take part; the log length is noted so the checks see only commands sent after
        // start-up.
        takePart({0, 1});
        simulators.back()->loggedCommands(); // (the log so far is start-up)
        logStart = simulators.back()->loggedCommands().size();
    }
    QStringList commandsSinceStart() const { return simulators.back()->loggedCommands().mid(logStart); }
    // Moves of some steps (a move to where the axis already is may be sent or not).
    QStringList moves() const { return commandsSinceStart().filter(QRegularExpression("^[XY][+-][1-9]")); }
    void once(const std::function<bool()>& condition, const std::function<void()>& act)
    {
        tarnix::testing::onceTrue(window.get(), condition, act);
    }
    // The first move went out and has ended: the run waits in its delay.
    bool firstMoveEnded() const { return !moves().isEmpty() && !window->BrellRun1()->blnBusyStatus(); }

    static constexpr int kPort = 3;
    qsizetype logStart = 0;
};

TEST_F(AutoRunOnSimulatorWindow, UnitsThatDoNotFitTheStageAreRefused)
{
    connectAndStart({});
    QComboBox* units = panel().CboUnit[0];
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the signal is emitted by hand.
    units->setCurrentIndex(UnitDegree);
    emit units->activated(UnitDegree);
    expectMessages({tarnix::Message{"The running unit of translation stage can't be degree.", std::nullopt,
                                    tarnix::MessageIcon::None, tarnix::MessageButtons::Ok}});
    // The refused unit is put back to step, and the label follows it.
    EXPECT_EQ(units->currentIndex(), UnitStep);
    EXPECT_EQ(panel().LblAxis[0]->text(), "X-Axis(Step)");
    units->setCurrentIndex(UnitMillimetre);
    emit units->activated(UnitMillimetre);
    EXPECT_TRUE(presenter.shown.isEmpty());
    EXPECT_EQ(panel().LblAxis[0]->text(), "X-Axis(mm)");
}

TEST_F(AutoRunOnSimulatorWindow, RunFromThePanelCountsCyclesStepsAndRepetitions)
{
    connectAndStart({"--time-scale", "50"});
    panel().TxtTotalCyc->setText("2");
    panel().CboUnit[0]->setCurrentIndex(UnitMillimetre);
    panel().CboUnit[1]->setCurrentIndex(UnitDegree);
    panel().TxtStartPos[0]->setText("1");
    panel().TxtStartPos[1]->setText("0");
    // X goes 0.5 mm three times per cycle and Y 10 degrees once; the speed 47 goes out once, as
    // V47.
    fillStep(0, {"X-Axis", "0.5", "47", "0", "3"});
    fillStep(1, {"Y-Axis", "10", "47", "0.01", "1"});
    QStringList repetitions;
    bool runningSeen = false, manualDisabledSeen = false;
    // Each change of the repetition box is recorded, along with whether the run flag was up and
    // the manual bar disabled at that moment.
    QObject::connect(panel().TxtStepDisplayB, &QLineEdit::textChanged, [&](const QString& text) {
        repetitions << text;
        runningSeen = runningSeen || window->autoRun().flags().blnAutoRunning;
        manualDisabledSeen = manualDisabledSeen || !window->CoolToolBar1()->isEnabled();
    });

    panel().CmdBeginAutoRun->click();

    expectMessages({orvane::testing::information("The project is completed.")});
    // From 0, the 1 mm start is X+400; each 0.5 mm is 200 steps, and each 10 degrees is 8000 steps
    // at 0.00125 degrees a step; Y's start at 0 sends no counted move. X ends at 1 + 6 × 0.5 = 4
    // mm and Y at 2 × 10 = 20 degrees.
    EXPECT_EQ(moves(), QStringList({"X+400", "X+200", "X+200", "X+200", "Y+8000", "X+200", "X+200", "X+200",
                                    "Y+8000"}));
    EXPECT_EQ(commandsSinceStart().filter(QRegularExpression("^V\\d")), QStringList{"V47"});
    // 1, 2, 3, 1 in each cycle, as the box changes (the second cycle's first "1" changes nothing).
    EXPECT_EQ(repetitions, QStringList({"1", "2", "3", "1", "2", "3", "1"}));
    EXPECT_TRUE(runningSeen);
    EXPECT_TRUE(manualDisabledSeen);
    EXPECT_EQ(panel().TxtStepDisplay->text(), "2");
    EXPECT_EQ(panel().TxtCurrentPos[0]->text(), "4");
    EXPECT_EQ(panel().TxtCurrentPos[1]->text(), "20");
    // Every progress bar ends full.
    for (QProgressBar* bar : panel().ProgressBar1)
        EXPECT_EQ(bar->value(), 100);
    // The run time reads minutes and seconds with at most three decimals, and is not the zero
    // shown when nothing ran.
    EXPECT_TRUE(QRegularExpression("^00:00:\\d+(\\.\\d{1,3})?$").match(panel().LblRunTime->text()).hasMatch())
        << panel().LblRunTime->text().toStdString();
    EXPECT_NE(panel().LblRunTime->text(), "00:00:0");
    // After the run the flag is down, and the Run button and the manual bar are usable again.
    EXPECT_FALSE(window->autoRun().flags().blnAutoRunning);
    EXPECT_TRUE(panel().CmdBeginAutoRun->isEnabled());
    EXPECT_TRUE(window->CoolToolBar1()->isEnabled());
}

// A project opened in millimetres and degrees, then the other language: the
// run moves the axes the file names by the amounts it gives, and Save writes
// the file again.
TEST_F(AutoRunOnSimulatorWindow, ALanguageSwitchKeepsTheOpenProject)
{
    connectAndStart({"--time-scale", "50"});
    // X and Y take part in one cycle, starting at 1 mm and 2 degrees in millimetres and degrees;
    // the steps are Y by 3 and X by 0.5, both at speed 47.
    const QByteArray text = "110000\t1\r\n1\t2\t0\t0\t0\t0\r\n0\t1\t0\t0\t0\t0\r\n2\r\n"
                            "1\t3\t47\t0\t1\r\n0\t0.5\t47\t0\t1\r\n";
    const QString path = projectPath("kept.arp");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    dialogs.answers = {path};
    panel().CmdOpenProject->click();
    ASSERT_TRUE(presenter.shown.isEmpty());
    // Whatever the open left the mark at, the language switch must not change it.
    const bool saved = window->autoRun().flags().blnProjectSaved;

    window->languageCommand(0);

    EXPECT_EQ(window->autoRun().flags().blnProjectSaved, saved);
    EXPECT_EQ(panel().CboUnit[0]->currentText(), "毫米");
    EXPECT_EQ(panel().CboUnit[1]->currentText(), "度");
    EXPECT_EQ(panel().LblAxis[1]->text(), "Y轴（度）");
    EXPECT_EQ(panel().TxtProjectName->text(), shownProjectName(path));
    // Axis names in the cells and in the list are rewritten in the new language.
    EXPECT_EQ(table().cellText(0, 1), "Y轴");
    EXPECT_EQ(table().cellText(1, 1), "X轴");
    EXPECT_EQ(table().CboCellEditor()->itemText(1), "Y轴");

    panel().CmdBeginAutoRun->click();
    expectMessages({orvane::testing::information("自动运行结束！")});
    // To 1 mm (0.0025 mm a step) and 2 degrees (0.00125 degrees a step), then Y +3 degrees and X +0.5 mm.
    EXPECT_EQ(moves(), QStringList({"X+400", "Y+1600", "Y+2400", "X+200"}));

    const QString again = projectPath("kept-again.arp");
    dialogs.answers = {again};
    panel().CmdSaveProject->click();
    EXPECT_TRUE(presenter.shown.isEmpty());
    EXPECT_EQ(dialogs.saves.value(0).proposedName, shownProjectName(path));
    QFile written(again);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Saving writes back the very bytes that were opened.
    EXPECT_EQ(written.readAll(), text);
}

// A run that the checks refuse moves nothing: a delay beyond a double, and
// the goniometer Y (25 degrees of travel) without any step but started at 500 degrees.
TEST_F(AutoRunOnSimulatorWindow, RefusedRunsMoveNothing)
{
    connectAndStart({"--time-scale", "50"});
    panel().TxtTotalCyc->setText("1");
    panel().CboUnit[1]->setCurrentIndex(UnitDegree);
    // 1e999 is beyond the range of a double, so the delay cell is refused before anything moves.
    fillStep(0, {"X-Axis", "100", "40", "1e999", "1"});
    panel().CmdBeginAutoRun->click();
    expectMessages({orvane::testing::information("The data of Procedure 1 in column \"Delay(s)\" is out of range.")});

    // With the delay set to 0 the steps pass, and the Y start of 500 degrees is refused next; the
    // run still ends with its completion message and moves nothing.
    table().setCellText(0, 4, "0");
    panel().TxtStartPos[1]->setText("500");
    panel().CmdBeginAutoRun->click();
    expectMessages({tarnix::Message{"Please note that the initial position of Y-Axis can't exceed the travel range.",
                                    std::nullopt, tarnix::MessageIcon::None, tarnix::MessageButtons::Ok},
                    orvane::testing::information("The project is completed.")});
    EXPECT_TRUE(moves().isEmpty());
    EXPECT_EQ(panel().LblRunTime->text(), "00:00:0");
    EXPECT_TRUE(panel().CmdBeginAutoRun->isEnabled());
}

TEST_F(AutoRunOnSimulatorWindow, DuringARunSaveOpenAndExitAreRefusedAndEscStopsTheDelay)
{
    connectAndStart({"--time-scale", "50"}, 0);
    panel().TxtTotalCyc->setText("1");
    fillStep(0, {"X轴", "100", "40", "100000", "2"}); // a delay of a day after the first move
    // Once the first move has ended and the run waits in its delay, Save, Open, closing the window
    // and opening the panel again are each refused with a message, and Esc in the cycles box ends
    // the run.
    once([&] { return firstMoveEnded(); }, [&] {
        panel().CmdSaveProject->click();
        panel().CmdOpenProject->click();
        window->close();
        window->autoRunCommand(); // the panel stays
        QTest::keyClick(panel().TxtTotalCyc, Qt::Key_Escape);
    });
    // Only should Esc leave the delay running: then the test ends it.
    bool guardEnded = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        // Records whether the run was still going when the two minutes ran out.
        guardEnded = window->autoRun().running();
        window->autoRun().stop();
    });
    guard.start(120000);
    panel().CmdBeginAutoRun->click();

    EXPECT_FALSE(guardEnded) << "Esc did not end the delay";
    expectMessages({orvane::testing::information("请先停止自动运行再保存或打开方案！"),
                    orvane::testing::information("请先停止自动运行再保存或打开方案！"),
                    orvane::testing::information("请先停止运行再关闭程序！"),
                    orvane::testing::information("请先停止自动运行!"),
                    orvane::testing::information("自动运行结束！")});
    EXPECT_TRUE(dialogs.saves.isEmpty());
    EXPECT_TRUE(dialogs.opens.isEmpty());
    // Esc ended the run in the first repetition's delay, so the second move never went out.
    EXPECT_EQ(moves(), QStringList{"X+100"});
    EXPECT_EQ(panel().LblRunTime->text(), "00:00:0");
    // CoolToolBar2 stays shown after the refused autoRunCommand.
    EXPECT_FALSE(window->CoolToolBar2()->isHidden());
    EXPECT_FALSE(window->autoRun().flags().blnAutoRunning);
}

TEST_F(AutoRunOnSimulatorWindow, PauseWaitsAfterTheRepetitionAndContinueGoesOn)
{
    connectAndStart({"--time-scale", "50"});
    panel().TxtTotalCyc->setText("1");
    fillStep(0, {"X-Axis", "100", "40", "0.2", "3"});
    QStringList atContinue;
    bool movingAtContinue = true;
    // Pause is pressed once the first move has gone out, which turns the button into Continue.
    once([&] { return !moves().isEmpty(); }, [&] {
        panel().CmdPause->click();
        EXPECT_EQ(panel().CmdPause->text(), "Continue");
        // The nested check waits until that move has ended.
        once([&] { return firstMoveEnded(); }, [&] {
            // The repetition's delay (0.2 s) began before this timer, so it ends
            // first: a run that went on despite the pause moves by then.
            QTimer::singleShot(250, [&] {
                atContinue = moves();
                movingAtContinue = window->BrellRun1()->blnBusyStatus();
                // The second click continues the run, which makes the remaining two moves.
                panel().CmdPause->click();
            });
        });
    });
    panel().CmdBeginAutoRun->click();
    EXPECT_EQ(atContinue, QStringList{"X+100"});
    EXPECT_FALSE(movingAtContinue);
    EXPECT_EQ(moves(), QStringList({"X+100", "X+100", "X+100"}));
    // The button reads Pause again after the run.
    EXPECT_EQ(panel().CmdPause->text(), "Pause");
    expectMessages({orvane::testing::information("The project is completed.")});
}

} // namespace
} // namespace orvane::autorun
