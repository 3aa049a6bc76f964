// The manual pages through their real buttons and boxes: the checks of every
// action in order, the travel limits, the histories in the boxes and the
// parameter file, return to zero with its questions, Set Zero and Cancel
// Zero, and jogs that end however the button is let go. Exact bytes come from
// a scripted controller; jogs run against the controller simulator.

#include "componentfixture.h"

#include "brellrun/componenttesting.h"
#include "logic/controller/stagecontroller.h"
#include "logic/link/serialportmap.h"
#include "profilefile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <functional>

namespace tarnix::testing {
namespace {

constexpr int kPort = 3;

Message limitMessage(const char* text)
{
    return Message{QString::fromUtf8(text), QStringLiteral("Warning"), MessageIcon::None, MessageButtons::Ok};
}

Message message(const char* text, std::optional<QString> title, MessageIcon icon = MessageIcon::Information,
                MessageButtons buttons = MessageButtons::Ok)
{
    return Message{QString::fromUtf8(text), std::move(title), icon, buttons};
}

Message notConnected()
{
    return informationMessage(QStringLiteral("Please connect to serial port first."));
}

Message deviceBusy()
{
    return informationMessage(QStringLiteral("The device is busy, Please terminate after use."));
}

Message notSaved()
{
    return informationMessage(QStringLiteral("The parameters could not be saved to the parameter file."));
}

AxisKeys rotaryStageInDegrees()
{
    return {{"Type", "2"}, {"RunUnit", "1"}, {"MotorAngle", "0"}, {"Pitch", "0"},
            {"ChuanDongVal", "180"}, {"XiFen", "0"}, {"Travel", "0"}};
}

QStringList entries(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemText(i));
    return out;
}

double secondsTaken(const std::function<void()>& call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Widgets of the pages by name and axis.
class PageAccess {
protected:
    explicit PageAccess(BrellRun& component) : m_component(component) {}

    template <typename Widget = QPushButton>
    Widget* at(const char* name, int axis) const
    {
        const QString objectName = QLatin1String(name) + u'_' + QString::number(axis);
        auto* found = m_component.findChild<Widget*>(objectName);
        EXPECT_NE(found, nullptr) << objectName.toStdString();
        return found;
    }
    QComboBox* box(const char* name, int axis) const { return at<QComboBox>(name, axis); }
    // Enabled on its page (the page of an axis without a stage is disabled as a whole).
    bool usable(const char* name, int axis) const
    {
        return at<QWidget>(name, axis)->isEnabledTo(at<QWidget>("ManualPage", axis));
    }
    QTabWidget* tabs(const char* name) const { return m_component.findChild<QTabWidget*>(QLatin1String(name)); }
    // Shows the component as the active window, as a user sees it.
    bool shownActive() const
    {
        m_component.show();
        m_component.activateWindow();
        return QTest::qWaitForWindowActive(&m_component);
    }
    // Clicks the button on its page, brought to the front first.
    void click(const char* name, int axis) const
    {
        tabs("SSTab1")->setCurrentIndex(axis);
        QTest::mouseClick(at(name, axis), Qt::LeftButton);
    }

private:
    BrellRun& m_component;
};

// X translation stage in mm, Y lab jack in steps, Z rotary stage in degrees,
// R goniometer in degrees with reference zero 1000, T1 goniometer in degrees
// without one; every position query answers step 0 unless a test says
// otherwise, and every move and homing is answered "OK" at once.
class ManualPanelTest : public ComponentTest, protected PageAccess {
protected:
    ManualPanelTest() : PageAccess(component) {}

    void SetUp() override
    {
        ASSERT_TRUE(shownActive());
        channel = installScriptedController();
        channel->onUnscripted = [this](const QByteArray& command) {
            commandHeard(command);
            // A stop is answered at once, and ends the motion's reply.
            channel->deliver(command + "\rOK\n", command == "S" ? 0 : motionMs);
        };
        component.setFileFolder(folder.path());
    }

    void connectAxes(bool configured = true)
    {
        if (configured) {
            writeAxisParameters(folder.path(), kPort, 0, translationStageInMillimetres());
            writeAxisParameters(folder.path(), kPort, 1, labJackInSteps());
            writeAxisParameters(folder.path(), kPort, 2, rotaryStageInDegrees());
            writeAxisParameters(folder.path(), kPort, 3, goniometerInDegrees(1000));
            writeAxisParameters(folder.path(), kPort, 4, goniometerInDegrees(0));
        }
        component.PortOpen(kPort);
        ASSERT_TRUE(component.blnConnectStatus());
        channel->written.clear();
    }

    QStringList commands() const
    {
        QStringList out;
        for (const QByteArray& command : channel->commands())
            out.append(QString::fromLatin1(command));
        channel->written.clear();
        return out;
    }

    QString file() const { return QDir(folder.path()).filePath(QStringLiteral("BrellParameter3.ini")); }
    QString stored(int axis, const QString& key) const
    {
        return ReadIniValue(QStringLiteral("Dimension%1").arg(axis + 1), key, file());
    }
    // Writes to the parameter file fail from now on: a folder stands in its place.
    void makeParameterFileUnwritable() const
    {
        ASSERT_TRUE(QFile::remove(file()));
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("BrellParameter3.ini")));
    }

    ScriptedChannel* channel = nullptr;
    // How long the scripted controller takes for a move or a homing.
    int motionMs = 0;
    std::function<void(const QByteArray&)> commandHeard = [](const QByteArray&) {};
};

// ---- Increment and target buttons ----------------------------------------

struct BoxCase {
    const char* name;
    const char* button;
    int axis;
    const char* text;
    QStringList commands;
    QList<Message> messages;
    bool focusOnBox = false;
};

TEST_F(ManualPanelTest, IncrementAndTargetChecksInOrderThenTheMove)
{
    connectAxes();
    const Message notNumber = informationMessage(QStringLiteral("Please input a number."));
    const BoxCase cases[] = {
        {"increment not a number", "CmdRelativeAdd", 0, "abc", {}, {notNumber}, true},
        {"empty increment", "CmdRelativeSub", 0, "", {}, {notNumber}, true},
        {"decimal steps, down", "CmdRelativeSub", 1, "1.5", {}, {informationMessage("Please input an integer!")}, true},
        {"decimal steps, up", "CmdRelativeAdd", 1, "1.5", {}, {informationMessage("Please input an integer.")}, true},
        {"1.5 mm up", "CmdRelativeAdd", 0, "1.5", {"?R", "X+600", "?X"}, {}},
        {"below zero", "CmdRelativeSub", 0, "2.5", {"?R"},
         {limitMessage("The target is smaller than zero position. The operation is cancelled..")}},
        {"lab jack in steps held to its travel", "CmdRelativeSub", 1, "10", {"?R"},
         {limitMessage("The target is smaller than zero position. The operation is cancelled..")}},
        {"lab jack in steps up", "CmdRelativeAdd", 1, "10", {"?R", "Y+10", "?Y"}, {}},
        {"beyond the travel", "CmdRelativeAdd", 0, "100.5", {"?R"},
         {limitMessage("The target is larger than travel range. The operation is cancelled.")}},
        {"rotary has no limits", "CmdRelativeSub", 2, "90", {"?R", "Z-72000", "?Z"}, {}},
        {"target not a number", "CmdAbsoluteRun", 0, "x1", {}, {notNumber}, true},
        {"decimal target in steps", "CmdAbsoluteRun", 1, "2.5", {},
         {informationMessage("The step is only an integer.")}, true},
        {"negative target", "CmdAbsoluteRun", 0, " -1", {"?R"},
         {informationMessage("Please input a positive number.")}, true},
        {"target beyond the travel", "CmdAbsoluteRun", 0, "150", {"?R"},
         {limitMessage("The target is larger than travel range. The operation is cancelled.")}},
        {"target 50 mm", "CmdAbsoluteRun", 0, "50", {"?R", "X+20000", "?X"}, {}},
        {"target in steps", "CmdAbsoluteRun", 1, "1200", {"?R", "Y+1200", "?Y"}, {}},
        // The goniometer stands at -1.25 degrees from its reference zero.
        {"goniometer negative target", "CmdAbsoluteRun", 3, "-10", {"?R", "r-7000", "?r"}, {}},
        {"below the negative travel", "CmdAbsoluteRun", 3, "-10.5", {"?R"},
         {limitMessage("The target is smaller than the Negative Travel Range. The operation is cancelled.")}},
        {"beyond the positive travel", "CmdAbsoluteRun", 3, "15.5", {"?R"},
         {limitMessage("The target is larger than the positive travel range. The operation is cancelled.")}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool target = QByteArray(c.button) == "CmdAbsoluteRun";
        QComboBox* valueBox = box(target ? "CboAbsolutePos" : "CboRelativePos", c.axis);
        valueBox->setEditText(QString::fromUtf8(c.text));
        click(c.button, c.axis);
        EXPECT_EQ(commands(), c.commands);
        expectMessages(c.messages);
        EXPECT_EQ(valueBox->hasFocus(), c.focusOnBox);
        EXPECT_FALSE(component.blnBusyStatus());
    }
}

TEST_F(ManualPanelTest, EveryActionChecksConnectionBusyAndParametersFirst)
{
    // Every button, and a press of either jog button with any mouse button.
    auto pressEverything = [this] {
        for (const char* name : {"CmdRelativeAdd", "CmdRelativeSub", "CmdAbsoluteRun", "CmdToZero", "CmdZeroPort",
                                 "CmdUnZeroPos"})
            click(name, 0);
        QTest::mousePress(at("CmdMoveUp", 0), Qt::LeftButton);
        QTest::mousePress(at("CmdMoveDown", 0), Qt::RightButton);
    };
    auto releaseJogButtons = [this] {
        QTest::mouseRelease(at("CmdMoveUp", 0), Qt::LeftButton);
        QTest::mouseRelease(at("CmdMoveDown", 0), Qt::RightButton);
    };
    pressEverything();
    releaseJogButtons();
    expectMessages(QList<Message>(8, notConnected()));

    // Busy: every other press meets the busy message while a move runs.
    connectAxes();
    box("CboRelativePos", 0)->setEditText(QStringLiteral("1"));
    motionMs = 400;
    bool stillBusy = false;
    QTimer::singleShot(100, &component, [&] {
        pressEverything();
        stillBusy = component.blnBusyStatus();
    });
    click("CmdRelativeAdd", 0);
    releaseJogButtons(); // after the move: nothing left to stop
    EXPECT_TRUE(stillBusy);
    EXPECT_EQ(commands(), QStringList({"?R", "X+400", "?X"}));
    expectMessages(QList<Message>(8, deviceBusy()));
}

TEST_F(ManualPanelTest, AnUnconfiguredPortPromptsForSettingsAfterTheHandshakeOfAJog)
{
    // Its pages cannot be chosen; the controller refuses all the same.
    connectAxes(false);
    expectMessages({setUpParametersMessage()});
    StageController& controller = controllerOf(component);
    controller.moveByIncrement(0, JogDirection::Up, QStringLiteral("1"));
    controller.moveToTarget(0, QStringLiteral("1"));
    controller.returnToZero(0, TranslationStage);
    controller.setZeroHere(0);
    controller.cancelZero(0);
    EXPECT_TRUE(commands().isEmpty());
    // A jog asks the controller first, then prompts.
    controller.jogPressed(0, JogDirection::Up, true);
    EXPECT_EQ(commands(), QStringList({"?R"}));
    expectMessages(QList<Message>(6, setUpParametersMessage()));
}

// ---- Histories -------------------------------------------------------------

TEST_F(ManualPanelTest, EachMoveRecordsItsTextAtTheHeadOfTheHistory)
{
    connectAxes();
    QComboBox* increments = box("CboRelativePos", 0);
    for (const char* text : {"2.5", "1", "2.5"}) {
        increments->setEditText(QString::fromLatin1(text));
        click("CmdRelativeAdd", 0);
    }
    const QStringList expected{"2.5", "1", "", "", ""};
    EXPECT_EQ(entries(increments), expected);
    EXPECT_EQ(increments->currentText(), QStringLiteral("2.5"));
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(stored(0, QStringLiteral("RelativePos%1").arg(k + 1)), expected[k]);

    // A refused move records nothing; a target move records in its own list.
    increments->setEditText(QStringLiteral("500"));
    click("CmdRelativeAdd", 0);
    expectMessages({limitMessage("The target is larger than travel range. The operation is cancelled.")});
    box("CboAbsolutePos", 0)->setEditText(QStringLiteral("10.0"));
    click("CmdAbsoluteRun", 0);
    EXPECT_EQ(entries(increments), expected);
    EXPECT_EQ(entries(box("CboAbsolutePos", 0)), QStringList({"10.0", "", "", "", ""}));
    EXPECT_EQ(stored(0, QStringLiteral("AbsolutePos1")), QStringLiteral("10.0"));

    // A parameter file that cannot be written keeps the history in memory and says so.
    makeParameterFileUnwritable();
    increments->setEditText(QStringLiteral("3"));
    click("CmdRelativeAdd", 0);
    expectMessages({notSaved()});
    EXPECT_EQ(entries(increments).first(), QStringLiteral("3"));
}

// ---- Text changes of the two boxes -----------------------------------------

TEST_F(ManualPanelTest, TypedSignsAreRefusedExceptInTheTargetOfAGoniometer)
{
    connectAxes();
    struct Case {
        const char* box;
        int axis;
        std::int16_t language;
        QString shown;
        QList<Message> messages;
    };
    const Case cases[] = {
        {"CboRelativePos", 0, 1, "0", {message("Please input an internal", std::nullopt, MessageIcon::Warning)}},
        {"CboRelativePos", 0, 2, "0", {message("请输入正值", QStringLiteral("错误"), MessageIcon::Warning)}},
        {"CboRelativePos", 3, 1, "0", {message("Please input an internal", std::nullopt, MessageIcon::Warning)}},
        {"CboAbsolutePos", 0, 1, "0", {message("Please input an integer", std::nullopt, MessageIcon::Warning)}},
        {"CboAbsolutePos", 1, 2, "0", {message("请输入正值", std::nullopt, MessageIcon::Warning)}},
        {"CboAbsolutePos", 3, 1, "-", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + std::to_string(c.axis) + " " + std::to_string(c.language));
        component.setIntLanguage(c.language);
        tabs("SSTab1")->setCurrentIndex(c.axis);
        QComboBox* typedInto = box(c.box, c.axis);
        typedInto->setEditText(QString());
        typedInto->setFocus();
        QTest::keyClicks(typedInto->lineEdit(), QStringLiteral("-"));
        EXPECT_EQ(typedInto->currentText(), c.shown);
        expectMessages(c.messages);
    }
    // Typing after a number is no sign.
    component.setIntLanguage(1);
    tabs("SSTab1")->setCurrentIndex(0);
    QComboBox* increments = box("CboRelativePos", 0);
    increments->setEditText(QString());
    QTest::keyClicks(increments->lineEdit(), QStringLiteral("5-"));
    EXPECT_EQ(increments->currentText(), QStringLiteral("5-"));
}

// ---- Return to zero, Set Zero, Cancel Zero ---------------------------------

TEST_F(ManualPanelTest, ReturnToZeroAsksThenHomesWithTheMotionAreasDisabled)
{
    connectAxes();
    const Message returnQuestion =
        message("Please confirm whether you want the stage to return current position after it returned to zero "
                "position.",
                QStringLiteral("Information"), MessageIcon::None, MessageButtons::YesNoCancel);
    const Message rotaryQuestion = message("Please confirm whether the rotary stage has built\u2010in zero position.",
                                           QStringLiteral("Information"), MessageIcon::Information,
                                           MessageButtons::YesNo);
    const Message rotaryCancelled =
        message("Return to zero is useless for rotary stage without built\u2010in zero position. The operation is "
                "cancelled.",
                QStringLiteral("Information"));
    struct Case {
        const char* name;
        int axis;
        QList<MessageAnswer> answers;
        QStringList commands;
        QList<Message> messages;
    };
    const Case cases[] = {
        {"back to where it was", 0, {MessageAnswer::Yes}, {"?R", "HX1", "?H", "?X"}, {returnQuestion}},
        {"stay at zero", 0, {MessageAnswer::No}, {"?R", "HX0", "?H", "?X"}, {returnQuestion}},
        {"cancelled", 0, {MessageAnswer::Cancel}, {"?R"}, {returnQuestion}},
        {"rotary without zero", 2, {MessageAnswer::No}, {"?R"}, {rotaryQuestion, rotaryCancelled}},
        {"rotary with zero", 2, {MessageAnswer::Yes, MessageAnswer::No}, {"?R", "HZ0", "?H", "?Z"},
         {rotaryQuestion, returnQuestion}},
        {"goniometer to its reference zero", 3, {MessageAnswer::No}, {"?R", "Hr0", "?H", "r+1000", "?r"},
         {returnQuestion}},
    };
    motionMs = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.answers = c.answers;
        QList<bool> enabledDuringHoming;
        commandHeard = [&](const QByteArray& command) {
            if (command.startsWith('H'))
                for (int axis = 0; axis < 6; ++axis)
                    enabledDuringHoming << usable("Picture1", axis) << usable("Frame2", axis);
        };
        click("CmdToZero", c.axis);
        EXPECT_EQ(commands(), c.commands);
        expectMessages(c.messages);
        if (c.commands.size() > 1) {
            EXPECT_EQ(enabledDuringHoming, QList<bool>(12, false));
        }
        for (int axis = 0; axis < 6; ++axis) {
            EXPECT_TRUE(usable("Picture1", axis));
            EXPECT_TRUE(usable("Frame2", axis));
        }
        EXPECT_FALSE(component.blnBusyStatus());
    }
    commandHeard = [](const QByteArray&) {};

    // The Stop button stays usable while the homing runs.
    motionMs = 5000;
    presenter.answers = {MessageAnswer::No};
    QTimer::singleShot(100, &component, [this] { click("CmdStopRun", 0); });
    EXPECT_LT(secondsTaken([this] { click("CmdToZero", 0); }), 4.0);
    EXPECT_EQ(commands(), QStringList({"?R", "HX0", "S", "?H", "?X"}));
    expectMessages({returnQuestion});

    // A controller that does not answer the handshake is asked nothing.
    channel->answer("?R", {});
    click("CmdToZero", 0);
    EXPECT_EQ(commands(), QStringList({"?R"}));
    EXPECT_TRUE(usable("Picture1", 0));
}

TEST_F(ManualPanelTest, SetZeroAndCancelZeroStoreTheZeroAndOpenTheTravelRows)
{
    channel->echoAnd("?t", "P+0005000\n");
    connectAxes();
    const Message question = message("Do you want to set current position as zero position?",
                                     QStringLiteral("Question"), MessageIcon::None, MessageButtons::YesNo);
    const Message setRanges = message("Please set the positive travel range and negative travel range of "
                                      "goniometer stage.",
                                      QStringLiteral("Information"), MessageIcon::None);
    QTabWidget* settings = tabs("SSTab2");

    // Only a goniometer stage has a reference zero.
    click("CmdZeroPort", 0);
    click("CmdUnZeroPos", 1);
    expectMessages(QList<Message>(2, message("This function is only available for goniometer stage.",
                                             std::nullopt, MessageIcon::None)));
    presenter.answers = {MessageAnswer::No};
    click("CmdZeroPort", 4);
    expectMessages({question});
    EXPECT_EQ(component.lngZeroPos(4), 0);
    // Cancel Zero without a reference zero does nothing at all.
    click("CmdUnZeroPos", 4);
    EXPECT_TRUE(settings->isHidden());

    presenter.answers = {MessageAnswer::Yes};
    click("CmdZeroPort", 4);
    expectMessages({question, setRanges});
    EXPECT_EQ(component.lngZeroPos(4), 5000);
    EXPECT_EQ(stored(4, QStringLiteral("Zero")), QStringLiteral("5000"));
    EXPECT_TRUE(settings->isVisible());
    EXPECT_TRUE(tabs("SSTab1")->isHidden());
    EXPECT_EQ(settings->currentIndex(), 4);
    EXPECT_TRUE(at<QLabel>("LabTrave", 4)->isHidden());
    EXPECT_TRUE(at<QLabel>("LabLowTrave", 4)->isVisible());
    EXPECT_EQ(entries(box("CboHighTravel", 4)), QStringList({"10", "15"}));
    EXPECT_TRUE(commands().isEmpty()); // the controller is not asked

    // Back on the manual pages, in Chinese, Cancel Zero removes it again.
    settings->hide();
    tabs("SSTab1")->show();
    component.setIntLanguage(2);
    presenter.answers = {MessageAnswer::Yes};
    click("CmdUnZeroPos", 4);
    expectMessages({message("确定将当前零位删除？", QStringLiteral("询问"), MessageIcon::None, MessageButtons::YesNo),
                    message("请重新设置角位移台的总行程。", QStringLiteral("提示"), MessageIcon::None)});
    EXPECT_EQ(component.lngZeroPos(4), 0);
    EXPECT_EQ(stored(4, QStringLiteral("Zero")), QStringLiteral("0"));
    EXPECT_EQ(at<QLabel>("LabTrave", 4)->text(), QStringLiteral("行程（度）"));
    EXPECT_TRUE(at<QLabel>("LabTrave", 4)->isVisible());
    EXPECT_TRUE(at<QLabel>("LabLowTrave", 4)->isHidden());
    EXPECT_EQ(entries(box("CboTravel", 4)), QStringList({"25", "35"}));

    // A file that cannot be written: the zero is set in memory, and the user is told.
    settings->hide();
    tabs("SSTab1")->show();
    component.setIntLanguage(1);
    makeParameterFileUnwritable();
    presenter.answers = {MessageAnswer::Yes};
    click("CmdZeroPort", 4);
    expectMessages({question, notSaved(), setRanges});
    EXPECT_EQ(component.lngZeroPos(4), 5000);
}

// ---- Jogs ------------------------------------------------------------------

TEST_F(ManualPanelTest, AJogLetGoWhileTheControllerIsAskedMakesNoMove)
{
    connectAxes();
    channel->answer("?R", {{"?R\rOK\n", 300}});
    QPushButton* up = at("CmdMoveUp", 0);
    QTimer::singleShot(100, &component, [up] { QTest::mouseRelease(up, Qt::LeftButton); });
    QTest::mousePress(up, Qt::LeftButton);
    EXPECT_EQ(commands(), QStringList({"?R"}));
    EXPECT_FALSE(up->isDown());
}

TEST_F(ManualPanelTest, OnlyTheLeftMouseButtonJogsAndTheKeyboardNever)
{
    connectAxes();
    QPushButton* up = at("CmdMoveUp", 0);
    QTest::mousePress(up, Qt::RightButton);
    QTest::mouseRelease(up, Qt::RightButton);
    QTest::mousePress(up, Qt::MiddleButton);
    QTest::mouseRelease(up, Qt::MiddleButton);
    // Holding the space bar: one press, auto-repeated presses, one release.
    up->setFocus();
    auto key = [up](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
        QApplication::sendEvent(up, &event);
    };
    key(QEvent::KeyPress, false);
    for (int i = 0; i < 5; ++i) {
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
    }
    key(QEvent::KeyRelease, false);
    QTest::keyClick(up, Qt::Key_Return);
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(ManualPanelTest, DeletingTheComponentDuringAJogEndsItQuietly)
{
    auto* doomed = new BrellRun;
    doomed->setFileFolder(folder.path());
    doomed->setMessagePresenter(&presenter);
    auto owned = std::make_unique<ScriptedChannel>();
    owned->answerAsIdleController();
    installSerialChannel(*doomed, std::move(owned));
    writeAxisParameters(folder.path(), kPort, 0, translationStageInMillimetres());
    doomed->PortOpen(kPort);
    ASSERT_TRUE(doomed->blnConnectStatus());
    doomed->setLinkTimeouts({.motionReply = 1000.0});
    doomed->show();
    auto* up = doomed->findChild<QPushButton*>(QStringLiteral("CmdMoveUp_0"));
    ASSERT_NE(up, nullptr);
    QTimer::singleShot(100, [doomed] { delete doomed; });
    EXPECT_LT(secondsTaken([up] { QTest::mousePress(up, Qt::LeftButton); }), 10.0); // the move is never answered
}

// Against the simulator: X translation stage in mm at step 30000 (75 mm),
// Z rotary stage.
class JogTest : public SimulatorTest, protected PageAccess {
protected:
    JogTest() : PageAccess(component) {}

    void SetUp() override
    {
        ASSERT_TRUE(shownActive());
        startSimulator({"--speed", "100", "--position", "X:30000"});
        connectWith({{0, translationStageInMillimetres()}, {2, rotaryStageInDegrees()}});
        newCommands();
    }

    // Holds the jog button down until `letGo` runs 300 ms later; true when
    // the jog ended within five seconds.
    bool jogUntil(QPushButton* button, const std::function<void()>& letGo)
    {
        QTimer::singleShot(300, &component, letGo);
        return secondsTaken([button] { QTest::mousePress(button, Qt::LeftButton); }) < 5.0;
    }
};

TEST_F(JogTest, AReleaseDuringTheMoveStopsTheAxisWhereItIs)
{
    QPushButton* up = at("CmdMoveUp", 0);
    // Other presses while the jog is held change nothing: no busy message
    // could swallow the release.
    QTimer::singleShot(100, &component, [up] { QTest::mousePress(up, Qt::RightButton); });
    EXPECT_TRUE(jogUntil(up, [up] { QTest::mouseRelease(up, Qt::LeftButton); }));
    QTest::mouseRelease(up, Qt::RightButton); // nothing left to stop
    // Up runs to the end of the travel: 25 mm from 75 mm.
    EXPECT_EQ(newCommands(), QStringList({"?R", "X+10000", "S", "?X"}));
    const std::int32_t stoppedAt = component.lngStep(0);
    EXPECT_GT(stoppedAt, 30000);
    EXPECT_LT(stoppedAt, 40000);
    EXPECT_EQ(text(QStringLiteral("TxtPosDisplay_0")), QString::number(stoppedAt * 0.0025, 'f', 3));
    EXPECT_FALSE(up->isDown());
    EXPECT_FALSE(component.blnBusyStatus());

    // As the platform delivers them, through the window: the release, far
    // from the button, still reaches it, and the axis is stopped once.
    QWindow* window = component.windowHandle();
    QTimer::singleShot(300, &component, [window] { QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(2, 2)); });
    const QPoint onButton = up->mapTo(&component, up->rect().center());
    EXPECT_LT(secondsTaken([&] { QTest::mousePress(window, Qt::LeftButton, {}, onButton); }), 5.0);
    EXPECT_EQ(newCommands(), QStringList({"?R", QStringLiteral("X+%1").arg(40000 - stoppedAt), "S", "?X"}));
    EXPECT_FALSE(up->isDown());

    // A rotary stage jogs open-ended; Down at once after.
    EXPECT_TRUE(jogUntil(at("CmdMoveDown", 2), [this] { QTest::mouseRelease(at("CmdMoveDown", 2), Qt::LeftButton); }));
    EXPECT_EQ(newCommands(), QStringList({"?R", "Z-100000", "S", "?Z"}));
    EXPECT_LT(component.lngStep(2), 0);
}

TEST_F(JogTest, AJogEndsHoweverItsButtonIsLetGo)
{
    // Another top-level widget of the application; not shown, since showing
    // it would take the focus from the component's window.
    QWidget elsewhere;
    struct Case {
        const char* name;
        std::function<void()> letGo;
        std::function<void()> restore;
    };
    QWidget* page = tabs("SSTab1")->widget(0);
    const Case cases[] = {
        {"released over another widget",
         [this] { QTest::mouseRelease(at<QLineEdit>("TxtPosDisplay", 0), Qt::LeftButton); },
         {}},
        {"released outside the window", [&elsewhere] { QTest::mouseRelease(&elsewhere, Qt::LeftButton); }, {}},
        {"window deactivated",
         [this] {
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(&component, &deactivate);
         },
         {}},
        {"application inactive", [] { emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive); }, {}},
        {"page hidden", [this] { component.hide(); }, [this] { component.show(); }},
        {"page disabled", [page] { page->setEnabled(false); }, [page] { page->setEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton* down = at("CmdMoveDown", 0);
        EXPECT_TRUE(jogUntil(down, c.letGo));
        const QStringList sent = newCommands();
        ASSERT_EQ(sent.size(), 4) << sent.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(sent[1].startsWith(QStringLiteral("X-")));
        EXPECT_EQ(sent[2], QStringLiteral("S"));
        EXPECT_FALSE(down->isDown());
        if (c.restore)
            c.restore();
        // The button's own release later finds nothing to stop.
        QTest::mouseRelease(down, Qt::LeftButton);
        EXPECT_TRUE(newCommands().isEmpty());
    }
}

} // namespace
} // namespace tarnix::testing
