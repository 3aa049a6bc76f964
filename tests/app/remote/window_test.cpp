// The remote control on the real window, component and auto-run, against
// the simulator. The clients run in threads of their own (as other
// processes would): the window's thread waits for the controller while they
// wait for answers.

#include "lineclient.h"
#include "remotecontrol.h"
#include "routedmessages.h"
#include "shellfixture.h"

#include "journal/shell/journalwindow.h"
#include "journalstation.h"
#include "shell/remotecontrolview.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>

namespace orvane::testing {
namespace {

using remote::testing::errorCode;
using remote::testing::errorMessage;
using remote::testing::errorReason;
using remote::testing::LineClient;
using namespace std::chrono_literals;

// The one serial port used throughout: the settings name it for the window, the simulator listens
// on it, and messages such as "serial port 2" in the reconnection tests come from it.
constexpr int kPort = 2;

QJsonObject resultOf(const QJsonObject& answer) { return answer.value(QLatin1String("result")).toObject(); }
// An absent notification (the wait ran out) gives an empty object, so the checks on its fields
// fail as ordinary expectations instead of dereferencing an empty optional.
QJsonObject paramsOf(const std::optional<QJsonObject>& line)
{
    return line ? line->value(QLatin1String("params")).toObject() : QJsonObject{};
}

class RemoteWindow : public ShellTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        // Points the runtime folder at the test's own temporary folder, so the control's socket is
        // made under it (runtime/orvane/control.sock) and never in the user's real runtime folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        writeInfo("Set Language", "Language", "1");
        // The window reads its port from these settings at start-up, so they must be written
        // before createWindow; the simulator is started on the same port so Form_Load finds it.
        writeInfo("Port", "Com", QString::number(kPort));
        startSimulator(kPort, QStringList{QStringLiteral("--time-scale"), QStringLiteral("20")} + simulatorFaults());
        FrmMain& w = createWindow(false, &messages);
        // The control is made before attach() because RemoteWindowReconnection::attach calls
        // control->setStation, which would dereference a null pointer if the order were swapped.
        control = new remote::RemoteControl(w, messages);
        attach(w);
        w.Form_Load();
        // Form_Load is what connects to the simulator; a failure here means every test below would
        // only see refusals.
        ASSERT_TRUE(w.BrellRun1()->blnConnectStatus());
        ASSERT_TRUE(control->switchOn().ok);
        // The path is read only after switchOn, once the server has started on it; runScript
        // connects its clients here.
        socketPath = control->server().socketPath();
    }

    // What the simulator does wrong, for the fixtures of failures.
    virtual QStringList simulatorFaults() const { return {}; }
    // Before the window's start-up: what else the fixture attaches to it.
    virtual void attach(FrmMain&) { }

    // Runs `script` in a thread of its own while the window's thread goes on.
    void runScript(const std::function<void(LineClient&)>& script, int timeoutMs = 60000)
    {
        // While the worker runs the script, the window's thread must keep turning its event loop:
        // the server, the component and the window's timers all live there. A plain join would
        // block that loop and the script's calls would never be answered.
        bool finished = false;
        std::thread worker([&] {
            LineClient client;
            // A client that cannot connect or whose greeting fails skips the script and records a
            // failure from the worker thread.
            if (client.connectTo(socketPath) && client.greet())
                script(client);
            else
                ADD_FAILURE() << "no connection";
            finished = true;
        });
        // qWaitFor processes events until the worker is done or timeoutMs passes, which is what
        // lets the server answer the calls made from the worker.
        const bool ended = QTest::qWaitFor([&] { return finished; }, timeoutMs);
        // Joined even after a timeout, so the worker never outlives `finished` and the captured
        // script.
        worker.join();
        EXPECT_TRUE(ended);
    }

    // A project file in the settings folder; its path.
    QString writeProject(const QString& name, const QByteArray& text) const
    {
        const QString path = settingsFolder.filePath(name);
        // The QFile closes and flushes on return when it is destroyed, so the project can be
        // opened by path right after.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // Looks the widget up by object name; a name that is not found yields null, which the tests
    // dereference directly.
    QWidget* widget(const char* name) const { return window->findChild<QWidget*>(QLatin1String(name)); }

    QTemporaryDir runtime;
    // Messages not routed to a script reach the fixture's presenter, whose `shown` list the tests
    // check to prove no message box appeared.
    remote::RoutedMessages messages{&presenter};
    remote::RemoteControl* control = nullptr;
    QString socketPath;
};

TEST_F(RemoteWindow, MovesAndRefusalsGoThroughTheComponentWithoutAMessageBox)
{
    runScript([](LineClient& c) {
        // An error code of 0 is how these tests read a call that was not refused; the note given
        // here is what the window's status shows as the holder's note.
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"), {{QStringLiteral("note"), QStringLiteral("t")}})), 0);
        ASSERT_EQ(errorCode(c.call(QStringLiteral("axis.move"), {{QStringLiteral("axis"), QStringLiteral("X")},
                                                                  {QStringLiteral("by"), 1}})),
                  0);
        // Waits up to 10 s for the move's completion notification, which arrives after the call's
        // own answer.
        const QJsonObject done = paramsOf(c.notification(QStringLiteral("op.done"), 10000));
        EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String("done"));
        // A move by 1 comes back as 400 steps; the fault test relies on the same ratio (200 steps
        // is position 0.5).
        EXPECT_EQ(done.value(QLatin1String("steps")).toInt(), 400);

        const QJsonObject beyond = c.call(QStringLiteral("axis.move"), {{QStringLiteral("axis"), QStringLiteral("X")},
                                                                        {QStringLiteral("to"), 150}});
        // Past the travel range the component refuses, and the refusal carries the component's own
        // wording instead of a message box.
        EXPECT_EQ(errorCode(beyond), 1023);
        EXPECT_EQ(errorMessage(beyond), QLatin1String("The target is larger than travel range. The operation is cancelled."));
        // With unit "step" a fractional amount is refused with the component's integer message.
        const QJsonObject fraction = c.call(QStringLiteral("axis.move"), {{QStringLiteral("axis"), QStringLiteral("X")},
                                                                          {QStringLiteral("by"), 1.5},
                                                                          {QStringLiteral("unit"), QStringLiteral("step")}});
        EXPECT_EQ(errorMessage(fraction), QLatin1String("Please input an integer."));
        // No Z axis is set up for this station, so the refusal's reason is checked rather than its
        // message.
        EXPECT_EQ(errorReason(c.call(QStringLiteral("axis.move"), {{QStringLiteral("axis"), QStringLiteral("Z")},
                                                                   {QStringLiteral("by"), 1}})),
                  QLatin1String("not-configured"));
        // 300 lies outside 0 to 255 and is refused; 120 below is inside and is echoed back in the
        // result.
        const QJsonObject speed = c.call(QStringLiteral("speed.set"), {{QStringLiteral("number"), 300}});
        EXPECT_EQ(errorMessage(speed), QLatin1String("The intNumber must be an integer from 0 to 255."));
        EXPECT_EQ(resultOf(c.call(QStringLiteral("speed.set"), {{QStringLiteral("number"), 120}})).value(QLatin1String("number")),
                  QJsonValue(120));
        const QJsonObject zero = c.call(QStringLiteral("zero.set"), {{QStringLiteral("axis"), QStringLiteral("X")}});
        // Setting zero is refused on this station type, again with the component's own text.
        EXPECT_EQ(errorMessage(zero), QLatin1String("Only Motorized Goniometers can set zero."));
    });
    // The accepted speed reached the component itself, not just the answer.
    EXPECT_EQ(window->BrellRun1()->intSpeed(), 120);
    // value(0) gives an empty entry when nothing was shown, so the streamed text only matters when
    // the list is not empty.
    EXPECT_TRUE(presenter.shown.isEmpty()) << presenter.shown.value(0).text.toStdString();
}

// The window acts from a timer: its thread is inside the move's wait then.
TEST_F(RemoteWindow, WhileAScriptHoldsControlOnlyStopIsLeftAndStopTakesControlBack)
{
    // Atomic because the worker thread sets it and the timer on the window's thread reads it; the
    // other captured values are written only on the window's thread and read after runScript has
    // joined.
    std::atomic<bool> moving = false;
    bool lockedWhileHeld = false;
    QString status;
    // The timer ticks on the window's thread while runScript is waiting there, playing a user who
    // looks at the window during the script's move.
    QTimer windowUser;
    windowUser.setInterval(20);
    QObject::connect(&windowUser, &QTimer::timeout, [&] {
        // Both conditions are needed: `moving` is set only after the move is accepted, and busy
        // status confirms the component is in motion, so the click cannot land before the move
        // starts.
        if (!moving || !window->BrellRun1()->blnBusyStatus())
            return;
        // Stopped before clicking so the checks and the click happen only once.
        windowUser.stop();
        lockedWhileHeld = !widget("Picture1_0")->isEnabled() && !widget("CmdToZero_0")->isEnabled()
                          && widget("CmdStopRun_0")->isEnabled() && !widget("CmdBeginAutoRun")->isEnabled()
                          && !action(QStringLiteral("MnuConnectCom_0"))->isEnabled()
                          && action(QStringLiteral("MnuTakeBackControl"))->isEnabled();
        status = control->view().statusText();
        // Clicking Stop both ends the move and takes control back from the script, which the
        // script then sees as two notifications.
        static_cast<QPushButton*>(widget("CmdStopRun_0"))->click();
    });
    windowUser.start();
    runScript([&](LineClient& c) {
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"), {{QStringLiteral("note"), QStringLiteral("scan")}})), 0);
        c.call(QStringLiteral("speed.set"), {{QStringLiteral("number"), 0}});
        ASSERT_EQ(errorCode(c.call(QStringLiteral("axis.move"), {{QStringLiteral("axis"), QStringLiteral("X")},
                                                                  {QStringLiteral("to"), 90}})),
                  0);
        // Set only after the move call was answered, so the timer cannot act on an earlier, idle
        // state.
        moving = true;
        // The control change is expected before the move's completion, with the window's stop as
        // the reason.
        const QJsonObject change = paramsOf(c.notification(QStringLiteral("event.control"), 20000));
        EXPECT_EQ(change.value(QLatin1String("reason")).toString(), QLatin1String("window-stop"));
        const QJsonObject done = paramsOf(c.notification(QStringLiteral("op.done"), 20000));
        EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String("stopped"));
        EXPECT_EQ(done.value(QLatin1String("reason")).toString(), QLatin1String("window"));
        // The stop cut the move short of its 90 target.
        EXPECT_LT(done.value(QLatin1String("position")).toDouble(), 90.0);
        // The script no longer holds control, so its next move gets 1010, the owner-only refusal
        // (see the connect call in the gave-up test).
        EXPECT_EQ(errorCode(c.call(QStringLiteral("axis.move"), {{QStringLiteral("axis"), QStringLiteral("X")},
                                                                  {QStringLiteral("by"), 1}})),
                  1010);
    });
    EXPECT_TRUE(lockedWhileHeld);
    // The status captured during the move names the script's process id and the note "scan" it
    // gave when taking control.
    EXPECT_TRUE(status.contains(QStringLiteral("Controlled by a script (process %1: scan)")
                                    .arg(QCoreApplication::applicationPid())))
        << status.toStdString();
    // Control is back: the window's controls are usable again.
    EXPECT_TRUE(widget("Picture1_0")->isEnabled());
    EXPECT_TRUE(widget("CmdBeginAutoRun")->isEnabled());
    EXPECT_TRUE(action(QStringLiteral("MnuConnectCom_0"))->isEnabled());
    EXPECT_FALSE(control->view().statusText().contains(QLatin1String("Controlled")));
}

// A run's own messages answer the script; a message the user causes while
// the run waits still reaches the user.
TEST_F(RemoteWindow, AProjectRunsWithItsMessagesGoingToTheScriptAndTheUsersToTheUser)
{
    const QString project = writeProject(QStringLiteral("delay.arp"),
                                         "100000\t1\r\n0\t0\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\t0\r\n1\r\n0\t1\t100\t0.5\t2\r\n");
    std::atomic<bool> running = false;
    QTimer windowUser;
    windowUser.setInterval(20);
    QObject::connect(&windowUser, &QTimer::timeout, [&] {
        // Fires only once the script's run has actually started the auto-run, so the close attempt
        // falls inside the run.
        if (running && window->autoRun().flags().blnAutoRunning) {
            windowUser.stop();
            window->close(); // refused while a project runs, with a message
        }
    });
    windowUser.start();
    runScript([&](LineClient& c) {
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"))), 0);
        // project.run with no project open is refused with code 1040 and the component's own
        // message.
        const QJsonObject empty = c.call(QStringLiteral("project.run"));
        EXPECT_EQ(errorCode(empty), 1040);
        EXPECT_EQ(errorMessage(empty), QLatin1String("The data of Procedure must not be a null."));
        ASSERT_EQ(errorCode(c.call(QStringLiteral("project.open"), {{QStringLiteral("path"), project}})), 0);
        ASSERT_EQ(errorCode(c.call(QStringLiteral("project.run"))), 0);
        running = true;
        // The run's own messages come back in the project event instead of going to the presenter.
        const QJsonObject end = paramsOf(c.notification(QStringLiteral("event.project"), 30000));
        EXPECT_EQ(end.value(QLatin1String("outcome")).toString(), QLatin1String("completed"));
        // Only the completion message is listed: the close refusal caused by the user is not among
        // them.
        EXPECT_EQ(end.value(QLatin1String("messages")).toArray(), QJsonArray{QStringLiteral("The project is completed.")});
    });
    // Exactly one message box: the one the user caused by closing, as the test name says.
    ASSERT_EQ(presenter.shown.size(), 1);
    EXPECT_EQ(presenter.shown[0].text, QLatin1String("You can't exit software due to the project is running."));
    // After the run, axis 0 of the component stands at 2.0.
    EXPECT_DOUBLE_EQ(window->BrellRun1()->dblPos(0), 2.0);
}

QJsonObject moveX(const char* key, double amount)
{
    // Parameters for an X move; `key` is "to" for a target or "by" for a distance.
    return {{QStringLiteral("axis"), QStringLiteral("X")}, {QLatin1String(key), amount}};
}

// Clicks a button of the window once the component is busy with the
// script's move (the window's thread is inside the move's wait then).
class ClickWhileMoving {
public:
    // The window and `moving` are held by reference and must outlive this object, since the timer
    // reads them on every tick.
    ClickWhileMoving(FrmMain& window, const char* button, const std::atomic<bool>& moving)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this, &window, button, &moving] {
            // The same guard as in the test above: wait for the script's accepted move and a busy
            // component before clicking.
            if (!moving || !window.BrellRun1()->blnBusyStatus())
                return;
            m_timer.stop();
            // The button is found by object name when clicked; a name that does not exist would
            // give a null pointer here.
            window.findChild<QPushButton*>(QLatin1String(button))->click();
        });
        m_timer.start();
    }

private:
    // Owned by the object, so its ticks end when the object is destroyed at the end of the test.
    QTimer m_timer;
};

// Every Stop of the window stops a script's motion on the controller, the
// auto-run panel's too, which by itself only stops a project.
TEST_F(RemoteWindow, TheAutoRunPanelsStopStopsAScriptsMove)
{
    std::atomic<bool> moving = false;
    // "CmdStop" is the auto-run panel's Stop, not the manual panel's CmdStopRun_0 used above.
    ClickWhileMoving user(*window, "CmdStop", moving);
    runScript([&](LineClient& c) {
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"))), 0);
        ASSERT_EQ(errorCode(c.call(QStringLiteral("speed.set"), {{QStringLiteral("number"), 0}})), 0);
        ASSERT_EQ(errorCode(c.call(QStringLiteral("axis.move"), moveX("to", 90))), 0);
        moving = true;
        const QJsonObject done = paramsOf(c.notification(QStringLiteral("op.done"), 60000));
        EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String("stopped"));
        EXPECT_EQ(done.value(QLatin1String("reason")).toString(), QLatin1String("window"));
        EXPECT_LT(done.value(QLatin1String("position")).toDouble(), 90.0);
    });
    // The component's own position agrees that X never reached 90.
    EXPECT_LT(window->BrellRun1()->dblPos(0), 90.0);
}

// op.cancel answers when the axis stands and its count is read back: a read
// right after shows it, and the next move is taken.
TEST_F(RemoteWindow, ACancelAnswersOnceTheAxisStandsAndIsReadBack)
{
    runScript([&](LineClient& c) {
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"))), 0);
        ASSERT_EQ(errorCode(c.call(QStringLiteral("speed.set"), {{QStringLiteral("number"), 0}})), 0);
        // The op id from the move's result names the operation to cancel.
        const int op = resultOf(c.call(QStringLiteral("axis.move"), moveX("to", 90))).value(QLatin1String("op")).toInt();
        // Waiting for the first progress report makes sure the cancel arrives while the axis is
        // moving.
        ASSERT_TRUE(c.notification(QStringLiteral("op.progress"), 10000));
        // The longer timeout matters because the cancel answers only once the axis stands and its
        // count has been read back.
        const QJsonObject cancel = c.call(QStringLiteral("op.cancel"), {{QStringLiteral("op"), op}}, 30000);
        EXPECT_EQ(resultOf(cancel).value(QLatin1String("stopped")), QJsonValue(true));
        const QJsonObject read = resultOf(c.call(QStringLiteral("axis.read"), {{QStringLiteral("axis"), QStringLiteral("X")}}));
        EXPECT_FALSE(read.value(QLatin1String("moving")).toBool());
        // A timeout of 0 means op.done must already have been received by the time the cancel
        // answered.
        const QJsonObject done = paramsOf(c.notification(QStringLiteral("op.done"), 0));
        EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String("stopped"));
        // The read right after the cancel shows the same step count that the completion reported.
        EXPECT_EQ(read.value(QLatin1String("steps")), done.value(QLatin1String("steps")));
        // A new move is accepted at once, so the cancelled operation left nothing holding the
        // axis.
        EXPECT_EQ(errorCode(c.call(QStringLiteral("axis.move"), moveX("by", -0.1))), 0);
        EXPECT_TRUE(c.notification(QStringLiteral("op.done"), 30000));
    });
}

// While a project runs, moving, paused or waiting in a delay (when the
// manual panel is disabled), no script's motion request is taken.
TEST_F(RemoteWindow, NoScriptMovesWhileAProjectRunsPausedOrInADelay)
{
    const QString project = settingsFolder.filePath(QStringLiteral("long-delay.arp"));
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("100000\t1\r\n0\t0\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\t0\r\n1\r\n0\t1\t100\t30\t1\r\n");
    file.close();
    runScript([&](LineClient& c) {
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"))), 0);
        ASSERT_EQ(errorCode(c.call(QStringLiteral("project.open"), {{QStringLiteral("path"), project}})), 0);
        ASSERT_EQ(errorCode(c.call(QStringLiteral("project.run"))), 0);
        // A Y move; the refusal below must come from the running project, not from the axis.
        const QJsonObject move{{QStringLiteral("axis"), QStringLiteral("Y")}, {QStringLiteral("by"), 1}};
        // The first pass checks the running project and then pauses it; the second checks the
        // paused one, so both refusals share one set of expectations.
        for (const char* when : {"running", "paused"}) {
            const QJsonObject refused = c.call(QStringLiteral("axis.move"), move);
            EXPECT_EQ(errorCode(refused), 1021) << when;
            EXPECT_EQ(errorReason(refused), QLatin1String("project-running")) << when;
            if (std::string_view(when) == "running") {
                ASSERT_EQ(errorCode(c.call(QStringLiteral("project.pause"))), 0);
            }
        }
        ASSERT_EQ(errorCode(c.call(QStringLiteral("project.stop"))), 0);
        // The project's end event is awaited before moving, since the run is over only once it
        // arrives.
        ASSERT_TRUE(c.notification(QStringLiteral("event.project"), 30000));
        EXPECT_EQ(errorCode(c.call(QStringLiteral("axis.move"), move)), 0);
        EXPECT_TRUE(c.notification(QStringLiteral("op.done"), 30000));
    });
}

// The panel says only "Failed to open file."; the refusal says why.
TEST_F(RemoteWindow, AProjectThatCannotBeOpenedIsRefusedWithTheReason)
{
    // Two steps announced, one given.
    const QString bad = writeProject(QStringLiteral("bad.arp"),
                                     "100000\t1\r\n0\t0\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\t0\r\n2\r\n0\t1\t100\t0.5\t2\r\n");
    struct Case {
        QString path;
        const char* why;
        int line;
        const char* words;
    };
    const Case cases[] = {
        {settingsFolder.filePath(QStringLiteral("none.arp")), "missing", 0, "The file does not exist."},
        {bad, "not-a-project", 6, "It is not a project file: line 6 is wrong or missing."},
    };
    runScript([&](LineClient& c) {
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"))), 0);
        for (const Case& k : cases) {
            const QJsonObject refused = c.call(QStringLiteral("project.open"), {{QStringLiteral("path"), k.path}});
            EXPECT_EQ(errorCode(refused), 1040);
            // The reason travels in error.data, beside the code and message that errorCode and
            // errorMessage read.
            const QJsonObject data = refused.value(QLatin1String("error")).toObject().value(QLatin1String("data")).toObject();
            EXPECT_EQ(data.value(QLatin1String("why")).toString(), QLatin1String(k.why));
            EXPECT_EQ(data.value(QLatin1String("line")).toInt(), k.line);
            // endsWith, because the message is expected to end with the reason rather than consist
            // of it alone.
            EXPECT_TRUE(errorMessage(refused).endsWith(QLatin1String(k.words))) << errorMessage(refused).toStdString();
        }
    });
    // Neither failed open may show a message box.
    EXPECT_TRUE(presenter.shown.isEmpty());
}

// A simulator whose X stops at a hardware limit of step 200 and which
// answers an error to every speed change.
class RemoteWindowFaults : public RemoteWindow {
protected:
    QStringList simulatorFaults() const override
    {
        return {QStringLiteral("--limit"), QStringLiteral("X:-1000:200"), QStringLiteral("--fault"),
                QStringLiteral("error:5"), QStringLiteral("--fault-on"), QStringLiteral("V")};
    }
};

TEST_F(RemoteWindowFaults, WhatTheControllerRefusesFailsAsTheComponentReportedIt)
{
    // The spy records the component's own motion reports, to compare them with what the script was
    // told.
    QSignalSpy reports(window->BrellRun1(), &tarnix::BrellRun::motionEnded);
    // The speed before the script, which the refused speed change must leave as it is.
    const int speed = window->BrellRun1()->intSpeed();
    runScript([&](LineClient& c) {
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"))), 0);
        ASSERT_EQ(errorCode(c.call(QStringLiteral("axis.move"), moveX("by", 1))), 0);
        const QJsonObject done = paramsOf(c.notification(QStringLiteral("op.done"), 30000));
        EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String("failed"));
        EXPECT_EQ(done.value(QLatin1String("reason")).toString(), QLatin1String("controller-error"));
        EXPECT_EQ(done.value(QLatin1String("message")).toString(), QLatin1String("the controller answered an error: ERR1"));
        // The hardware limit at step 200 ends the move early; at 400 steps per unit that is
        // position 0.5, checked next.
        EXPECT_EQ(done.value(QLatin1String("steps")).toInt(), 200);
        EXPECT_DOUBLE_EQ(done.value(QLatin1String("position")).toDouble(), 0.5);

        // Every speed change is answered with an error by this simulator, so the call is given 30
        // s and ends with 1026 "not-taken".
        const QJsonObject refused = c.call(QStringLiteral("speed.set"), {{QStringLiteral("number"), 120}}, 30000);
        EXPECT_EQ(errorCode(refused), 1026);
        EXPECT_EQ(errorReason(refused), QLatin1String("not-taken"));
        EXPECT_EQ(errorMessage(refused),
                  QStringLiteral("The controller did not take the speed number 120; it stays at %1.").arg(speed));
    });
    ASSERT_FALSE(reports.isEmpty());
    // The last report's first argument holds the component's MotionReport, which must match what
    // the script received.
    const auto report = reports.constLast().at(0).value<tarnix::MotionReport>();
    EXPECT_EQ(report.outcome, tarnix::MotionOutcome::Failed);
    EXPECT_EQ(report.stepsAfter, 200);
    // The speed number kept its old value in the component too.
    EXPECT_EQ(window->BrellRun1()->intSpeed(), speed);
    EXPECT_TRUE(presenter.shown.isEmpty()) << presenter.shown.value(0).text.toStdString();
}

class RemoteWindowHangup : public RemoteWindow {
protected:
    QStringList simulatorFaults() const override
    {
        return {QStringLiteral("--fault"), QStringLiteral("hangup-in-motion")};
    }
};

TEST_F(RemoteWindowHangup, ALostDeviceFailsTheMoveWithoutAPosition)
{
    runScript([&](LineClient& c) {
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"))), 0);
        ASSERT_EQ(errorCode(c.call(QStringLiteral("axis.move"), moveX("by", 1))), 0);
        const QJsonObject done = paramsOf(c.notification(QStringLiteral("op.done"), 30000));
        EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String("failed"));
        EXPECT_EQ(done.value(QLatin1String("reason")).toString(), QLatin1String("device-lost"));
        EXPECT_TRUE(done.value(QLatin1String("message")).toString().startsWith(QLatin1String("the device went away")));
        // After the hang-up no position could be read, so the flag is false and position and steps
        // are null instead of stale numbers.
        EXPECT_FALSE(done.value(QLatin1String("position_read")).toBool());
        EXPECT_TRUE(done.value(QLatin1String("position")).isNull());
        EXPECT_TRUE(done.value(QLatin1String("steps")).isNull());
    });
}

// The window's reconnection after a lost device, with the time it tries
// again given by the fixture: the simulator hangs up during the first move.
class RemoteWindowReconnection : public RemoteWindowHangup {
protected:
    void attach(FrmMain& w) override
    {
        // The journal window is given the settings folder and this fixture's timing; its
        // reconnection is what the station reports on.
        journal = new journal::JournalWindow(w, {settingsFolder.path(), nullptr, timing()});
        station.emplace(journal->reconnection());
        // With a station set, station.status and station.connect answer from the journal's
        // reconnection.
        control->setStation(&*station);
    }
    // The long second value keeps the reconnection going for the whole test; RemoteWindowGaveUp
    // shortens it so the attempts end.
    virtual journal::ReconnectPolicy::Timing timing() const { return {100ms, 60000ms}; }

    // Takes control and loses the device in a move, then waits until
    // event.state says `state`.
    static void loseTheDevice(LineClient& c, const QString& state)
    {
        // Subscribing to state is what makes the event.state notifications awaited below arrive.
        ASSERT_EQ(errorCode(c.call(QStringLiteral("subscribe"), {{QStringLiteral("topics"), QJsonArray{QStringLiteral("state")}},
                                                                  {QStringLiteral("rate"), 50}})),
                  0);
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"))), 0);
        ASSERT_EQ(errorCode(c.call(QStringLiteral("axis.move"), moveX("by", 1))), 0);
        const QJsonObject done = paramsOf(c.notification(QStringLiteral("op.done"), 30000));
        // ASSERT inside a static helper only returns from the helper, so the calling script goes
        // on after a failure here.
        ASSERT_EQ(done.value(QLatin1String("reason")).toString(), QLatin1String("device-lost"));
        bool said = false;
        // Other states may be announced before the one awaited, so events are read until one
        // matches; each wait is bounded at 30 s.
        while (!said) {
            const auto event = c.notification(QStringLiteral("event.state"), 30000);
            ASSERT_TRUE(event) << "no event.state with " << state.toStdString();
            said = paramsOf(event).value(QLatin1String("state")).toString() == state;
        }
        // Unsubscribed before the script ends: an event sent as the client
        // hangs up is a fault of the server's tick of its own.
        ASSERT_EQ(errorCode(c.call(QStringLiteral("unsubscribe"), {{QStringLiteral("topics"), QJsonArray{QStringLiteral("state")}}})),
                  0);
    }
    // The simulator back on the port, without the fault.
    void restartSimulator()
    {
        // The faulty simulator is stopped and a new one without faults takes the same port, so the
        // window's reconnection can find it.
        simulators.back()->stop();
        startSimulator(kPort, {QStringLiteral("--time-scale"), QStringLiteral("20")});
    }
    QString stateOf(LineClient& c) const
    {
        // Reads the station state from station.status; reading it by a call checks the answer and
        // not just the events.
        return resultOf(c.call(QStringLiteral("station.status"))).value(QLatin1String("state")).toString();
    }

    journal::JournalWindow* journal = nullptr; // a child of the window
    std::optional<remote::JournalStation> station;
};

TEST_F(RemoteWindowReconnection, WhileTheProgramReconnectsControlAndMotionAreRefusedAsReconnecting)
{
    // Refusals during the reconnection start with this sentence naming the lost port.
    const QString lost = QStringLiteral("The controller on serial port 2 went away.");
    runScript([&](LineClient& c) {
        loseTheDevice(c, QStringLiteral("reconnecting"));
        EXPECT_EQ(stateOf(c), QLatin1String("reconnecting"));
        const QJsonObject move = c.call(QStringLiteral("axis.move"), moveX("by", 1));
        EXPECT_EQ(errorCode(move), 1020);
        EXPECT_EQ(errorReason(move), QLatin1String("reconnecting"));
        EXPECT_TRUE(errorMessage(move).startsWith(lost)) << errorMessage(move).toStdString();
        const QJsonObject connect = c.call(QStringLiteral("station.connect"));
        EXPECT_EQ(errorCode(connect), 1020);
        EXPECT_EQ(errorReason(connect), QLatin1String("reconnecting"));
        // Releasing control still works while reconnecting, so that the refusal of a new take can
        // be checked.
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.release"))), 0);
        const QJsonObject take = c.call(QStringLiteral("control.take"));
        // Taking control is refused too, with its own code 1011 but the same reason as the move
        // and the connect.
        EXPECT_EQ(errorCode(take), 1011);
        EXPECT_EQ(errorReason(take), QLatin1String("reconnecting"));
        EXPECT_TRUE(errorMessage(take).startsWith(lost)) << errorMessage(take).toStdString();
    });
    // Back: the reconnection connects it, and control can be taken again.
    restartSimulator();
    // Waits with the window's event loop turning, so the reconnection's timer can fire and connect
    // to the restarted simulator.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->BrellRun1()->blnConnectStatus(); }, 30000));
    runScript([&](LineClient& c) {
        EXPECT_EQ(stateOf(c), QLatin1String("connected"));
        EXPECT_EQ(errorCode(c.call(QStringLiteral("control.take"))), 0);
    });
    EXPECT_TRUE(presenter.shown.isEmpty()) << presenter.shown.value(0).text.toStdString();
}

class RemoteWindowGaveUp : public RemoteWindowReconnection {
protected:
    // With this shorter timing the attempts end while the test waits, and the state settles on
    // "disconnected".
    journal::ReconnectPolicy::Timing timing() const override { return {50ms, 300ms}; }
};

TEST_F(RemoteWindowGaveUp, OnceTheAttemptsEndedTheOwnerConnectsTheStation)
{
    QJsonObject failed;
    runScript([&](LineClient& c) {
        loseTheDevice(c, QStringLiteral("disconnected"));
        // With the simulator still stopped, station.connect answers with a result saying it is not
        // connected, not with an error.
        failed = resultOf(c.call(QStringLiteral("station.connect"), {}, 30000));
    });
    // The device is still gone: said, not connected.
    EXPECT_FALSE(window->BrellRun1()->blnConnectStatus());
    EXPECT_EQ(failed.value(QLatin1String("connected")), QJsonValue(false));
    EXPECT_FALSE(window->BrellRun1()->lastConnectionError().isEmpty());
    // The message the script gets is the component's last connection error, word for word.
    EXPECT_EQ(failed.value(QLatin1String("message")).toString(), window->BrellRun1()->lastConnectionError());
    restartSimulator();
    runScript([&](LineClient& c) {
        EXPECT_EQ(stateOf(c), QLatin1String("disconnected"));
        EXPECT_EQ(errorCode(c.call(QStringLiteral("station.connect"))), 1010); // owner only
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"))), 0);
        // Connecting now succeeds because the simulator was restarted before this script.
        const QJsonObject connected = resultOf(c.call(QStringLiteral("station.connect"), {}, 30000));
        EXPECT_EQ(connected.value(QLatin1String("connected")), QJsonValue(true));
        EXPECT_TRUE(connected.value(QLatin1String("message")).toString().startsWith(
            QLatin1String("Reconnected to the controller on serial port 2.")))
            << connected.value(QLatin1String("message")).toString().toStdString();
        EXPECT_EQ(stateOf(c), QLatin1String("connected"));
        ASSERT_EQ(errorCode(c.call(QStringLiteral("axis.move"), moveX("by", 1))), 0);
        const QJsonObject done = paramsOf(c.notification(QStringLiteral("op.done"), 30000));
        EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String("done"));
        // Connected already: nothing to do, and the link stays.
        const QJsonObject again = resultOf(c.call(QStringLiteral("station.connect")));
        EXPECT_EQ(again.value(QLatin1String("connected")), QJsonValue(true));
        EXPECT_EQ(again.value(QLatin1String("message")).toString(),
                  QLatin1String("The controller on serial port 2 is connected already."));
    });
    EXPECT_TRUE(window->BrellRun1()->blnConnectStatus());
    // The window's status shows the same reconnection message the script received.
    EXPECT_TRUE(window->statusText().startsWith(QLatin1String("Reconnected to the controller on serial port 2.")));
    EXPECT_TRUE(presenter.shown.isEmpty()) << presenter.shown.value(0).text.toStdString();
}

// The window goes in the same turn of the event loop as a script's
// project.run, before the run begins (the user's Exit): the script is let
// go while the window is whole, and the run never begins.
TEST_F(RemoteWindow, TheWindowGoingBeforeAnAskedForRunBeginsLetsTheScriptGo)
{
    struct ExitBeforeTheRun final : QObject {
        std::unique_ptr<FrmMain>& window;
        // Holds the fixture's window by reference, so resetting it here destroys the real window.
        explicit ExitBeforeTheRun(std::unique_ptr<FrmMain>& w) : window(w) { }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The deferred start of the run, about to be delivered.
            if (!window || event->type() != QEvent::MetaCall || !watched->inherits("orvane::remote::ProjectMethods"))
                return false;
            // Destroying the window here and returning true swallows the deferred start, so the
            // run never begins.
            window.reset();
            return true;
        }
    } exitBeforeTheRun(window);
    // Installed on the application so it sees events sent to any object, including the project
    // methods.
    qApp->installEventFilter(&exitBeforeTheRun);
    runScript([&](LineClient& c) {
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"))), 0);
        // Sent raw without waiting for an answer: the test expects the connection to close
        // instead, and waits for that.
        c.sendRaw(R"({"jsonrpc":"2.0","id":9,"method":"project.run"})" "\n");
        EXPECT_TRUE(c.waitDisconnected(30000));
    });
    // Removed before exitBeforeTheRun goes out of scope at the end of the test.
    qApp->removeEventFilter(&exitBeforeTheRun);
    // The filter ran and the window is gone.
    EXPECT_FALSE(window);
}

} // namespace
} // namespace orvane::testing
