// Start-up with and without Info.ini.

#include "shellfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace orvane::testing {
namespace {

class StartupTest : public ShellTest {
protected:
    // Every axis row is usable when no controller was reached, because nothing has limited the
    // axes.
    void expectAllAxesCheckedAndEnabled()
    {
        const AutoRunPanel& p = window->autoRun().panel();
        for (int i = 0; i < kAxisCount; ++i) {
            EXPECT_TRUE(p.ChkAxis[i]->isChecked()) << i;
            EXPECT_TRUE(p.ChkAxis[i]->isEnabled()) << i;
            EXPECT_TRUE(p.CboUnit[i]->isEnabled()) << i;
            EXPECT_TRUE(p.TxtStartPos[i]->isEnabled()) << i;
        }
    }
    // An empty connection error shows that no connection was tried. The hand-run image reads 3
    // here, while the connected tests read 8.
    void expectNotConnected()
    {
        EXPECT_FALSE(window->BrellRun1()->blnConnectStatus());
        EXPECT_EQ(window->BrellRun1()->lastConnectionError(), QString()); // no attempt was made
        EXPECT_EQ(window->handRunImage(), 3);
        expectMessages({});
    }
};

TEST_F(StartupTest, WithoutInfoIniStartsInChineseAndConnectsNowhere)
{
    // Without Info.ini the language falls back to 0, which is Chinese.
    createWindow();
    EXPECT_EQ(window->intAppLanguage(), 0);
    EXPECT_TRUE(action("mnuChinese")->isChecked());
    EXPECT_FALSE(action("mnuEnglish")->isChecked());
    EXPECT_EQ(window->windowTitle(), "Orvane3v2.5.15运动控制软件");
    expectNotConnected();
    expectAllAxesCheckedAndEnabled();
    EXPECT_EQ(window->autoRun().panel().TxtTotalCyc->text(), "5");
    EXPECT_TRUE(window->autoRun().flags().blnProjectSaved);
    // The manual panel is shown by start-up, without the command's marks; the
    // auto-run panel stays hidden.
    EXPECT_TRUE(window->CoolToolBar1()->isVisibleTo(window.get()));
    EXPECT_FALSE(action("MnuHandRun")->isChecked());
    EXPECT_FALSE(action("HandRun")->isChecked());
    EXPECT_FALSE(window->CoolToolBar2()->isVisibleTo(window.get()));
    EXPECT_EQ(window->CoolToolBar1()->Style(), CoolToolBar::kRaisedStyle);
    EXPECT_EQ(window->CoolToolBar2()->Style(), CoolToolBar::kRaisedStyle);
    // Start-up itself never writes Info.ini.
    EXPECT_FALSE(QFile::exists(infoPath())); // created only by a connection or a language command
}

TEST_F(StartupTest, LanguageWithoutPortStartsInChinese)
{
    // With the port key missing, LoadSettings resets both values, so even language 1 starts in
    // Chinese.
    writeInfo("Set Language", "Language", "1");
    createWindow();
    EXPECT_EQ(window->intAppLanguage(), 0);
    EXPECT_TRUE(action("mnuChinese")->isChecked());
    // Port menu items are numbered from zero, so MnuConnectCom_1 is port 2.
    EXPECT_EQ(action("MnuConnectCom_1")->text(), "串口2(&2)");
    expectNotConnected();
}

TEST_F(StartupTest, PortOutsideOneToSixteenIsNotTried)
{
    // Each pass rewrites both keys and replaces the previous window. Unlike a missing port, a port
    // out of range keeps language 1, and start-up does not touch the saved value.
    for (const char* port : {"0", "17", "-3"}) {
        SCOPED_TRACE(port);
        writeInfo("Set Language", "Language", "1");
        writeInfo("Port", "Com", port);
        createWindow();
        EXPECT_EQ(window->intAppLanguage(), 1);
        EXPECT_TRUE(action("mnuEnglish")->isChecked());
        EXPECT_EQ(window->windowTitle(), "Orvane Motion Control v2.5.15");
        expectNotConnected();
        expectAllAxesCheckedAndEnabled();
        EXPECT_EQ(readInfo("Port", "Com"), port); // untouched
    }
}

TEST_F(StartupTest, PortTwoWithAControllerConnectsAndKeepsTheManualPanel)
{
    // The simulator is started before the window, so that start-up's connection to port 2 finds a
    // controller.
    startSimulator(2);
    writeInfo("Set Language", "Language", "0");
    writeInfo("Port", "Com", "2");
    createWindow();
    ASSERT_TRUE(window->BrellRun1()->blnConnectStatus()) << window->statusText().toStdString();
    EXPECT_EQ(window->BrellRun1()->intCurrentPort(), 2);
    EXPECT_EQ(window->intComPort(), 2);
    EXPECT_TRUE(action("MnuConnectCom_1")->isChecked());
    EXPECT_EQ(action("MnuConnectCom_1")->text(), "串口2(&2)");
    EXPECT_FALSE(action("MnuConnectCom_0")->isChecked());
    EXPECT_EQ(window->handRunImage(), 8);
    EXPECT_TRUE(window->CoolToolBar1()->isVisibleTo(window.get()));
    EXPECT_EQ(window->statusText(), QString());
    expectMessages({});

    // Axes with a stage (X translation, Y goniometer) are available and
    // checked; the others unchecked and disabled with their rows.
    const AutoRunPanel& p = window->autoRun().panel();
    // Only axes 0 and 1 have a stage in the default simulator parameters.
    for (int i = 0; i < kAxisCount; ++i) {
        const bool configured = i < 2;
        EXPECT_EQ(p.ChkAxis[i]->isEnabled(), configured) << i;
        EXPECT_EQ(p.ChkAxis[i]->isChecked(), configured) << i;
        EXPECT_EQ(p.CboUnit[i]->isEnabled(), configured) << i;
        EXPECT_EQ(p.TxtStartPos[i]->isEnabled(), configured) << i;
    }
    // The cell editor's combo box lists only the configured axes, so it holds two items.
    EXPECT_EQ(p.CboCellEditor->count(), 2);
    EXPECT_EQ(p.CboCellEditor->itemText(1), "Y轴");
}

TEST_F(StartupTest, PortFiveWithAControllerConnectsAndHidesTheManualPanel)
{
    startSimulator(5);
    writeInfo("Set Language", "Language", "1");
    writeInfo("Port", "Com", "5");
    createWindow();
    ASSERT_TRUE(window->BrellRun1()->blnConnectStatus()) << window->statusText().toStdString();
    EXPECT_EQ(window->BrellRun1()->intCurrentPort(), 5);
    // Port 5 is reached through the other-ports item, whose index is the port minus one.
    EXPECT_TRUE(action("MnuConnectComOther_4")->isChecked());
    EXPECT_EQ(window->handRunImage(), 8);
    // The other-ports path toggles the manual panel, which start-up had shown.
    EXPECT_FALSE(window->CoolToolBar1()->isVisibleTo(window.get()));
    EXPECT_FALSE(action("MnuHandRun")->isChecked());
    EXPECT_EQ(readInfo("Port", "Com"), "5");
    EXPECT_EQ(readInfo("Set Language", "Language"), "1");
    expectMessages({});
}

} // namespace
} // namespace orvane::testing
