// Commissioning in the main window against the simulator: the menu items and
// the status bar's hint in both languages, a typed device probed, mapped and
// then used by the next connection, the connected port's device never
// probed, a replaced entry asked about first, Esc cancelling a probe while
// the window stays live, and the self test refusing while a project runs or
// a script holds control, then passing on the simulator.

#include "shellfixture.h"

#include "commissioning/dialogs/commissioningwindow.h"
#include "commissioning/dialogs/dlgselftest.h"
#include "commissioning/dialogs/dlgserialports.h"
#include "commissioning/logic/portmapfile.h"

#include "shell/motioncontrollock.h"
#include "shell/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace orvane::commissioning {
namespace {

using orvane::testing::componentFolder;

// Each test starts and ends with ports 1, 4 and 9 written empty in the map file beside the
// component, so no mapping made by one test is seen by the next.
class CommissioningWindowTest : public orvane::testing::ShellTest {
protected:
    void SetUp() override
    {
        for (int port : {1, 4, 9})
            ASSERT_TRUE(writePortMapEntry(port, QString(), mapFile()));
    }
    void TearDown() override
    {
        // The fixture's own teardown runs before the map is cleared.
        ShellTest::TearDown();
        for (int port : {1, 4, 9})
            ASSERT_TRUE(writePortMapEntry(port, QString(), mapFile()));
    }

    static QString mapFile() { return QDir(componentFolder()).filePath(QStringLiteral("SerialPorts.ini")); }

    // Builds a CommissioningWindow on the shell's window with the given Setup; probes wait 500 ms
    // for an answer unless told otherwise, and the Esc test passes 120000 so its probe can only
    // end by being cancelled.
    CommissioningWindow& attach(bool demo = false, int probeAnswerMs = 500)
    {
        CommissioningWindow::Setup setup;
        setup.demo = demo;
        setup.probeAnswerMs = probeAnswerMs;
        return *new CommissioningWindow(*window, setup);
    }

    // EXPECT rather than ASSERT is used here because gtest's ASSERT macros only work in functions
    // returning void.
    DlgSerialPorts& openSerialPorts()
    {
        action(QStringLiteral("MnuSerialPorts"))->trigger();
        auto* dialog = window->findChild<DlgSerialPorts*>();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        return *dialog;
    }

    // Types the path and probes it; the verdict as the dialog shows it.
    QString probeTyped(DlgSerialPorts& dialog, const QString& path)
    {
        dialog.TxtDevicePath->setText(path);
        dialog.CmdProbe->click();
        // Waits up to 20 s for the probe to end; the dialog's result text is returned even if the
        // wait failed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.probing(); }, 20000));
        return dialog.resultText();
    }
};

TEST_F(CommissioningWindowTest, MenuItemsAndTheHintForAPortWithoutDevice)
{
    writeEnglishWithoutPort();
    createWindow(false);
    attach();
    window->Form_Load();
    EXPECT_EQ(action(QStringLiteral("MnuSerialPorts"))->text(), QStringLiteral("Serial ports…"));
    EXPECT_TRUE(window->findChild<QMenu*>(QStringLiteral("MnuConnect"))->actions().contains(action(QStringLiteral("MnuSerialPorts"))));
    EXPECT_EQ(action(QStringLiteral("MnuSelfTest"))->text(), QStringLiteral("Self test…"));
    EXPECT_TRUE(window->findChild<QMenu*>(QStringLiteral("MnuExtend"))->actions().contains(action(QStringLiteral("MnuSelfTest"))));
    // Nothing saved: port 1, as --demo would take it.
    EXPECT_EQ(window->statusText(), QStringLiteral("No controller is configured for serial port 1: Connection → Serial ports…"));
    // Language 0 is Chinese; the menu texts and the hint change at once, without reloading the
    // form.
    window->languageCommand(0);
    EXPECT_EQ(action(QStringLiteral("MnuSerialPorts"))->text(), QStringLiteral("串口设置…"));
    EXPECT_EQ(action(QStringLiteral("MnuSelfTest"))->text(), QStringLiteral("自检…"));
    EXPECT_EQ(window->statusText(), QStringLiteral("串口 1 未配置控制器：通讯 → 串口设置…"));

    // A saved port whose mapped device is gone.
    ASSERT_TRUE(writePortMapEntry(4, QStringLiteral("/dev/serial/by-id/usb-unplugged-if00-port0"), mapFile()));
    window->connectCommand(3);
    EXPECT_EQ(window->statusText(), QStringLiteral("串口 4 未配置控制器：通讯 → 串口设置…"));

    // Mapped meanwhile: the connection's own words come back.
    ASSERT_TRUE(writePortMapEntry(4, QStringLiteral("/dev/null"), mapFile()));
    // Switching back to English redraws the status bar, which now holds the connection's last
    // error instead of the hint, since port 4's device exists.
    window->languageCommand(1);
    EXPECT_EQ(window->statusText(), window->BrellRun1()->lastConnectionError());
    EXPECT_FALSE(window->statusText().isEmpty());
}

TEST_F(CommissioningWindowTest, NoHintUnderDemo)
{
    // English with port 4 saved but unmapped; under demo the status bar shows the connection's
    // failure and no hint.
    writeInfo("Set Language", "Language", "1");
    writeInfo("Port", "Com", "4");
    createWindow(false);
    attach(true);
    window->Form_Load();
    EXPECT_FALSE(window->statusText().contains(QStringLiteral("Serial ports…")));
    EXPECT_FALSE(window->statusText().isEmpty()); // the connection's own failure
}

TEST_F(CommissioningWindowTest, TypedDeviceProbedMappedAndUsedByTheNextConnection)
{
    writeEnglishWithoutPort();
    // A controller the component does not know of: its own folder's map.
    tarnix::testing::writeAxisParameters(componentFolder(), 9, 0, tarnix::testing::translationStageInMillimetres());
    configuredPorts.push_back(9);
    tarnix::testing::SimulatorProcess simulator(9);
    QString reason;
    ASSERT_TRUE(simulator.start(&reason)) << reason.toStdString();
    createWindow(false);
    attach();
    window->Form_Load();
    DlgSerialPorts& dialog = openSerialPorts();
    EXPECT_EQ(probeTyped(dialog, simulator.devicePath()), QStringLiteral("A controller answers."));

    // Index 8 is serial port 9.
    dialog.CboPortNumber->setCurrentIndex(8);
    dialog.TxtDevicePath->setText(simulator.devicePath());
    dialog.CmdSaveMapping->click();
    EXPECT_EQ(dialog.resultText(), QStringLiteral("Serial port 9 is mapped to %1.").arg(simulator.devicePath()));
    // The map file itself, not only the dialog's message, holds the new entry.
    EXPECT_EQ(readPortMap(mapFile()).value(9), simulator.devicePath());
    const auto listed = std::find_if(dialog.devices().cbegin(), dialog.devices().cend(),
                                     [&](const SerialDevice& d) { return d.is(simulator.devicePath()); });
    ASSERT_NE(listed, dialog.devices().cend());
    // The simulator's device is listed with port 9 as its only mapped port.
    EXPECT_EQ(listed->ports, QList<int>{9});

    window->connectCommand(8);
    ASSERT_TRUE(window->BrellRun1()->blnConnectStatus()) << window->statusText().toStdString();
    EXPECT_EQ(window->BrellRun1()->intCurrentPort(), 9);

    // Now it is the window's: not probed, and shown as connected.
    const qsizetype handshakes = simulator.loggedCommands().count(QStringLiteral("?R"));
    EXPECT_EQ(probeTyped(dialog, simulator.devicePath()),
              QStringLiteral("%1 is the device of the connected serial port 9: it is not probed. Disconnect first to "
                             "probe it.")
                  .arg(simulator.devicePath()));
    dialog.refresh();
    const int row = int(std::distance(dialog.devices().cbegin(),
                                      std::find_if(dialog.devices().cbegin(), dialog.devices().cend(),
                                                   [&](const SerialDevice& d) { return d.is(simulator.devicePath()); })));
    // Column 7 of the device table shows the device as connected on port 9.
    EXPECT_EQ(dialog.TblSerialDevices->item(row, 7)->text(), QStringLiteral("connected (serial port 9)"));
    EXPECT_EQ(simulator.loggedCommands().count(QStringLiteral("?R")), handshakes);

    // Replacing the entry asks first; No keeps it.
    presenter.answers = {tarnix::MessageAnswer::No};
    dialog.TxtDevicePath->setText(QStringLiteral("/dev/null"));
    dialog.CmdSaveMapping->click();
    expectMessages({yesNoQuestion(QStringLiteral("Serial port 9 is mapped to %1 now. Replace it with /dev/null?")
                                      .arg(simulator.devicePath()))});
    EXPECT_EQ(readPortMap(mapFile()).value(9), simulator.devicePath());
    // Removing the mapping asks nothing and takes port 9 out of the file.
    dialog.CmdRemoveMapping->click();
    EXPECT_EQ(dialog.resultText(), QStringLiteral("The mapping of serial port 9 is removed."));
    EXPECT_FALSE(readPortMap(mapFile()).contains(9));
    // The second connectCommand on the connected port ends the connection.
    window->connectCommand(8); // disconnects
}

TEST_F(CommissioningWindowTest, APortMapThatCannotBeWrittenIsSaidWithTheSystemsReason)
{
    // A file where the map's folder goes: no write gets through, for an administrator too.
    QFile blocker(settingsFolder.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DlgSerialPorts::Setup setup;
    setup.portMapFile = settingsFolder.filePath("blocker/SerialPorts.ini");
    const std::pair<bool, QString> said[] = {
        {true, "The port map " + setup.portMapFile + " could not be written: Not a directory."},
        {false, "无法写入串口映射文件 " + setup.portMapFile + "：Not a directory。"}};
    // The dialog is built directly, once in English and once in Chinese; the system's reason
    // appears untranslated in both texts.
    for (const auto& [english, text] : said) {
        DlgSerialPorts dialog(setup, english);
        dialog.CboPortNumber->setCurrentIndex(8);
        dialog.TxtDevicePath->setText(QStringLiteral("/dev/null"));
        // The save button must be enabled, or the click would do nothing and the result text would
        // not change.
        ASSERT_TRUE(dialog.CmdSaveMapping->isEnabled());
        dialog.CmdSaveMapping->click();
        EXPECT_EQ(dialog.resultText(), text);
    }
}

TEST_F(CommissioningWindowTest, EscCancelsAProbeAndTheWindowStaysLive)
{
    writeEnglishWithoutPort();
    // The simulator on port 9 is started with --fault silent; with a 120 s answer time the probe
    // stays running until it is cancelled.
    tarnix::testing::SimulatorProcess silent(9, {QStringLiteral("--fault"), QStringLiteral("silent")});
    QString reason;
    ASSERT_TRUE(silent.start(&reason)) << reason.toStdString();
    createWindow(false);
    attach(false, 120000);
    window->Form_Load();
    DlgSerialPorts& dialog = openSerialPorts();
    dialog.TxtDevicePath->setText(silent.devicePath());
    dialog.CmdProbe->click();
    EXPECT_TRUE(dialog.probing());
    EXPECT_EQ(dialog.resultText(), QStringLiteral("Probing %1…").arg(silent.devicePath()));
    EXPECT_FALSE(dialog.CmdProbe->isEnabled());
    // The event loop runs: the window answers meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !silent.loggedCommands().isEmpty(); }, 10000));
    window->languageCommand(0);
    EXPECT_EQ(action(QStringLiteral("MnuSerialPorts"))->text(), QStringLiteral("串口设置…"));
    // The first Esc cancels the probe and keeps the dialog open, its message already in Chinese
    // after the language switch; the second Esc closes the dialog.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.probing());
    EXPECT_EQ(dialog.resultText(), QStringLiteral("探测已取消。"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.CmdProbe->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(CommissioningWindowTest, SelfTestRefusesWhileAProjectOrAScriptRunsThenPasses)
{
    writeEnglishWithoutPort();
    // X starts at 8000 on the simulator; the same value at the end shows the self test brought the
    // stage back.
    startSimulator(1, {QStringLiteral("--position"), QStringLiteral("X:8000")});
    createWindow(false);
    attach();
    window->Form_Load();
    window->connectCommand(0);
    ASSERT_TRUE(window->BrellRun1()->blnConnectStatus());
    action(QStringLiteral("MnuSelfTest"))->trigger();
    auto* dialog = window->findChild<DlgSelfTest*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->ChkSelfTestAxis[0]->isEnabled());
    // The Z box is disabled because no stage is set up on Z.
    EXPECT_FALSE(dialog->ChkSelfTestAxis[2]->isEnabled()); // no stage on Z
    dialog->ChkSelfTestAxis[0]->setChecked(true);
    // 5 mm on X, which the confirmation question converts to 2000 steps.
    dialog->TxtSelfTestDistance[0]->setText(QStringLiteral("5"));

    // Setting blnAutoRunning by hand makes the window look as if a project is running, and the
    // start is refused with an information message.
    window->autoRun().flags().blnAutoRunning = true;
    dialog->CmdStartSelfTest->click();
    expectMessages({informationMessage(QStringLiteral("The self test cannot run while a project runs."))});
    window->autoRun().flags().blnAutoRunning = false;
    auto* lock = new MotionControlLock(*window);
    // A locked MotionControlLock makes the window look as if a script holds the stages, and the
    // start is refused again.
    lock->setLocked(true);
    dialog->CmdStartSelfTest->click();
    expectMessages({informationMessage(QStringLiteral("The self test cannot run while a script controls the stages."))});
    lock->setLocked(false);
    // Only one logged command contains X, the connection's ?X, so neither refused start sent
    // anything to the stage.
    EXPECT_EQ(simulators.back()->loggedCommands().filter(QStringLiteral("X")).size(), 1); // the connection's ?X

    presenter.answers = {tarnix::MessageAnswer::Yes};
    dialog->CmdStartSelfTest->click();
    expectMessages({yesNoQuestion(QStringLiteral("The self test moves these axes forward and back:\nX-Axis: 5 mm (2000 "
                                                 "steps)\nMake sure nothing is in the way. Start?"))});
    // While the test runs, Stop is enabled.
    EXPECT_TRUE(dialog->CmdStopSelfTest->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->selfTest().running(); }, 60000));
    // On failure, the full result text is printed beside the status.
    EXPECT_EQ(dialog->statusText(), QStringLiteral("Self test passed.")) << dialog->selfTest().resultText(true).toStdString();
    EXPECT_EQ(dialog->TblSelfTestResults->rowCount(), 3);
    dialog->CmdCopyResults->click();
    // Copy puts the same result text on the clipboard as resultText(true) gives.
    EXPECT_EQ(QApplication::clipboard()->text(), dialog->selfTest().resultText(true));
    EXPECT_EQ(window->BrellRun1()->lngStep(0), 8000);
}

} // namespace
} // namespace orvane::commissioning
