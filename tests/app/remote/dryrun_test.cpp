// project.dryrun: the window's dry run from a script, through the socket,
// on the real window against the simulator; and the report's shape where
// its counts outgrow a double.

#include "lineclient.h"
#include "remotecontrol.h"
#include "remotedryrun.h"
#include "routedmessages.h"
#include "shellfixture.h"

#include "dryruncommands.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <thread>

namespace orvane::testing::remotedryrun {
namespace {

using remote::testing::errorCode;
using remote::testing::errorMessage;
using remote::testing::errorReason;
using remote::testing::LineClient;

// The result member of an answer, or an empty object when the answer is an error.
QJsonObject resultOf(const QJsonObject& answer) { return answer.value(QLatin1String("result")).toObject(); }
// Reads object[first][second]; a missing level yields an undefined value.
QJsonValue at(const QJsonObject& object, const char* first, const char* second)
{
    return object.value(QLatin1String(first)).toObject().value(QLatin1String(second));
}

// X from 1 mm, two cycles of 1 mm three times at speed 100 and 3 mm back at 50.
constexpr char kShortProject[] = "100000\t2\r\n1\t0\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\t0\r\n2\r\n"
                                 "0\t1\t100\t0\t3\r\n0\t-3\t50\t0\t1\r\n";
// A delay of 100000 s: its rehearsal takes about 20 s.
constexpr char kLongProject[] = "100000\t1\r\n0\t0\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\t0\r\n1\r\n0\t1\t100\t100000\t1\r\n";

// A condition the window's thread announces to a script's thread.
class Flag {
public:
    // Set under the lock, so a waiter cannot miss it between its check and its wait.
    void set()
    {
        const std::lock_guard lock(m_mutex);
        m_set = true;
        m_changed.notify_all();
    }
    // Returns true as soon as the flag is set, including before the call, and false once the time
    // has passed; the predicate also absorbs spurious wakeups.
    bool waitFor(int milliseconds)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_set; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};

class RemoteDryRunTest : public ShellTest {
protected:
    // The serial port the settings name and the simulator serves.
    static constexpr int kPort = 5;

    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        // The process's runtime folder is pointed at a temporary folder that lives as long as the
        // fixture.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        writeInfo("Set Language", "Language", "1");
        writeInfo("Port", "Com", QString::number(kPort));
        // The simulator starts with X at 400.
        controller = &startSimulator(kPort, {QStringLiteral("--position"), QStringLiteral("X:400")});
        FrmMain& w = createWindow(false, &messages);
        // As the program attaches them: the dry run first.
        dryRun = new dryrun::DryRunCommands(w, w.autoRun().commands(), SimulatorProcess::executablePath());
        // Attached after the dry run, as the program attaches them.
        control = new remote::RemoteControl(w, messages);
        // Form_Load connects to the simulator; both the connection and the server are checked
        // before any test runs.
        w.Form_Load();
        ASSERT_TRUE(w.BrellRun1()->blnConnectStatus());
        ASSERT_TRUE(control->switchOn().ok);
    }

    // Writes a project into the settings folder; a write of nothing fails the test, yet the path
    // is still returned.
    QString projectFile(const char* name, const char* content) const
    {
        const QString path = settingsFolder.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) > 0);
        return path;
    }

    // The script in a thread of its own, as another process: the window's
    // thread goes on meanwhile.
    void script(const std::function<void(LineClient&)>& body)
    {
        // The window's thread keeps its event loop running in qWaitFor meanwhile, so the window
        // can answer the script.
        std::atomic<bool> ended = false;
        std::thread worker([&] {
            LineClient client;
            if (client.connectTo(control->server().socketPath()) && client.greet())
                body(client);
            else
                ADD_FAILURE() << "no connection";
            ended = true;
        });
        // Waits up to 120 s; join still waits for the thread if that runs out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended.load(); }, 120000));
        worker.join();
    }

    QTemporaryDir runtime;
    remote::RoutedMessages messages{&presenter};
    SimulatorProcess* controller = nullptr;
    dryrun::DryRunCommands* dryRun = nullptr; // children of the window
    remote::RemoteControl* control = nullptr;
};

TEST_F(RemoteDryRunTest, AnswersTheDialogsReportWithTheSameChecksAndSendsNothing)
{
    const QString project = projectFile("short.arp", kShortProject);
    // The simulator's log length before, to show the dry run adds nothing to it.
    const qsizetype logged = controller->loggedCommands().size();
    script([&](LineClient& c) {
        // Without control the dry run is refused with 1010.
        EXPECT_EQ(errorCode(c.call(QStringLiteral("project.dryrun"))), 1010);
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"))), 0);
        // With no project open, the project check refuses with 1040 and the check's own message.
        const QJsonObject empty = c.call(QStringLiteral("project.dryrun"));
        EXPECT_EQ(errorCode(empty), 1040);
        EXPECT_EQ(errorReason(empty), QLatin1String("project-check"));
        EXPECT_EQ(errorMessage(empty), QLatin1String("The data of Procedure must not be a null."));
        ASSERT_EQ(errorCode(c.call(QStringLiteral("project.open"), {{QStringLiteral("path"), project}})), 0);

        // A timeout of 60000 ms, since the answer waits for the rehearsal.
        const QJsonObject report = resultOf(c.call(QStringLiteral("project.dryrun"), {}, 60000));

        EXPECT_EQ(report.value(QLatin1String("can_run")), QJsonValue(true)) << QJsonDocument(report).toJson().toStdString();
        EXPECT_EQ(report.value(QLatin1String("reason")), QJsonValue(QString()));
        EXPECT_TRUE(report.value(QLatin1String("verdict")).toString().startsWith(QLatin1String("The project can run")));
        // The duration as h:mm:ss, under ten seconds for this project.
        EXPECT_TRUE(report.value(QLatin1String("duration")).toString().contains(QRegularExpression(QStringLiteral("^0:00:0\\d$"))));
        EXPECT_GT(report.value(QLatin1String("duration_s")).toDouble(), 0.0);
        // 1200 steps each way a cycle; moves: 1 to the start, 4 a cycle; speed changes: to 50, to 100, to 50.
        EXPECT_EQ(report.value(QLatin1String("travel")),
                  (QJsonArray{QJsonObject{{QStringLiteral("axis"), QStringLiteral("X")}, {QStringLiteral("steps"), 4800},
                                          {QStringLiteral("distance"), 12}, {QStringLiteral("unit"), QStringLiteral("mm")}}}));
        // Moves are 1 to the start plus 4 a cycle over 2 cycles, 9; 12 mm over 4800 steps is 400
        // steps a millimetre.
        EXPECT_EQ(report.value(QLatin1String("commands")),
                  (QJsonObject{{QStringLiteral("total"), 24}, {QStringLiteral("moves"), 9}, {QStringLiteral("speed_changes"), 3}}));
        const QJsonObject rehearsal = report.value(QLatin1String("rehearsal")).toObject();
        EXPECT_EQ(rehearsal.value(QLatin1String("ran")), QJsonValue(true));
        EXPECT_EQ(rehearsal.value(QLatin1String("reached_end")), QJsonValue(true));
        EXPECT_EQ(rehearsal.value(QLatin1String("end")), QJsonValue(QStringLiteral("completed")));
        EXPECT_EQ(rehearsal.value(QLatin1String("findings")), QJsonValue(0));
        // The last point the rehearsal reached, cycle 2 and procedure 2.
        EXPECT_EQ(rehearsal.value(QLatin1String("progress")), QJsonValue(QStringLiteral("at cycle 2, procedure 2, running time 1")));
        EXPECT_EQ(at(report, "texts", "travel"), QJsonValue(QStringLiteral("X-Axis: 4800 steps = 12 mm")));
    });
    // Nothing reached the controller, no message was shown and no dialog is left open.
    EXPECT_EQ(controller->loggedCommands().size(), logged) << "the dry run sent to the controller";
    EXPECT_TRUE(presenter.shown.isEmpty()) << presenter.shown.value(0).text.toStdString();
    EXPECT_EQ(dryRun->dialog(), nullptr);

    // The dry-run button's own refusals, with its texts.
    window->BrellRun1()->PortClose();
    // With the port closed, the dry run needs positions it cannot read, so it is refused with
    // 1020.
    script([&](LineClient& c) {
        ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"))), 0);
        const QJsonObject refused = c.call(QStringLiteral("project.dryrun"));
        EXPECT_EQ(errorCode(refused), 1020);
        EXPECT_EQ(errorMessage(refused), QLatin1String("The dry run needs the controller's positions: please connect first."));
    });
}

// While its rehearsal runs the script is busy; project.stop, stop.all and the
// window's Stop (which takes control back) stop the rehearsal.
TEST_F(RemoteDryRunTest, WhileItRehearsesTheScriptIsBusyAndEveryStopStopsTheRehearsal)
{
    const QString project = projectFile("long.arp", kLongProject);
    // The script's stop request, or none for the window's Stop.
    for (const char* stop : {"project.stop", "stop.all", ""}) {
        // The empty string stands for the window's Stop.
        const bool fromWindow = *stop == '\0';
        Flag rehearsing;
        std::atomic<bool> stopInWindow = false;
        // Runs on the window's thread every 10 ms: a disabled dry-run button shows the rehearsal
        // runs, and a stop asked for by the script clicks the window's Stop exactly once.
        QTimer windowUser;
        windowUser.setInterval(10);
        QObject::connect(&windowUser, &QTimer::timeout, [&] {
            if (!dryRun->CmdDryRun->isEnabled())
                rehearsing.set();
            if (stopInWindow.exchange(false))
                static_cast<QPushButton*>(window->findChild<QWidget*>(QStringLiteral("CmdStopRun_0")))->click();
        });
        windowUser.start();
        script([&](LineClient& c) {
            ASSERT_EQ(errorCode(c.call(QStringLiteral("control.take"))), 0);
            ASSERT_EQ(errorCode(c.call(QStringLiteral("project.open"), {{QStringLiteral("path"), project}})), 0);
            // Sent without waiting for the answer; the id "dry" finds the answer later among other
            // lines.
            c.sendRaw(R"({"jsonrpc":"2.0","id":"dry","method":"project.dryrun"})" "\n");
            ASSERT_TRUE(rehearsing.waitFor(30000));
            // One set of parameters serves every method; each is refused with 1021 and a message
            // naming project.stop.
            for (const char* method : {"axis.move", "speed.set", "project.run", "project.dryrun", "control.release"}) {
                const QJsonObject busy = c.call(QLatin1String(method), {{QStringLiteral("axis"), QStringLiteral("X")},
                                                                       {QStringLiteral("by"), 1},
                                                                       {QStringLiteral("number"), 10}});
                EXPECT_EQ(errorCode(busy), 1021) << method;
                EXPECT_TRUE(errorMessage(busy).contains(QLatin1String("project.stop"))) << method;
            }
            // From the window only the flag is set; the timer's next tick clicks Stop on the
            // window's thread.
            if (fromWindow)
                stopInWindow = true;
            else
                EXPECT_EQ(resultOf(c.call(QLatin1String(stop))).value(QLatin1String("stopped")), QJsonValue(true)) << stop;
            // Skips notifications and other answers until the dry run's own answer arrives or 30 s
            // pass.
            std::optional<QJsonObject> answer;
            while ((answer = c.nextLine(30000)) && answer->value(QLatin1String("id")) != QJsonValue(QStringLiteral("dry"))) {
            }
            ASSERT_TRUE(answer) << stop;
            const QJsonObject report = resultOf(*answer);
            EXPECT_EQ(report.value(QLatin1String("can_run")), QJsonValue(false)) << stop;
            EXPECT_EQ(report.value(QLatin1String("reason")), QJsonValue(QStringLiteral("stopped"))) << stop;
            EXPECT_EQ(at(report, "rehearsal", "end"), QJsonValue(QStringLiteral("stopped"))) << stop;
            EXPECT_EQ(at(report, "rehearsal", "reached_end"), QJsonValue(false)) << stop;
            // Control is the script's again to give up, or the window's after its Stop.
            EXPECT_EQ(errorCode(c.call(QStringLiteral("control.release"))), fromWindow ? 1010 : 0) << stop;
        });
        // After every stop the dry-run button is enabled again and the window owns control.
        EXPECT_TRUE(dryRun->CmdDryRun->isEnabled());
        EXPECT_TRUE(control->server().owner().window());
    }
}

TEST(DryRunResult, CountsBeyondADoubleAreDigitsAndARehearsalOutOfTimeCannotRun)
{
    dryrun::DryRunReport report;
    report.device.axes[1] = {autorun::StageRotary, 0, 0.01, 0, 0, 0};
    // 2^53, 9007199254740992, is exact as a double, so it is still sent as a number.
    report.estimate.travelSteps[1] = dryrun::Count(1) << 53;
    // 2^53 + 1 has no exact double, so it is sent as a string of digits.
    report.estimate.moves = (dryrun::Count(1) << 53) + 1;
    // The largest 64-bit value times 4 is 73786976294838206460, which needs a count wider than 64
    // bits.
    report.estimate.commands = dryrun::Count(std::numeric_limits<std::uint64_t>::max()) * 4;
    report.rehearsal = dryrun::RehearsalOutcome{};
    // A rehearsal out of time makes the report unable to run, with reason out-of-time.
    report.rehearsal->end = dryrun::RehearsalOutcome::End::OutOfTime;
    // The first three values read as cycle 1, procedure 2 and running time 37 in the progress
    // text; the fourth does not appear in it.
    report.rehearsal->reached = {1, 2, 37, 0};

    const QJsonObject result = remote::dryRunResult(report, 1);

    EXPECT_EQ(result.value(QLatin1String("travel")).toArray().at(0).toObject().value(QLatin1String("steps")),
              QJsonValue(9007199254740992.0));
    EXPECT_EQ(at(result, "commands", "moves"), QJsonValue(QStringLiteral("9007199254740993")));
    EXPECT_EQ(at(result, "commands", "total"), QJsonValue(QStringLiteral("73786976294838206460")));
    EXPECT_EQ(result.value(QLatin1String("travel")).toArray().at(0).toObject().value(QLatin1String("unit")),
              QJsonValue(QStringLiteral("deg")));
    EXPECT_EQ(result.value(QLatin1String("can_run")), QJsonValue(false));
    EXPECT_EQ(result.value(QLatin1String("reason")), QJsonValue(QStringLiteral("out-of-time")));
    EXPECT_EQ(at(result, "rehearsal", "reached_end"), QJsonValue(false));
    EXPECT_EQ(at(result, "rehearsal", "progress"), QJsonValue(QStringLiteral("at cycle 1, procedure 2, running time 37")));
}

} // namespace
} // namespace orvane::testing::remotedryrun
