// The remote control on the real window, component and auto-run, against
// the simulator. The clients run in threads of their own (as other
// processes would): the window's thread waits for the controller while they
// wait for answers.

#include "lineclient.h"
#include "remotecontrol.h"
#include "routedmessages.h"
#include "shellfixture.h"

#include "shell/remotecontrolview.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <string_view>
#include <thread>

namespace orvane::testing {
namespace {

using remote::testing::errorCode;
using remote::testing::errorMessage;
using remote::testing::errorReason;
using remote::testing::LineClient;

constexpr int kPort = 2;

QJsonObject resultOf(const QJsonObject& answer) { return answer.value(QLatin1String("result")).toObject(); }
QJsonObject paramsOf(const std::optional<QJsonObject>& line)
{
    return line ? line->value(QLatin1String("params")).toObject() : QJsonObject{};
}

class RemoteWindow : public ShellTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        writeInfo("Set Language", "Language", "1");
        writeInfo("Port", "Com", QString::number(kPort));
        startSimulator(kPort, {QStringLiteral("--time-scale"), QStringLiteral("20")});
        FrmMain& w = createWindow(false, &messages);
        control = new remote::RemoteControl(w, messages);
        w.Form_Load();
        ASSERT_TRUE(w.BrellRun1()->blnConnectStatus());
        ASSERT_TRUE(control->switchOn().ok);
        socketPath = control->server().socketPath();
    }

    // Runs `script` in a thread of its own while the window's thread goes on.
    void runScript(const std::function<void(LineClient&)>& script, int timeoutMs = 60000)
    {
        bool finished = false;
        std::thread worker([&] {
            LineClient client;
            if (client.connectTo(socketPath) && client.greet())
                script(client);
            else
                ADD_FAILURE() << "no connection";
            finished = true;
        });
        const bool ended = QTest::qWaitFor([&] { return finished; }, timeoutMs);
        worker.join();
        EXPECT_TRUE(ended);
    }

    QWidget* widget(const char* name) const { return window->findChild<QWidget*>(QLatin1String(name)); }

    QTemporaryDir runtime;
    remote::RoutedMessages messages{&presenter};
    remote::RemoteControl* control = nullptr;
    QString socketPath;
};

TEST_F(RemoteWindow, MovesAndRefusalsGoThroughTheComponentWithoutAMessageBox)
{
    runScript([](LineClient& c) {
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"), {{QStringLiteral("note"), QStringLiteral("t")}})), 0);
        ASSERT_EQ(errorCode(c.call(QStringLiteral("axis.move"), {{QStringLiteral("axis"), QStringLiteral("X")},
                                                                  {QStringLiteral("by"), 1}})),
                  0);
        const QJsonObject done = paramsOf(c.notification(QStringLiteral("op.done"), 10000));
        EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String("done"));
        EXPECT_EQ(done.value(QLatin1String("steps")).toInt(), 400);

        const QJsonObject beyond = c.call(QStringLiteral("axis.move"), {{QStringLiteral("axis"), QStringLiteral("X")},
                                                                        {QStringLiteral("to"), 150}});
        EXPECT_EQ(errorCode(beyond), 1023);
        EXPECT_EQ(errorMessage(beyond), QLatin1String("The target is larger than travel range. The operation is cancelled."));
        const QJsonObject fraction = c.call(QStringLiteral("axis.move"), {{QStringLiteral("axis"), QStringLiteral("X")},
                                                                          {QStringLiteral("by"), 1.5},
                                                                          {QStringLiteral("unit"), QStringLiteral("step")}});
        EXPECT_EQ(errorMessage(fraction), QLatin1String("Please input an integer."));
        EXPECT_EQ(errorReason(c.call(QStringLiteral("axis.move"), {{QStringLiteral("axis"), QStringLiteral("Z")},
                                                                   {QStringLiteral("by"), 1}})),
                  QLatin1String("not-configured"));
        const QJsonObject speed = c.call(QStringLiteral("speed.set"), {{QStringLiteral("number"), 300}});
        EXPECT_EQ(errorMessage(speed), QLatin1String("The intNumber must be an integer from 0 to 255."));
        EXPECT_EQ(resultOf(c.call(QStringLiteral("speed.set"), {{QStringLiteral("number"), 120}})).value(QLatin1String("number")),
                  QJsonValue(120));
        const QJsonObject zero = c.call(QStringLiteral("zero.set"), {{QStringLiteral("axis"), QStringLiteral("X")}});
        EXPECT_EQ(errorMessage(zero), QLatin1String("Only Motorized Goniometers can set zero."));
    });
    EXPECT_EQ(window->BrellRun1()->intSpeed(), 120);
    EXPECT_TRUE(presenter.shown.isEmpty()) << presenter.shown.value(0).text.toStdString();
}

// The window acts from a timer: its thread is inside the move's wait then.
TEST_F(RemoteWindow, WhileAScriptHoldsControlOnlyStopIsLeftAndStopTakesControlBack)
{
    std::atomic<bool> moving = false;
    bool lockedWhileHeld = false;
    QString status;
    QTimer windowUser;
    windowUser.setInterval(20);
    QObject::connect(&windowUser, &QTimer::timeout, [&] {
        if (!moving || !window->BrellRun1()->blnBusyStatus())
            return;
        windowUser.stop();
        lockedWhileHeld = !widget("Picture1_0")->isEnabled() && !widget("CmdToZero_0")->isEnabled()
                          && widget("CmdStopRun_0")->isEnabled() && !widget("CmdBeginAutoRun")->isEnabled()
                          && !action(QStringLiteral("MnuConnectCom_0"))->isEnabled()
                          && action(QStringLiteral("MnuTakeBackControl"))->isEnabled();
        status = control->view().statusText();
        static_cast<QPushButton*>(widget("CmdStopRun_0"))->click();
    });
    windowUser.start();
    runScript([&](LineClient& c) {
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"), {{QStringLiteral("note"), QStringLiteral("scan")}})), 0);
        c.call(QStringLiteral("speed.set"), {{QStringLiteral("number"), 0}});
        ASSERT_EQ(errorCode(c.call(QStringLiteral("axis.move"), {{QStringLiteral("axis"), QStringLiteral("X")},
                                                                  {QStringLiteral("to"), 90}})),
                  0);
        moving = true;
        const QJsonObject change = paramsOf(c.notification(QStringLiteral("event.control"), 20000));
        EXPECT_EQ(change.value(QLatin1String("reason")).toString(), QLatin1String("window-stop"));
        const QJsonObject done = paramsOf(c.notification(QStringLiteral("op.done"), 20000));
        EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String("stopped"));
        EXPECT_EQ(done.value(QLatin1String("reason")).toString(), QLatin1String("window"));
        EXPECT_LT(done.value(QLatin1String("position")).toDouble(), 90.0);
        EXPECT_EQ(errorCode(c.call(QStringLiteral("axis.move"), {{QStringLiteral("axis"), QStringLiteral("X")},
                                                                  {QStringLiteral("by"), 1}})),
                  1010);
    });
    EXPECT_TRUE(lockedWhileHeld);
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
    const QString project = settingsFolder.filePath(QStringLiteral("delay.arp"));
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("100000\t1\r\n0\t0\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\t0\r\n1\r\n0\t1\t100\t0.5\t2\r\n");
    file.close();
    std::atomic<bool> running = false;
    QTimer windowUser;
    windowUser.setInterval(20);
    QObject::connect(&windowUser, &QTimer::timeout, [&] {
        if (running && window->autoRun().flags().blnAutoRunning) {
            windowUser.stop();
            window->close(); // refused while a project runs, with a message
        }
    });
    windowUser.start();
    runScript([&](LineClient& c) {
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"))), 0);
        const QJsonObject empty = c.call(QStringLiteral("project.run"));
        EXPECT_EQ(errorCode(empty), 1040);
        EXPECT_EQ(errorMessage(empty), QLatin1String("The data of Procedure must not be a null."));
        ASSERT_EQ(errorCode(c.call(QStringLiteral("project.open"), {{QStringLiteral("path"), project}})), 0);
        ASSERT_EQ(errorCode(c.call(QStringLiteral("project.run"))), 0);
        running = true;
        const QJsonObject end = paramsOf(c.notification(QStringLiteral("event.project"), 30000));
        EXPECT_EQ(end.value(QLatin1String("outcome")).toString(), QLatin1String("completed"));
        EXPECT_EQ(end.value(QLatin1String("messages")).toArray(), QJsonArray{QStringLiteral("The project is completed.")});
    });
    ASSERT_EQ(presenter.shown.size(), 1);
    EXPECT_EQ(presenter.shown[0].text, QLatin1String("You can't exit software due to the project is running."));
    EXPECT_DOUBLE_EQ(window->BrellRun1()->dblPos(0), 2.0);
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
        const QJsonObject move{{QStringLiteral("axis"), QStringLiteral("Y")}, {QStringLiteral("by"), 1}};
        for (const char* when : {"running", "paused"}) {
            const QJsonObject refused = c.call(QStringLiteral("axis.move"), move);
            EXPECT_EQ(errorCode(refused), 1021) << when;
            EXPECT_EQ(errorReason(refused), QLatin1String("project-running")) << when;
            if (std::string_view(when) == "running") {
                ASSERT_EQ(errorCode(c.call(QStringLiteral("project.pause"))), 0);
            }
        }
        ASSERT_EQ(errorCode(c.call(QStringLiteral("project.stop"))), 0);
        ASSERT_TRUE(c.notification(QStringLiteral("event.project"), 30000));
        EXPECT_EQ(errorCode(c.call(QStringLiteral("axis.move"), move)), 0);
        EXPECT_TRUE(c.notification(QStringLiteral("op.done"), 30000));
    });
}

// The window goes in the same turn of the event loop as a script's
// project.run, before the run begins (the user's Exit): the script is let
// go while the window is whole, and the run never begins.
TEST_F(RemoteWindow, TheWindowGoingBeforeAnAskedForRunBeginsLetsTheScriptGo)
{
    struct ExitBeforeTheRun final : QObject {
        std::unique_ptr<FrmMain>& window;
        explicit ExitBeforeTheRun(std::unique_ptr<FrmMain>& w) : window(w) { }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The deferred start of the run, about to be delivered.
            if (!window || event->type() != QEvent::MetaCall || !watched->inherits("orvane::remote::ProjectMethods"))
                return false;
            window.reset();
            return true;
        }
    } exitBeforeTheRun(window);
    qApp->installEventFilter(&exitBeforeTheRun);
    runScript([&](LineClient& c) {
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"))), 0);
        c.sendRaw(R"({"jsonrpc":"2.0","id":9,"method":"project.run"})" "\n");
        EXPECT_TRUE(c.waitDisconnected(30000));
    });
    qApp->removeEventFilter(&exitBeforeTheRun);
    EXPECT_FALSE(window);
}

} // namespace
} // namespace orvane::testing
