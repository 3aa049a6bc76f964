// The connect command: connecting, the notice, disconnecting, failures and
// the refusals while the component works.

#include "shellfixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QTimer>

namespace orvane::testing {
namespace {

class ConnectionTest : public ShellTest {
protected:
    void SetUp() override { writeEnglishWithoutPort(); }
};

TEST_F(ConnectionTest, SecondPortGivesTheNoticeAndTheSamePortDisconnects)
{
    startSimulator(1);
    createWindow();
    // The toolbar button and the menu number ports differently. ConnectCom1 is port 1, and its
    // menu entry is MnuConnectCom_0, because menu suffixes count from 0: _0 is port 1 and _1 is
    // port 2.
    action("ConnectCom1")->trigger(); // the toolbar button of port 1
    ASSERT_TRUE(window->BrellRun1()->blnConnectStatus()) << window->statusText().toStdString();
    EXPECT_TRUE(action("MnuConnectCom_0")->isChecked());
    EXPECT_EQ(window->handRunImage(), 8);
    EXPECT_EQ(readInfo("Port", "Com"), "1");

    // Asking for another port while connected only gives the notice. The connection stays on port
    // 1, and the clicked entry's check is taken back.
    action("MnuConnectCom_1")->trigger();
    expectMessages({information("Connection is successful, it's not necessary to change serial port.")});
    EXPECT_TRUE(window->BrellRun1()->blnConnectStatus());
    EXPECT_FALSE(action("MnuConnectCom_1")->isChecked());
    EXPECT_TRUE(action("MnuConnectCom_0")->isChecked());

    // Triggering the connected port's own entry disconnects without a message. The port stays in
    // intComPort and in Info.ini, and the status bar is emptied.
    action("MnuConnectCom_0")->trigger();
    expectMessages({});
    EXPECT_FALSE(window->BrellRun1()->blnConnectStatus());
    EXPECT_FALSE(action("MnuConnectCom_0")->isChecked());
    EXPECT_EQ(window->handRunImage(), 3);
    EXPECT_EQ(window->intComPort(), 1);
    EXPECT_EQ(readInfo("Port", "Com"), "1");
    EXPECT_EQ(window->statusText(), QString());
}

// A port for this run (--port): the window connects to it at start, and
// Info.ini keeps its saved port through the run's own choices.
TEST_F(ConnectionTest, APortForThisRunLeavesTheSavedPortAsItIs)
{
    writeInfo("Port", "Com", "1");
    startSimulator(3);
    createWindow(false);
    // The run's port is set before Form_Load, which makes the start-up connection in this test.
    // Port 3 is used even though Info.ini says 1.
    window->setPortForThisRun(3);
    window->Form_Load();
    ASSERT_TRUE(window->BrellRun1()->blnConnectStatus()) << window->statusText().toStdString();
    EXPECT_EQ(window->BrellRun1()->intCurrentPort(), 3);
    EXPECT_EQ(window->intComPort(), 3);
    EXPECT_EQ(readInfo("Port", "Com"), "1");
    // The language command saves the settings. The saved port must stay the 1 read at start, not
    // the run's 3.
    action("mnuChinese")->trigger(); // saves the settings
    EXPECT_EQ(readInfo("Set Language", "Language"), "0");
    EXPECT_EQ(readInfo("Port", "Com"), "1");
}

TEST_F(ConnectionTest, FailureKeepsStateAndTellsTheCauseInTheStatusBar)
{
    startSimulator(1);
    createWindow();
    // The test connects and then disconnects first, so the failure starts from a window that was
    // connected once. The axis boxes then show what a disconnected window offers.
    action("MnuConnectCom_0")->trigger();
    ASSERT_TRUE(window->BrellRun1()->blnConnectStatus());
    action("MnuConnectCom_0")->trigger(); // disconnect; the axis boxes keep X and Y only
    // Earlier messages are cleared so that only the failed attempt's message is counted.
    presenter.shown.clear();

    // The menu suffix plus one gives the port, so entry _10 is port 11.
    action("MnuConnectComOther_10")->trigger(); // port 11 names no device here
    EXPECT_FALSE(window->BrellRun1()->blnConnectStatus());
    EXPECT_FALSE(action("MnuConnectComOther_10")->isChecked());
    EXPECT_EQ(window->handRunImage(), 3);
    EXPECT_EQ(readInfo("Port", "Com"), "1");
    EXPECT_EQ(window->intComPort(), 1);
    ASSERT_EQ(presenter.shown.size(), 1); // the component's own message
    EXPECT_TRUE(presenter.shown[0].text.contains("11"));
    // After a failure the toolbar is still shown, and the axis boxes keep their disconnected
    // state.
    EXPECT_TRUE(window->CoolToolBar1()->isVisibleTo(window.get())); // no toggle after a failure
    const AutoRunPanel& p = window->autoRun().panel();
    EXPECT_TRUE(p.ChkAxis[0]->isEnabled());
    EXPECT_FALSE(p.ChkAxis[2]->isEnabled());

    // The status bar shows the component's own error text for the failure. It is given again in
    // the new language after a switch.
    const QString cause = window->statusText();
    EXPECT_EQ(cause, window->BrellRun1()->lastConnectionError());
    EXPECT_TRUE(cause.contains("no such device", Qt::CaseInsensitive)) << cause.toStdString();
    // The cause follows the language.
    action("mnuChinese")->trigger();
    EXPECT_TRUE(window->statusText().contains("设备不存在")) << window->statusText().toStdString();
}

TEST_F(ConnectionTest, NoControllerAnsweringIsTheCause)
{
    startSimulator(3, {"--fault", "silent"});
    createWindow();
    // Entry _2 is port 3, the port the silent simulator serves.
    action("MnuConnectComOther_2")->trigger();
    EXPECT_FALSE(window->BrellRun1()->blnConnectStatus());
    EXPECT_TRUE(window->statusText().contains("No controller answering")) << window->statusText().toStdString();
}

TEST_F(ConnectionTest, ConnectWhileAnAttemptWaitsIsRefused)
{
    startSimulator(1, {"--fault", "silent"}); // the handshake waits its whole time-out
    createWindow();
    int refusedInside = 0;
    // Fires once the attempt waits: (0) is the first pass of its event loop.
    QTimer::singleShot(0, window.get(), [&] {
        EXPECT_TRUE(window->BrellRun1()->blnBusyStatus());
        action("MnuConnectCom_1")->trigger();
        // The count is taken inside the wait, to show the refusal came during the attempt and not
        // after it.
        refusedInside = int(presenter.shown.size());
    });
    action("MnuConnectCom_0")->trigger();
    EXPECT_EQ(refusedInside, 1);
    // Only the first message, the refusal, is checked. Anything after it is left unchecked.
    ASSERT_GE(presenter.shown.size(), 1);
    EXPECT_EQ(presenter.shown[0], information("A connection attempt is still waiting for the controller. Please wait "
                                              "until it has ended."));
    EXPECT_FALSE(action("MnuConnectCom_1")->isChecked());
}

TEST_F(ConnectionTest, DisconnectDuringAMoveIsRefused)
{
    startSimulator(1);
    createWindow();
    action("MnuConnectCom_0")->trigger();
    ASSERT_TRUE(window->BrellRun1()->blnConnectStatus());
    bool refused = false;
    // The timer fires while RunStep waits for the move. It records whether the connection survived
    // the disconnect request, then calls StopRun so that RunStep returns.
    QTimer::singleShot(0, window.get(), [&] { // once the move waits
        action("MnuConnectCom_0")->trigger();
        refused = window->BrellRun1()->blnConnectStatus();
        window->BrellRun1()->StopRun();
    });
    window->BrellRun1()->RunStep(0, 200000);
    EXPECT_TRUE(refused);
    expectMessages({information("You can't disconnect to controller due to the project is running.")});
    EXPECT_TRUE(action("MnuConnectCom_0")->isChecked());

    // A running project refuses it too.
    window->autoRun().flags().blnAutoRunning = true;
    action("MnuConnectCom_0")->trigger();
    expectMessages({information("You can't disconnect to controller due to the project is running.")});
    EXPECT_TRUE(window->BrellRun1()->blnConnectStatus());
}

TEST_F(ConnectionTest, StatusBarSaysWhenTheSimulatorServesThePort)
{
    startSimulator(2);
    createWindow();
    // The window is told that the simulator serves port 2. The status bar says so only once that
    // port is connected.
    window->setSimulatorPort(2);
    EXPECT_EQ(window->statusText(), QString()); // not connected yet
    action("ConnectCom2")->trigger();
    ASSERT_TRUE(window->BrellRun1()->blnConnectStatus());
    EXPECT_TRUE(window->statusText().contains("simulator")) << window->statusText().toStdString();
    action("mnuChinese")->trigger();
    EXPECT_TRUE(window->statusText().contains("模拟")) << window->statusText().toStdString();
}

} // namespace
} // namespace orvane::testing
