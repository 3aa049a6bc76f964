// The parameter settings panel through the real widgets: opening it, the
// page-change check, leaving a checked box, Apply with every refusal, Done
// and Exit, with a scripted controller and the parameter file of port 3.

#include "componentfixture.h"
#include "settingspaneldriver.h"

#include "brellrun/componenttesting.h"
#include "logic/axes/axisrecord.h"
#include "logic/link/serialportmap.h"
#include "profilefile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

namespace tarnix::testing {
namespace {

// Must match the number in BrellParameter3.ini that file() builds.
constexpr int kPort = 3;

// The expected refusal when a page is applied. The title is "Warning", with the Information icon
// and a single Ok button.
Message warning(const char* text)
{
    return Message{QString::fromUtf8(text), QStringLiteral("Warning"), MessageIcon::Information, MessageButtons::Ok};
}

// The expected refusal when a box with a checked value is left. It differs from warning() only in
// its "Prompt" title.
Message prompt(const char* text)
{
    return Message{QString::fromUtf8(text), QStringLiteral("Prompt"), MessageIcon::Information, MessageButtons::Ok};
}

Message notSaved()
{
    // Shown once, however many pages fail to be written.
    return informationMessage(QStringLiteral("The parameters could not be saved to the parameter file."));
}

class SettingsPanelTest : public ComponentTest, protected PanelDriver {
protected:
    // ComponentTest is listed first among the bases, so its component is already constructed when
    // PanelDriver receives it.
    SettingsPanelTest() : PanelDriver(component) {}

    void SetUp() override
    {
        // The scripted controller is installed before any connection. The folder points at the
        // test's own folder, so reads and writes of BrellParameter3.ini stay there.
        showActive(component);
        channel = installScriptedController();
        component.setFileFolder(folder.path());
    }

    QString file() const { return QDir(folder.path()).filePath(QStringLiteral("BrellParameter3.ini")); }
    QString stored(int axis, const char* key) const
    {
        // The axis is 0-based and the section is 1-based, e.g. axis 2 reads Dimension3. Tests
        // expect "" for a key that was never written.
        return ReadIniValue(QStringLiteral("Dimension%1").arg(axis + 1), QString::fromLatin1(key), file());
    }
    QByteArray fileBytes() const
    {
        QFile f(file());
        // A missing or unreadable file gives empty bytes, so byte comparisons still work after the
        // file is removed.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The component connected with X a translation stage (travel 100 mm),
    // the settings opened with the settings button of X's page.
    void connectAndOpen(int axis = 0)
    {
        connectScripted(channel, kPort);
        openSettings(axis);
    }
    void openSettings(int axis)
    {
        tabs1()->setCurrentIndex(axis);
        click(QStringLiteral("CmdPara"), axis);
        // A failed ASSERT here returns only from this helper. The calling test goes on running.
        ASSERT_TRUE(tabs2()->isVisible());
    }
    // The commands sent since the last look, and forgets them.
    QList<QByteArray> sent()
    {
        // commands() is read before channel->written is cleared, so each call returns only what
        // was sent since the previous call.
        const QList<QByteArray> commands = channel->commands();
        channel->written.clear();
        return commands;
    }
    // Consumes the pending commands. It is true only when the first of them is the "?R" that opens
    // a connection.
    bool reconnected() { return sent().value(0) == "?R"; }

    // Set in SetUp and used by every test that connects with connectScripted.
    ScriptedChannel* channel = nullptr;
};

// ---- Opening ------------------------------------------------------------------

TEST_F(SettingsPanelTest, SettingsButtonNeedsAConnection)
{
    click(QStringLiteral("CmdPara"), 0);
    expectMessages({informationMessage(QStringLiteral("Please connect to serial port first."))});
    // Without a connection, the settings panel stays closed and the manual tabs stay shown.
    EXPECT_FALSE(tabs2()->isVisible());
    EXPECT_TRUE(tabs1()->isVisible());
}

TEST_F(SettingsPanelTest, SettingsButtonWaitsForTheMoveToEnd)
{
    connectScripted(channel, kPort);
    // The short motion-reply timeout keeps the unanswered move from blocking the test for long.
    component.setLinkTimeouts({.motionReply = 0.5}); // the move is never answered
    // The click fires 50 ms into RunStep's wait, while the move is still pending, which needs
    // RunStep to process events as it waits.
    QTimer::singleShot(50, [this] { click(QStringLiteral("CmdPara"), 0); });
    component.RunStep(0, 100);
    expectMessages({informationMessage(QStringLiteral("The device is busy, Please terminate after use."))});
    EXPECT_FALSE(tabs2()->isVisible());
}

TEST_F(SettingsPanelTest, SettingsButtonOpensThePageOfItsAxis)
{
    // Written before connecting, so page 2 is filled from the file when it opens.
    writeAxisParameters(folder.path(), kPort, 2, labJackInSteps());
    connectAndOpen(2);
    EXPECT_FALSE(tabs1()->isVisible());
    EXPECT_EQ(tabs2()->currentIndex(), 2);
    // The settings tabs take the place of the manual tabs at the widget's origin.
    EXPECT_EQ(tabs2()->pos(), QPoint(0, 0));
    EXPECT_EQ(box("CboObjectType", 2)->currentText(), "Lab Jack");
}

// ---- Forced opening and Done ------------------------------------------------------

TEST_F(SettingsPanelTest, ForcedOpeningThenDoneAppliesAllSixPagesAndReconnects)
{
    // With no file to read, PortOpen opens the settings panel itself on page 0, after the set-up
    // message.
    component.PortOpen(kPort); // no parameter file: nothing configured
    expectMessages({setUpParametersMessage()});
    ASSERT_TRUE(tabs2()->isVisible());
    ASSERT_EQ(tabs2()->currentIndex(), 0);

    pickEach(0, {{"CboObjectType", "Translation Stage"},
                 {"CboRunUnit", "mm"},
                 {"CboMotorAngle", "1.8"},
                 {"CboPitch", "4"},
                 {"CboXiFen", "8"},
                 {"CboTravel", "250"}});
    // Drops the connection's commands, so reconnected() judges only what Done sends.
    sent();
    click(QStringLiteral("CmdFinish"), 0);

    // Every page is written, the pages without stage unchecked.
    EXPECT_EQ(stored(0, "Type"), "1");
    EXPECT_EQ(stored(0, "Travel"), "250");
    EXPECT_EQ(stored(0, "Pitch"), "4");
    // Pages 1 to 5 were never touched, yet Done stores them with Type 0 and RunUnit -1.
    for (int axis = 1; axis < 6; ++axis) {
        EXPECT_EQ(stored(axis, "Type"), "0") << axis;
        EXPECT_EQ(stored(axis, "RunUnit"), "-1") << axis;
    }
    // Leaving reconnected: the records come from the file again.
    EXPECT_TRUE(reconnected());
    // The records are read back from the file on reconnection, not taken from the widgets.
    EXPECT_TRUE(component.blnParameterFlag());
    EXPECT_EQ(component.dblMinDisplace(0), 0.0025);
    EXPECT_EQ(component.dblTravel(0), 250.0);
    EXPECT_FALSE(tabs2()->isVisible());
    EXPECT_TRUE(tabs1()->isVisible());
    EXPECT_EQ(tabs1()->currentIndex(), 0);
}

TEST_F(SettingsPanelTest, DoneWithoutAnyStageTypeAsksForParameters)
{
    component.PortOpen(kPort);
    expectMessages({setUpParametersMessage()});
    click(QStringLiteral("CmdFinish"), 0);
    // Unlike warning(), this refusal has no icon.
    expectMessages({Message{QStringLiteral("Please set up parameters firstly."), QStringLiteral("Warning"),
                            MessageIcon::None, MessageButtons::Ok}});
    // A refused Done writes no file at all, and the panel stays open.
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_TRUE(tabs2()->isVisible());

    // The language change applies to the next message without reopening the panel.
    component.setIntLanguage(0);
    click(QStringLiteral("CmdFinish"), 0);
    expectMessages({Message{QStringLiteral("没有设置任何轴!"), QStringLiteral("警告："), MessageIcon::None,
                            MessageButtons::Ok}});
}

TEST_F(SettingsPanelTest, DoneStopsOnTheFirstRefusedPage)
{
    // Every page starts unconfigured. Page 2 alone gets an invalid pair: a rotary stage running in
    // millimetres.
    component.PortOpen(kPort);
    expectMessages({setUpParametersMessage()});
    tabs2()->setCurrentIndex(2);
    pick(box("CboObjectType", 2), "Rotary Stage");
    pick(box("CboRunUnit", 2), "mm");
    click(QStringLiteral("CmdFinish"), 2);

    expectMessages({warning("The running unit of rotary stage can't be millimeter")});
    EXPECT_EQ(tabs2()->currentIndex(), 2);
    // The refusal moves the focus to the box that caused it and keeps its page current.
    EXPECT_TRUE(box("CboRunUnit", 2)->hasFocus());
    // The pages before it were applied, the refused one and those after not.
    EXPECT_EQ(stored(1, "Type"), "0");
    EXPECT_EQ(stored(2, "Type"), "");
    EXPECT_EQ(stored(3, "Type"), "");
    // The record of the refused page keeps its old type, 0.
    EXPECT_EQ(component.intObjectType(2), 0);
    EXPECT_TRUE(tabs2()->isVisible());
}

// ---- Apply --------------------------------------------------------------------------

struct RefusalCase {
    // Shown by SCOPED_TRACE when a case fails.
    const char* name;
    // Page index, also used as the suffix that box() and click() look up.
    int axis;
    // Makes the one change that should trip the check.
    std::function<void(PanelDriver&)> edit;
    Message message;
    // objectName of the box that must hold the focus after the refusal.
    const char* focused;
};

// Each case passes every earlier check and fails only its own. For instance, "rotary stage in mm"
// changes only the type, so X's stored mm unit trips the unit check.
TEST_F(SettingsPanelTest, ApplyRefusesInTheOrderOfItsChecks)
{
    // Page 0 shows X, a translation stage; page 1 shows Y, without stage.
    const std::vector<RefusalCase> cases{
        {"stage type typed, then Return", 0,
         [](PanelDriver& d) { d.type(d.box("CboObjectType", 0), "Rotary Stage", Qt::Key_Return); },
         warning("Please select the type of motorized stage from the drop down list."), "CboObjectType"},
        {"unit typed, then left", 0, [](PanelDriver& d) { d.type(d.box("CboRunUnit", 0), "Step", Qt::Key_Tab); },
         warning("Please select the running unit from the drop down list."), "CboRunUnit"},
        {"rotary stage in mm", 0, [](PanelDriver& d) { d.pick(d.box("CboObjectType", 0), "Rotary Stage"); },
         warning("The running unit of rotary stage can't be millimeter"), "CboRunUnit"},
        {"goniometer stage in mm", 0,
         [](PanelDriver& d) { d.pick(d.box("CboObjectType", 0), "Goniometer Stage"); },
         warning("The running unit of goniometer stage can't be millimeter"), "CboRunUnit"},
        {"translation stage in degrees", 0, [](PanelDriver& d) { d.pick(d.box("CboRunUnit", 0), "Degree"); },
         warning("The running unit of translation stage can't be degree."), "CboRunUnit"},
        {"no stepper angle", 1,
         [](PanelDriver& d) { d.pickEach(1, {{"CboObjectType", "Translation Stage"}, {"CboRunUnit", "mm"}}); },
         warning("Please select stepper angle from the drop-down list."), "CboMotorAngle"},
        {"goniometer stage, ratio None", 0,
         [](PanelDriver& d) {
             d.pickEach(0, {{"CboObjectType", "Goniometer Stage"}, {"CboRunUnit", "Degree"}, {"CboChuanDong", "None"}});
         },
         warning("The transmission ratio must be a positive number.Please select from the drop-down list or input "
                 "by keyboard."),
         "CboChuanDong"},
        {"lab jack, screw lead None", 0,
         [](PanelDriver& d) { d.pickEach(0, {{"CboObjectType", "Lab Jack"}, {"CboPitch", "None"}}); },
         warning("The screw lead must be a positive number.Please select from the drop-down list or input by "
                 "keyboard ."),
         "CboPitch"},
        {"lab jack, ratio None", 0, [](PanelDriver& d) { d.pick(d.box("CboObjectType", 0), "Lab Jack"); },
         warning("The transmission ratio must be a positive number.Please select from the drop-down list or input "
                 "by keyboard."),
         "CboChuanDong"},
        {"no subdivision", 1,
         [](PanelDriver& d) {
             d.pickEach(1, {{"CboObjectType", "Translation Stage"}, {"CboRunUnit", "mm"}, {"CboMotorAngle", "0.9"}});
         },
         warning("Please select the subdivision from the drop-down list."), "CboXiFen"},
        {"empty travel", 1,
         [](PanelDriver& d) {
             d.pickEach(1, {{"CboObjectType", "Translation Stage"},
                            {"CboRunUnit", "mm"},
                            {"CboMotorAngle", "0.9"},
                            {"CboXiFen", "2"}});
         },
         warning("Please select or input travel range."), "CboTravel"},
        {"travel 0", 0, [](PanelDriver& d) { d.type(d.box("CboTravel", 0), "0", Qt::Key_Tab); },
         warning("The tavel range must be larger than zero."), "CboTravel"},
        {"travel -5", 0, [](PanelDriver& d) { d.type(d.box("CboTravel", 0), "-5"); },
         warning("The tavel range must be larger than zero."), "CboTravel"},
        {"ratio beyond 16 bits", 0,
         [](PanelDriver& d) {
             d.pickEach(0, {{"CboObjectType", "Rotary Stage"}, {"CboRunUnit", "Degree"}});
             d.type(d.box("CboChuanDong", 0), "40000");
         },
         warning("The transmission ratio is too large, it cannot exceed 32767. Please modify."), "CboChuanDong"},
    };
    // One connection serves all cases. `before` is the file as written by it, and no refusal may
    // change it.
    connectScripted(channel, kPort);
    const QByteArray before = fileBytes();
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets every page from the file, so no case sees an earlier case's edits.
        component.PortOpen(kPort); // fills every page from the file again
        // On the first pass the panel is not yet open. PortOpen with a valid file does not open
        // it.
        if (!tabs2()->isVisible())
            openSettings(0);
        tabs2()->setCurrentIndex(c.axis);
        c.edit(*this);
        click(QStringLiteral("CmdApply"), c.axis);
        expectMessages({c.message});
        // The box is looked up on the case's own page, which may be Y's page 1.
        EXPECT_TRUE(box(c.focused, c.axis)->hasFocus());
        EXPECT_EQ(fileBytes(), before);
        // Records of both X and Y keep their file values after a refused Apply.
        EXPECT_EQ(component.intObjectType(0), TranslationStage);
        EXPECT_EQ(component.intRunUnit(0), MillimetreUnit);
        EXPECT_EQ(component.intObjectType(1), NoStage);
    }
}

TEST_F(SettingsPanelTest, ApplyAcceptsWhatTheChecksLetThrough)
{
    connectAndOpen();
    // A lab jack may run in degrees; a goniometer's ratio may be typed.
    // Choosing a stage type gives the travel its list and empties it.
    pick(box("CboObjectType", 0), "Lab Jack");
    // The emptied travel box would be refused by Apply, so the test must pick a new travel.
    EXPECT_EQ(box("CboTravel", 0)->currentText(), "");
    pick(box("CboRunUnit", 0), "Degree");
    pick(box("CboChuanDong", 0), "6");
    pick(box("CboTravel", 0), "50");
    click(QStringLiteral("CmdApply"), 0);
    EXPECT_EQ(component.intObjectType(0), LabJack);
    // Degree is stored as RunUnit 1 for a lab jack, where the checks allow it.
    EXPECT_EQ(stored(0, "RunUnit"), "1");
    EXPECT_EQ(stored(0, "ChuanDongVal"), "6");

    pick(box("CboObjectType", 0), "Goniometer Stage");
    type(box("CboChuanDong", 0), "45.5");
    type(box("CboTravel", 0), "30");
    click(QStringLiteral("CmdApply"), 0);
    // A goniometer is stored as Type 3.
    EXPECT_EQ(stored(0, "Type"), "3");
    EXPECT_EQ(stored(0, "ChuanDongVal"), "46"); // rounded, halves to even
    EXPECT_EQ(stored(0, "Travel"), "30");
    // A goniometer without a reference zero stores Zero as 0.
    EXPECT_EQ(stored(0, "Zero"), "0");

    // A translation stage takes any screw lead, "None" too.
    pick(box("CboObjectType", 0), "Translation Stage");
    pick(box("CboRunUnit", 0), "Step");
    pick(box("CboPitch", 0), "None");
    pick(box("CboTravel", 0), "1000");
    click(QStringLiteral("CmdApply"), 0);
    // "None" is accepted for a translation stage and stored as the number 0.
    EXPECT_EQ(stored(0, "Pitch"), "0");
    EXPECT_TRUE(sent().isEmpty()); // nothing is sent before the panel is left
}

TEST_F(SettingsPanelTest, ApplyOnAConfirmedPageDoesNothingAndOnAnUnconfirmedOneAlwaysStores)
{
    connectAndOpen();
    // Removing the file shows whether the next Apply writes anything. On an untouched page it
    // doesn't.
    ASSERT_TRUE(QFile::remove(file()));
    click(QStringLiteral("CmdApply"), 0);
    EXPECT_FALSE(QFile::exists(file()));

    // An edit, a page change (the page is checked and unconfirmed), and the
    // edit undone: the page now equals its record and is applied all the same.
    pick(box("CboTravel", 0), "250");
    // Changing the page checks page 0 and leaves it unconfirmed.
    clickTab(1);
    clickTab(0);
    // Undoing the edit does not confirm the page again. Only Apply does.
    pick(box("CboTravel", 0), "100");
    click(QStringLiteral("CmdApply"), 0);
    EXPECT_EQ(stored(0, "Travel"), "100");
    // Applied: leaving reconnects.
    click(QStringLiteral("CmdExit"), 0);
    // Because a page was applied, Exit reconnects.
    EXPECT_TRUE(reconnected());
}

TEST_F(SettingsPanelTest, APageLeftWithAnEditIsAppliedByDone)
{
    connectAndOpen();
    // The edit is never applied with Apply. Changing the page is enough for Done to store it.
    pick(box("CboTravel", 0), "850");
    clickTab(1);
    click(QStringLiteral("CmdFinish"), 1);
    EXPECT_EQ(stored(0, "Travel"), "850");
    EXPECT_TRUE(reconnected());
    // The reconnection reloads the record with the new travel.
    EXPECT_EQ(component.dblTravel(0), 850.0);
    // Left from page 1, whose manual page is disabled: the manual panel stays on X.
    EXPECT_EQ(tabs1()->currentIndex(), 0);
}

TEST_F(SettingsPanelTest, ExitWithoutApplyKeepsRecordAndEditsAndDoesNotReconnect)
{
    // Exit without Apply sends nothing. The record and the file keep 100, but the box still shows
    // the unapplied 500.
    connectAndOpen();
    pick(box("CboTravel", 0), "500");
    click(QStringLiteral("CmdExit"), 0);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(component.dblTravel(0), 100.0);
    EXPECT_EQ(stored(0, "Travel"), "100");
    EXPECT_TRUE(tabs1()->isVisible());
    EXPECT_FALSE(tabs2()->isVisible());
    EXPECT_EQ(box("CboTravel", 0)->currentText(), "500");

    // Opening again forgets the earlier edit's Apply state, not the edit.
    openSettings(0);
    click(QStringLiteral("CmdExit"), 0);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(SettingsPanelTest, ApplyThenExitReconnectsAndShowsTheManualPageOfTheAxis)
{
    // Axis 4 gets a lab jack, so its page and its settings button are used.
    writeAxisParameters(folder.path(), kPort, 4, labJackInSteps());
    connectAndOpen(4);
    pick(box("CboTravel", 4), "600");
    click(QStringLiteral("CmdApply"), 4);
    // Apply changes the record at once, but sends no commands until the panel is left.
    EXPECT_EQ(component.dblTravel(4), 600.0);
    EXPECT_TRUE(sent().isEmpty());
    click(QStringLiteral("CmdExit"), 4);
    EXPECT_TRUE(reconnected());
    EXPECT_EQ(tabs1()->currentIndex(), 4);
    EXPECT_TRUE(tabs1()->isVisible());
    // The box keeps the applied value after reconnecting.
    EXPECT_EQ(box("CboTravel", 4)->currentText(), "600");
}

// ---- Leaving a checked box -----------------------------------------------------------

TEST_F(SettingsPanelTest, LeavingABoxWithoutANumberKeepsTheFocus)
{
    connectAndOpen();
    QComboBox* travel = box("CboTravel", 0);
    // The text is typed without a key that leaves the box, so the focus stays in it.
    type(travel, "12 cm");
    // The click on Apply takes the focus from the box first: the box refuses,
    // keeps the focus, and the click does nothing.
    click(QStringLiteral("CmdApply"), 0);
    expectMessages({prompt("Travel range cannot contain non-numeric characters,please modify.")});
    EXPECT_TRUE(travel->hasFocus());
    click(QStringLiteral("CmdExit"), 0);
    // Exit is refused the same way, so the panel stays open.
    expectMessages({prompt("Travel range cannot contain non-numeric characters,please modify.")});
    EXPECT_TRUE(tabs2()->isVisible());

    // Tab leaves the box with a number, and the Apply that follows stores it.
    type(travel, "120", Qt::Key_Tab);
    click(QStringLiteral("CmdApply"), 0);
    EXPECT_EQ(stored(0, "Travel"), "120");

    // "None" is a screw lead and a ratio, not a travel.
    type(box("CboPitch", 0), "None", Qt::Key_Tab);
    component.setIntLanguage(0);
    type(box("CboChuanDong", 0), "无", Qt::Key_Tab);
    type(box("CboPitch", 0), "", Qt::Key_Tab);
    expectMessages({Message{QStringLiteral("丝杆导程不能包含非数字字符，请修改!"), QStringLiteral("提示"),
                            MessageIcon::Information, MessageButtons::Ok}});
    EXPECT_TRUE(box("CboPitch", 0)->hasFocus());
}

// ---- Goniometer stage with a reference zero -------------------------------------------

TEST_F(SettingsPanelTest, GoniometerWithAReferenceZeroAppliesItsNegativeAndPositiveTravel)
{
    // With a reference zero of 5000, the page shows a negative and a positive travel instead of
    // the single travel box.
    writeAxisParameters(folder.path(), kPort, 3, goniometerInDegrees(5000));
    connectAndOpen(3);
    EXPECT_FALSE(box("CboTravel", 3)->isVisible());
    EXPECT_TRUE(box("CboLowTravel", 3)->isVisible());
    EXPECT_EQ(box("CboLowTravel", 3)->currentText(), "10");
    EXPECT_EQ(box("CboHighTravel", 3)->currentText(), "15");

    type(box("CboHighTravel", 3), "12.5", Qt::Key_Tab);
    pick(box("CboLowTravel", 3), "15");
    click(QStringLiteral("CmdApply"), 3);
    EXPECT_EQ(component.lngHighTravel(3), 12); // 12.5 rounds to the even 12
    EXPECT_EQ(component.lngLowTravel(3), 15);
    // Apply keeps the stored reference zero while changing the two travels.
    EXPECT_EQ(stored(3, "Zero"), "5000");
    EXPECT_EQ(stored(3, "LowTravel"), "15");
    EXPECT_EQ(stored(3, "HighTravel"), "12");

    // Choosing the goniometer again shows the rows of a reference zero; on an
    // axis without one, the travel in degrees.
    pick(box("CboObjectType", 3), "Goniometer Stage");
    // Re-choosing the goniometer on axis 3 offers {"10","15"} for the positive travel. On axis 0,
    // which has no reference zero, the single travel box is offered {"25","35"}.
    EXPECT_EQ(entries(box("CboHighTravel", 3)), QStringList({"10", "15"}));
    clickTab(0);
    pick(box("CboObjectType", 0), "Goniometer Stage");
    EXPECT_TRUE(box("CboTravel", 0)->isVisible());
    EXPECT_FALSE(box("CboHighTravel", 0)->isVisible());
    EXPECT_EQ(entries(box("CboTravel", 0)), QStringList({"25", "35"}));
}

// ---- The mouse wheel -------------------------------------------------------------------

TEST_F(SettingsPanelTest, TheWheelOverAnyListOfThePagesChangesNothing)
{
    // Runs once without a reference zero and once with one. Each pass writes axis 3 again and
    // reconnects.
    for (const int zero : {0, 5000}) {
        SCOPED_TRACE(zero);
        writeAxisParameters(folder.path(), kPort, 3, goniometerInDegrees(zero));
        connectAndOpen(3);
        const QByteArray file = fileBytes();
        // The lists that the pointer can be over.
        const auto pageLists = [this](const char* pageName) {
            QList<QComboBox*> shown;
            for (QComboBox* list :
                 component.findChild<QWidget*>(QStringLiteral("%1_3").arg(QLatin1String(pageName)))
                     ->findChildren<QComboBox*>())
                if (list->isVisible())
                    shown << list;
            return shown;
        };
        using Pick = std::pair<int, QString>;
        // The index and the text of every list, to compare before and after the wheel.
        const auto picks = [](const QList<QComboBox*>& lists) {
            std::vector<Pick> now;
            for (const QComboBox* list : lists)
                now.emplace_back(list->currentIndex(), list->currentText());
            return now;
        };
        // Three notches towards the top of every list: "None" for the stage type.
        const QList<QComboBox*> settingsLists = pageLists("SettingsPage");
        // With a reference zero, the negative and positive travel boxes replace the single travel
        // box, which makes one list more.
        ASSERT_EQ(settingsLists.size(), zero == 0 ? 7 : 8);
        const std::vector<Pick> settingsPicks = picks(settingsLists);
        for (QComboBox* list : settingsLists)
            wheel(list, 3);
        EXPECT_EQ(picks(settingsLists), settingsPicks);
        click(QStringLiteral("CmdFinish"), 3);
        // An empty list means no message was shown: the wheel left every page valid.
        expectMessages({});
        EXPECT_FALSE(tabs2()->isVisible());
        // Done writes the same bytes, so the wheel changed no value.
        EXPECT_EQ(QString::fromLatin1(fileBytes()), file);
        EXPECT_EQ(component.intObjectType(3), GoniometerStage);

        const QList<QComboBox*> manualLists = pageLists("ManualPage");
        ASSERT_EQ(manualLists.size(), 3);
        const std::vector<Pick> manualPicks = picks(manualLists);
        // Clears the commands, so only what the wheel might send is compared.
        sent();
        for (QComboBox* list : manualLists)
            wheel(list, -3);
        EXPECT_EQ(picks(manualLists), manualPicks);
        EXPECT_EQ(sent(), QList<QByteArray>());
        // Closing lets the next pass reconnect and read the newly written file.
        component.PortClose();
    }
}

TEST_F(SettingsPanelTest, AfterSetZeroApplyWantsAPositiveNegativeAndPositiveTravel)
{
    // The answer to "?r" gives the position that Set Zero takes as the reference zero, 5000.
    channel->echoAnd("?r", "P+0005000\n");
    struct Case {
        std::int16_t language;
        Message negative;
        Message positive;
    };
    const auto chineseWarning = [](const char* text) {
        return Message{QString::fromUtf8(text), QStringLiteral("警告"), MessageIcon::Information, MessageButtons::Ok};
    };
    // Language 1 gives the English refusals and 0 the Chinese ones, which carry the title "警告".
    const Case cases[] = {
        {1,
         warning("The negative travel range must be a positive number. Please select from the drop-down list or "
                 "input by keyboard."),
         warning("The positive travel range must be a positive number. Please select from the drop-down list or "
                 "input by keyboard.")},
        {0, chineseWarning("负向行程应为大于0的数，请从表列中选择或直接输入数值!"),
         chineseWarning("正向行程应为大于0的数，请从表列中选择或直接输入数值!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        writeAxisParameters(folder.path(), kPort, 3, goniometerInDegrees(0));
        component.setIntLanguage(c.language);
        connectScripted(channel, kPort);
        tabs1()->setCurrentIndex(3);
        // The Yes answers the question that Set Zero asks before it opens the panel.
        presenter.answers = {MessageAnswer::Yes};
        click(QStringLiteral("CmdZeroPort"), 3);
        presenter.shown.clear(); // the question and the request for the two travels
        ASSERT_TRUE(tabs2()->isVisible());
        ASSERT_EQ(component.lngZeroPos(3), 5000);
        // After Set Zero, both travels are empty and must be entered again.
        EXPECT_EQ(box("CboLowTravel", 3)->currentText(), "");
        EXPECT_EQ(box("CboHighTravel", 3)->currentText(), "");
        const QString file = QString::fromLatin1(fileBytes());

        // The negative travel is checked before the positive one.
        click(QStringLiteral("CmdApply"), 3);
        expectMessages({c.negative});
        EXPECT_TRUE(box("CboLowTravel", 3)->hasFocus());
        type(box("CboLowTravel", 3), "12");
        click(QStringLiteral("CmdApply"), 3);
        expectMessages({c.positive});
        EXPECT_TRUE(box("CboHighTravel", 3)->hasFocus());
        // Neither refusal wrote the file or changed the records, which keep 10 and 15.
        EXPECT_EQ(QString::fromLatin1(fileBytes()), file);
        EXPECT_EQ(component.lngLowTravel(3), 10);
        EXPECT_EQ(component.lngHighTravel(3), 15);

        pick(box("CboHighTravel", 3), "15");
        click(QStringLiteral("CmdApply"), 3);
        expectMessages({});
        EXPECT_EQ(stored(3, "LowTravel"), "12");
        EXPECT_EQ(stored(3, "HighTravel"), "15");
        click(QStringLiteral("CmdExit"), 3);
        // Closing lets the second language start from a fresh connection.
        component.PortClose();
    }
}

TEST_F(SettingsPanelTest, ABoxThatAPageChangeHidesIsLeftAndARefusalBringsItsPageBack)
{
    writeAxisParameters(folder.path(), kPort, 3, goniometerInDegrees(5000));
    connectAndOpen(3);
    QComboBox* negative = box("CboLowTravel", 3);
    QTabBar* bar = tabs2()->tabBar();

    // No key leaves the box. The click on another tab is what takes the focus away.
    type(negative, "abc");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    expectMessages({prompt("Negative travel range cannot contain non-numeric characters,please modify.")});
    // The refusal keeps page 3 current, so the box stays visible with the focus.
    EXPECT_EQ(tabs2()->currentIndex(), 3);
    EXPECT_TRUE(negative->isVisible());
    EXPECT_TRUE(negative->hasFocus());
    // Done takes the focus from the box, which refuses again; nothing is stored.
    click(QStringLiteral("CmdFinish"), 3);
    expectMessages({prompt("Negative travel range cannot contain non-numeric characters,please modify.")});
    EXPECT_TRUE(tabs2()->isVisible());
    // The file and the record keep the stored 10.
    EXPECT_EQ(stored(3, "LowTravel"), "10");
    EXPECT_EQ(component.lngLowTravel(3), 10);

    // A number lets the page go, and Done applies the page that was left.
    type(negative, "12");
    // With a number, the page change goes through without a message.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    expectMessages({});
    EXPECT_EQ(tabs2()->currentIndex(), 1);
    click(QStringLiteral("CmdFinish"), 1);
    expectMessages({});
    // Done, pressed on page 1, applies page 3, which was left with an edit.
    EXPECT_EQ(stored(3, "LowTravel"), "12");
    EXPECT_EQ(component.lngLowTravel(3), 12);
}

// ---- A parameter file that cannot be written -------------------------------------------

TEST_F(SettingsPanelTest, AnUnwritableFileIsToldOnceAndTheRecordKeepsTheValues)
{
    connectAndOpen();
    // A folder where the file should be: no write can replace it.
    ASSERT_TRUE(QFile::remove(file()));
    // A directory in the file's place makes every write of the file fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("BrellParameter3.ini")));
    pick(box("CboTravel", 0), "300");
    click(QStringLiteral("CmdApply"), 0);
    expectMessages({notSaved()});
    // The record takes the new travel even though the file could not be written.
    EXPECT_EQ(component.dblTravel(0), 300.0);

    // Done applying several pages says it once, in the language in force.
    component.setIntLanguage(0);
    pick(box("CboTravel", 0), "400");
    tabs2()->setCurrentIndex(1);
    // The Chinese entries are picked because the language is now Chinese.
    pickEach(1, {{"CboObjectType", "旋转台"},
                 {"CboRunUnit", "度"},
                 {"CboMotorAngle", "1.8"},
                 {"CboChuanDong", "180"},
                 {"CboXiFen", "8"}});
    // The directory is removed and made again, so it still stands in the file's place when Done
    // runs.
    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("BrellParameter3.ini")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("BrellParameter3.ini")));
    click(QStringLiteral("CmdFinish"), 1);
    // Takes the shown messages and empties presenter.shown in one step.
    const QList<Message> shown = std::exchange(presenter.shown, {});
    ASSERT_FALSE(shown.isEmpty());
    // The one save failure, in Chinese, with no title.
    EXPECT_EQ(shown[0], (Message{QStringLiteral("参数无法保存到参数文件！"), QString(), MessageIcon::Information,
                                MessageButtons::Ok}));
    // The reconnection then finds no file it can read.
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(reconnected());
    // Removes the directory, so the folder no longer holds it in the file's place.
    QDir(folder.path()).rmdir(QStringLiteral("BrellParameter3.ini"));
}

// ---- The component goes while Exit reconnects -------------------------------------------

TEST_F(SettingsPanelTest, DeletingTheComponentWhileExitReconnectsEndsQuietly)
{
    // A component of its own, deleted by the test itself and not by the fixture.
    auto* doomed = new BrellRun;
    doomed->setFileFolder(folder.path());
    doomed->setMessagePresenter(&presenter);
    showActive(*doomed);
    auto owned = std::make_unique<ScriptedChannel>();
    ScriptedChannel* doomedChannel = owned.get();
    // Replies to the connection's commands, so PortOpen succeeds.
    doomedChannel->echoAnd("?R", "OK\n");
    doomedChannel->echoAnd("?V", "V100\n");
    doomedChannel->echoAnd("?H", "H000000\n");
    doomedChannel->echoAnd("?X", "P+0\n");
    // The channel's ownership moves to the component. doomedChannel is used only before the
    // component is deleted.
    installSerialChannel(*doomed, std::move(owned));
    writeAxisParameters(folder.path(), kPort, 0, translationStageInMillimetres());
    doomed->PortOpen(kPort);
    ASSERT_TRUE(doomed->blnConnectStatus());

    PanelDriver driver(*doomed);
    driver.click(QStringLiteral("CmdPara"), 0);
    driver.pick(driver.box("CboTravel", 0), "250");
    driver.click(QStringLiteral("CmdApply"), 0);
    // The reconnection's handshake is never answered.
    doomedChannel->answer("?R", {});
    // The long handshake timeout means only the deletion can end the wait quickly.
    doomed->setLinkTimeouts({.connectHandshake = 1000.0});
    // The deletion fires 50 ms into Exit's reconnection wait.
    QTimer::singleShot(50, [doomed] { delete doomed; });
    const auto start = std::chrono::steady_clock::now();
    driver.click(QStringLiteral("CmdExit"), 0);
    // The click must return well before the handshake timeout. The wait must end once the
    // component is gone.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
}

} // namespace
} // namespace tarnix::testing
