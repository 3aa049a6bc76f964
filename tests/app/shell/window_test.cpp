// Panels, the manual-operation and auto-run commands, the exit, and Esc.

#include "shellfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace orvane::testing {
namespace {

class WindowTest : public ShellTest {
protected:
    void SetUp() override { writeEnglishWithoutPort(); }
    bool shown(CoolToolBar* panel) const { return panel->isVisibleTo(window.get()); }
    // Whether `upper` is stacked above `lower` among the window's controls.
    static bool inFront(QWidget* upper, QWidget* lower)
    {
        const QObjectList& siblings = upper->parentWidget()->children();
        return siblings.indexOf(upper) > siblings.indexOf(lower);
    }
};

TEST_F(WindowTest, PanelsArePlacedByTheFormulaAndTheLastShownIsInFront)
{
    createWindow();
    // The designed outer size, as at start-up (the frame is not known before the window is shown).
    ASSERT_EQ(window->frameGeometry().size(), QSize(1170, 661));
    EXPECT_EQ(window->CoolToolBar1()->Top(), 1425.0f);
    EXPECT_EQ(window->CoolToolBar1()->Left(), 5465.0f);
    EXPECT_EQ(window->CoolToolBar1()->pos(), QPoint(364, 95));

    action("AutoRun")->trigger();
    EXPECT_TRUE(shown(window->CoolToolBar2()));
    EXPECT_EQ(window->CoolToolBar2()->Top(), 735.0f);
    EXPECT_EQ(window->CoolToolBar2()->Left(), 1647.5f);
    EXPECT_TRUE(inFront(window->CoolToolBar2(), window->CoolToolBar1()));
    EXPECT_TRUE(action("MnuAutoRun")->isChecked());
    EXPECT_TRUE(action("AutoRun")->isChecked());

    // The manual panel shown again comes to the front; resizing moves nothing.
    action("MnuHandRun")->trigger();
    action("MnuHandRun")->trigger();
    EXPECT_TRUE(inFront(window->CoolToolBar1(), window->CoolToolBar2()));
    window->resize(900, 600);
    EXPECT_EQ(window->CoolToolBar2()->Left(), 1647.5f);
}

TEST_F(WindowTest, ManualOperationTogglesWithoutConditions)
{
    createWindow();
    // Start-up showed the panel without marks: the first command hides it.
    action("HandRun")->trigger();
    EXPECT_FALSE(shown(window->CoolToolBar1()));
    EXPECT_FALSE(action("MnuHandRun")->isChecked());
    EXPECT_FALSE(action("HandRun")->isChecked());
    action("MnuHandRun")->trigger();
    EXPECT_TRUE(shown(window->CoolToolBar1()));
    EXPECT_TRUE(action("MnuHandRun")->isChecked());
    EXPECT_TRUE(action("HandRun")->isChecked());
    // The close button of the caption bar is the same command.
    window->CoolToolBar1()->closeButton()->click();
    EXPECT_FALSE(shown(window->CoolToolBar1()));
    EXPECT_FALSE(action("HandRun")->isChecked());
}

TEST_F(WindowTest, AutoRunPanelStaysWhileAProjectRuns)
{
    createWindow();
    window->CoolToolBar2()->closeButton()->click(); // hidden: the close button's command shows it
    ASSERT_TRUE(shown(window->CoolToolBar2()));
    window->autoRun().flags().blnAutoRunning = true;
    window->CoolToolBar2()->closeButton()->click();
    expectMessages({information("Pleas stop the project firstly.")});
    window->autoRun().panel().CmdComeback->click(); // Back is the same command
    expectMessages({information("Pleas stop the project firstly.")});
    EXPECT_TRUE(shown(window->CoolToolBar2()));
    window->autoRun().flags().blnAutoRunning = false;
    window->autoRunCommand();
    EXPECT_FALSE(shown(window->CoolToolBar2()));
    EXPECT_FALSE(action("AutoRun")->isChecked());
}

TEST_F(WindowTest, AutoRunPanelWidgetsExistWithTheirNamesAndStates)
{
    createWindow();
    QWidget* panel = window->CoolToolBar2();
    for (const char* name : {"TxtProjectName", "TxtTotalCyc", "MSFlexGrid1", "CboCellEditor", "TxtCellEditor",
                             "CmdAdd", "CmdInsert", "CmdDelete", "CmdOpenProject", "CmdSaveProject", "CmdAddProject",
                             "Label6_0", "Label7", "Label9", "TxtStepDisplay", "TxtStepDisplayA", "TxtStepDisplayB",
                             "ProgressBar1_0", "ProgressBar1_2", "LblRunTime", "CmdBeginAutoRun", "CmdPause",
                             "CmdStop", "CmdComeback", "ChkAxis_5", "CboUnit_5", "TxtStartPos_5", "LblAxis_5",
                             "TxtCurrentPos_5"})
        EXPECT_NE(panel->findChild<QWidget*>(name), nullptr) << name;
    const AutoRunPanel& p = window->autoRun().panel();
    EXPECT_FALSE(p.CboCellEditor->isVisibleTo(panel));
    EXPECT_FALSE(p.TxtCellEditor->isVisibleTo(panel));
    EXPECT_EQ(p.TxtStartPos[3]->text(), "0");
    EXPECT_TRUE(p.CmdBeginAutoRun->isEnabled());
    EXPECT_TRUE(p.TxtCurrentPos[0]->isReadOnly());
    EXPECT_TRUE(p.CmdStop->toolTip().contains("Esc"));
}

TEST_F(WindowTest, ExitIsRefusedWhileAProjectRunsAndAsksForUnsavedWork)
{
    startSimulator(1);
    createWindow();
    action("MnuConnectCom_0")->trigger();
    ASSERT_TRUE(window->BrellRun1()->blnConnectStatus());
    window->show();

    window->autoRun().flags().blnAutoRunning = true;
    action("ExitAll")->trigger();
    expectMessages({information("You can't exit software due to the project is running.")});
    EXPECT_TRUE(window->isVisible());
    window->autoRun().flags().blnAutoRunning = false;

    window->autoRun().flags().blnProjectSaved = false;
    presenter.answers = {tarnix::MessageAnswer::No};
    action("MnuExit")->trigger();
    expectMessages({{"The project has not been saved, do you want to exit?", QString(),
                     tarnix::MessageIcon::Information, tarnix::MessageButtons::YesNo}});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->BrellRun1()->blnConnectStatus());

    presenter.answers = {tarnix::MessageAnswer::Yes};
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->BrellRun1()->blnConnectStatus());
    presenter.shown.clear();
}

TEST_F(WindowTest, ExitIsRefusedDuringAMove)
{
    startSimulator(1);
    createWindow();
    action("MnuConnectCom_0")->trigger();
    window->show();
    bool closed = true;
    // Fires once the move waits: (0) is the first pass of its event loop.
    QTimer::singleShot(0, window.get(), [&] {
        closed = window->close();
        window->BrellRun1()->StopRun();
    });
    window->BrellRun1()->RunStep(0, 200000);
    EXPECT_FALSE(closed);
    expectMessages({information("You can't exit software due to the project is running.")});
}

// A panel watches the focus of the whole application, and deletes what it
// holds after its own part: the focused widget going with it must not report
// the lost focus to a panel that is half gone (the sanitized build catches
// it). This is what closing the window with the focus in a panel does.
TEST(CoolToolBar, DeletedWithTheFocusInsideItEndsCleanly)
{
    QWidget window;
    auto* panel = new CoolToolBar(6420, 6495, &window);
    auto* inside = new QLineEdit(panel);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    inside->setFocus();
    ASSERT_TRUE(inside->hasFocus());
    delete panel;
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(WindowTest, EscStopsAManualMoveFromAnywhereInTheWindow)
{
    SimulatorProcess& simulator = startSimulator(1);
    createWindow();
    action("MnuConnectCom_0")->trigger();
    ASSERT_TRUE(window->BrellRun1()->blnConnectStatus());
    window->show();
    QLineEdit* anywhere = window->autoRun().panel().TxtProjectName;
    QTimer::singleShot(0, window.get(), [&] { QTest::keyClick(anywhere, Qt::Key_Escape); }); // once the move waits
    window->BrellRun1()->RunStep(0, 200000); // about half a minute at full speed
    EXPECT_FALSE(window->BrellRun1()->blnBusyStatus());
    EXPECT_LT(window->BrellRun1()->lngStep(0), 200000); // stopped on the way
    EXPECT_TRUE(simulator.loggedCommands().contains("S")) << simulator.loggedCommands().join(' ').toStdString();
}

TEST_F(WindowTest, EscDuringARunPressesTheRunsStopAndIsLeftAloneOtherwise)
{
    createWindow();
    window->show();
    int stops = 0;
    QObject::connect(window->autoRun().panel().CmdStop, &QPushButton::clicked, [&] { ++stops; });
    QLineEdit* box = window->autoRun().panel().TxtStartPos[0];
    QTest::keyClick(box, Qt::Key_Escape); // nothing moves: the key is not taken
    EXPECT_EQ(stops, 0);
    window->autoRun().flags().blnAutoRunning = true;
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(stops, 1);
}

} // namespace
} // namespace orvane::testing
