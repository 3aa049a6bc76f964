// The motion journal in the main window against the controller simulator:
// the menu items and panels in both languages, an entry for every motion of
// the manual page, a host and a project, the CSV export, the trust marks
// after a restarted controller and after homing or confirmation, the
// reconnection after the controller went away, and the plot that costs
// nothing while hidden.

#include "shellfixture.h" // prints QStrings already
#define JOURNAL_NO_QSTRING_PRINTER
#include "journaltesting.h"

#include "autoruncommands.h"
#include "journal/logic/journaltexts.h"
#include "steptableeditor.h"
#include "journal/logic/motionlogfile.h"
#include "journal/logic/motionlogline.h"
#include "journal/shell/journalwindow.h"
#include "journal/shell/reconnection.h"
#include "journal/shell/trustmarks.h"
#include "journal/views/motionlogpanel.h"
#include "journal/views/positionplotpanel.h"

#include "lineclient.h"
#include "remotecontrol.h"
#include "routedmessages.h"
#include "shell/cooltoolbar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <deque>
#include <future>
#include <thread>

namespace orvane::journal {
namespace {

using namespace std::chrono_literals;
using orvane::journal::testing::waitFor;
using orvane::testing::ShellTest;
using tarnix::MotionOutcome;

constexpr int kPort = 4;

class AnsweredDialogs final : public autorun::FileDialogs {
public:
    std::deque<std::optional<QString>> answers;
    QList<autorun::FileDialogRequest> saves;

    std::optional<QString> saveFileName(const autorun::FileDialogRequest& request) override
    {
        saves << request;
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<QString> openFileName(const autorun::FileDialogRequest&) override { return std::nullopt; }
};

class JournalWindowTest : public ShellTest {
protected:
    // `messages`: the window's presenter, when not the recording one.
    void start(int language, int port = 0, tarnix::MessagePresenter* messages = nullptr)
    {
        writeInfo("Set Language", "Language", QString::number(language));
        writeInfo("Port", "Com", QString::number(port));
        createWindow(false, messages);
        window->autoRun().setFileDialogs(&dialogs);
        autoRun = &window->autoRun().commands();
        journal = new JournalWindow(*window, {settingsFolder.path(), &dialogs, {250ms, 60000ms}, logReader});
        window->Form_Load();
        presenter.shown.clear();
    }
    tarnix::BrellRun& component() const { return *window->BrellRun1(); }
    AutoRunPanel& autoRunPanel() const { return window->autoRun().panel(); }
    QString logFolder() const { return settingsFolder.filePath("logs"); }
    std::vector<tarnix::MotionReport> logged() const { return readRecentMotions(logFolder(), 1000); }
    QStringList loggedSources() const
    {
        QStringList sources;
        for (const auto& entry : logged())
            sources << entry.source;
        return sources;
    }
    void pressIncrement(const QString& text)
    {
        component().findChild<QComboBox*>("CboRelativePos_0")->setEditText(text);
        component().findChild<QPushButton*>("CmdRelativeAdd_0")->click();
    }
    // A project of X alone, from the initial position 0: `cycles` times one
    // step of `millimetres` at speed 100, repeated twice.
    void setUpProjectOfX(int cycles, const QString& millimetres)
    {
        AutoRunPanel& panel = autoRunPanel();
        window->autoRunCommand();
        panel.TxtTotalCyc->setText(QString::number(cycles));
        for (int i = 1; i < orvane::kAxisCount; ++i)
            panel.ChkAxis[std::size_t(i)]->setChecked(false);
        panel.TxtStartPos[0]->setText("0");
        const std::array<QString, 5> cells{"X-Axis", millimetres, "100", "0", "2"};
        for (int c = 0; c < 5; ++c)
            autoRun->table().setCellText(0, c + 1, cells[std::size_t(c)]);
    }
    // Stops the simulator of the port and starts another there, as after a
    // power cut of the controller.
    void restartSimulator(const QStringList& options)
    {
        simulators.back()->stop();
        startSimulator(kPort, options);
    }
    void reconnect()
    {
        if (component().blnConnectStatus())
            window->connectCommand(kPort - 1); // the connected port again: disconnects
        window->connectCommand(kPort - 1);
        ASSERT_TRUE(component().blnConnectStatus());
    }

    AnsweredDialogs dialogs;
    MotionJournal::Reader logReader; // empty: the journal's own
    autorun::AutoRunCommands* autoRun = nullptr; // children of the window
    JournalWindow* journal = nullptr;
};

TEST_F(JournalWindowTest, MenuItemsAndPanelsSpeakBothLanguages)
{
    start(1);
    auto* extend = window->findChild<QMenu*>("MnuExtend");
    const QList<QAction*> items = extend->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[2]->objectName(), "MnuMotionLog");
    EXPECT_EQ(items[3]->objectName(), "MnuPositionPlot");
    EXPECT_EQ(items[2]->text(), "Motion log(&L)");
    EXPECT_EQ(items[3]->text(), "Position plot(&P)");

    items[2]->trigger();
    EXPECT_TRUE(journal->logPanel()->isVisibleTo(window.get()));
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_EQ(journal->logPanel()->Caption(), "Motion Log");
    EXPECT_EQ(journal->logView().CmdExportCsv->text(), "Export CSV…");
    items[3]->trigger();
    EXPECT_TRUE(journal->plotPanel()->isVisibleTo(window.get()));

    window->languageCommand(0);
    EXPECT_EQ(items[2]->text(), "运动日志(&L)");
    EXPECT_EQ(items[3]->text(), "位置曲线(&P)");
    EXPECT_EQ(journal->logPanel()->Caption(), "运动日志");
    EXPECT_EQ(journal->plotPanel()->Caption(), "位置曲线");
    EXPECT_EQ(journal->logView().CmdExportCsv->text(), "导出 CSV…");
    EXPECT_EQ(journal->logView().CboLogSource->itemText(0), "全部");
    EXPECT_EQ(journal->logView().GrdMotionLog->model()->headerData(OutcomeColumn, Qt::Horizontal).toString(), "结果");

    journal->logPanel()->closeButton()->click();
    EXPECT_FALSE(journal->logPanel()->isVisibleTo(window.get()));
    EXPECT_FALSE(items[2]->isChecked());
    items[3]->trigger();
    EXPECT_FALSE(journal->plotPanel()->isVisibleTo(window.get()));
    EXPECT_FALSE(items[3]->isChecked());
    // Info.ini keeps exactly its two keys.
    QFile info(infoPath());
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_EQ(info.readAll().count('='), 2);
}

TEST_F(JournalWindowTest, EveryMotionIsLoggedWithItsSourceAndExportedAsCsv)
{
    startSimulator(kPort, {"--time-scale", "50"});
    start(1, kPort);
    ASSERT_TRUE(component().blnConnectStatus());

    pressIncrement("1");        // manual, 400 steps
    component().RunStep(0, -200); // the host
    pressIncrement("100.5");    // refused: beyond the travel
    ASSERT_EQ(presenter.shown.size(), 1);
    presenter.shown.clear();

    // A project of one step, twice, from the initial position 0.
    autoRunPanel().TxtProjectName->setText("样品, \"A\"");
    setUpProjectOfX(1, "100");
    autoRunPanel().CmdBeginAutoRun->click();
    expectMessages({orvane::testing::information("The project is completed.")});

    const QString project = "project 样品, \"A\"";
    EXPECT_EQ(loggedSources(), QStringList({"manual", "host", "manual", project + " initial position",
                                            project + " cycle 1 step 1 repetition 1",
                                            project + " cycle 1 step 1 repetition 2"}));
    const auto entries = logged();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].outcome, MotionOutcome::Done);
    EXPECT_EQ(entries[0].stepsAfter, 400);
    EXPECT_EQ(entries[1].stepsBefore, 400);
    EXPECT_EQ(entries[1].stepsAfter, 200);
    EXPECT_EQ(entries[2].outcome, MotionOutcome::Refused);
    EXPECT_EQ(entries[2].detail, "The target is larger than travel range. The operation is cancelled.");
    EXPECT_EQ(entries[5].stepsAfter, 200);
    EXPECT_EQ(component().motionSource(), "host"); // the run's tag ends with the run

    // The panel, newest last, filtered to the project's moves.
    window->findChild<QAction*>("MnuMotionLog")->trigger();
    ASSERT_TRUE(waitFor([&] { return journal->journal().recentEntriesLoaded(); }, 60000));
    MotionLogPanel& view = journal->logView();
    ASSERT_EQ(view.GrdMotionLog->model()->rowCount(), 6);
    EXPECT_EQ(view.GrdMotionLog->model()->index(5, SourceColumn).data().toString(),
              project + " cycle 1 step 1 repetition 2");
    view.CboLogSource->setCurrentIndex(2); // project
    EXPECT_EQ(view.GrdMotionLog->model()->rowCount(), 3);

    const QString csvPath = settingsFolder.filePath("export.csv");
    dialogs.answers = {csvPath};
    view.CmdExportCsv->click();
    ASSERT_EQ(dialogs.saves.size(), 1);
    EXPECT_EQ(dialogs.saves[0].title, "Export the motion log");
    EXPECT_EQ(dialogs.saves[0].filter, "CSV file(*.csv)|*.csv");
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(csv.readAll().mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[1].contains("\"project 样品, \"\"A\"\" initial position\"")) << rows[1].toStdString();

    // Cancelled: nothing written; a file that cannot be written: said so.
    view.CmdExportCsv->click();
    const QString blocked = settingsFolder.filePath("no-such-folder/export.csv");
    dialogs.answers = {blocked};
    view.CmdExportCsv->click();
    expectMessages({orvane::testing::information("The motion log could not be written to " + blocked
                                                 + ": No such file or directory.")});
}

TEST_F(JournalWindowTest, ALogFolderThatCannotBeWrittenIsSaidInTheStatusBarUntilItCanBe)
{
    // A file where the log folder goes: no entry gets through, for an administrator too.
    QFile blocker(logFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    startSimulator(kPort, {"--time-scale", "50"});
    start(1, kPort);
    ASSERT_TRUE(component().blnConnectStatus());
    auto* label = window->findChild<QLabel*>("StorageProblem");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isVisibleTo(window.get()));

    component().RunStep(0, 200);
    EXPECT_TRUE(label->isVisibleTo(window.get()));
    EXPECT_TRUE(label->text().startsWith("Cannot write " + logFolder() + ": ")) << label->text().toStdString();
    expectMessages({}); // the window goes on: no message box

    ASSERT_TRUE(QFile::remove(logFolder()));
    component().RunStep(0, -200);
    EXPECT_FALSE(label->isVisibleTo(window.get()));
    EXPECT_EQ(logged().size(), 1u);
}

TEST_F(JournalWindowTest, TheLogPanelOpensAtOnceAndTheWindowGoesOnWhileALargeLogIsRead)
{
    // A busy day: more entries than the panel keeps, in several parts.
    constexpr int kEntries = 15000;
    {
        const qint64 lineSize = motionLogLine(testing::doneMove()).size();
        MotionLogWriter writer(logFolder(), MotionLogWriter::kDefaultSizeBound, 4000 * lineSize);
        for (int i = 0; i < kEntries; ++i)
            ASSERT_TRUE(writer.append(testing::doneMove(testing::utcMs(1, 8, 0, 0) + i)));
    }
    ASSERT_GE(motionLogFiles(logFolder()).size(), 4);
    // The reading waits until the test lets it go on, as a slow disk would.
    std::promise<void> goOn;
    std::shared_future<void> gate = goOn.get_future().share();
    std::atomic_bool reading = false;
    logReader = [&reading, gate](const std::vector<MotionLogExtent>& files, int count) {
        reading = true;
        gate.wait_for(std::chrono::seconds(30)); // bounded: read on the window's thread, it would wait for ever
        return readRecentMotions(files, count);
    };
    start(1);
    MotionJournal& log = journal->journal();
    QAbstractItemModel* rows = journal->logView().GrdMotionLog->model();

    window->findChild<QAction*>("MnuMotionLog")->trigger();
    EXPECT_TRUE(journal->logPanel()->isVisibleTo(window.get()));
    EXPECT_TRUE(log.recentEntriesLoading());
    EXPECT_EQ(rows->rowCount(), 0);

    // Meanwhile the window's event loop runs: timers fire, the language changes, entries go on.
    bool ticked = false;
    QTimer::singleShot(0, window.get(), [&ticked] { ticked = true; });
    ASSERT_TRUE(waitFor([&] { return ticked && reading; }, 60000));
    window->languageCommand(0);
    EXPECT_EQ(journal->logPanel()->Caption(), "运动日志");
    tarnix::MotionReport meanwhile = testing::doneMove(testing::utcMs(2, 9, 0, 0));
    meanwhile.source = "script 4242";
    log.motionEnded(meanwhile);
    EXPECT_TRUE(log.recentEntriesLoading());
    EXPECT_EQ(rows->rowCount(), 0);

    goOn.set_value();
    ASSERT_TRUE(waitFor([&] { return log.recentEntriesLoaded(); }, 60000));
    EXPECT_FALSE(log.recentEntriesLoading());
    ASSERT_EQ(rows->rowCount(), MotionLogModel::kDefaultCapacity);
    // The newest entries of the files in their order, then the one that ended while they were read.
    EXPECT_EQ(log.model().entry(0).endedMs, testing::utcMs(1, 8, 0, 0) + kEntries - MotionLogModel::kDefaultCapacity + 1);
    EXPECT_EQ(log.model().entry(MotionLogModel::kDefaultCapacity - 2).endedMs, testing::utcMs(1, 8, 0, 0) + kEntries - 1);
    EXPECT_EQ(log.model().entry(MotionLogModel::kDefaultCapacity - 1).source, "script 4242");

    // Shown again: read once only.
    window->findChild<QAction*>("MnuMotionLog")->trigger();
    window->findChild<QAction*>("MnuMotionLog")->trigger();
    EXPECT_FALSE(log.recentEntriesLoading());
    EXPECT_EQ(rows->rowCount(), MotionLogModel::kDefaultCapacity);
}

TEST_F(JournalWindowTest, AScriptsMovesNameTheScriptWhateverSourceTheWindowLeftInForce)
{
    QTemporaryDir runtime; // the remote control's socket
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    startSimulator(kPort, {"--time-scale", "50"});
    remote::RoutedMessages messages{&presenter};
    start(1, kPort, &messages);
    ASSERT_TRUE(component().blnConnectStatus());
    auto* control = new remote::RemoteControl(*window, messages); // a child of the window
    ASSERT_TRUE(control->switchOn().ok);
    const QString socket = control->server().socketPath();

    // What a project leaves in force while it is paused, or a host's own tag.
    for (const QString& windowSource : {QString(), QStringLiteral("project P cycle 1 step 1 repetition 1")}) {
        SCOPED_TRACE(windowSource.toStdString());
        component().setMotionSource(windowSource);
        const std::size_t before = logged().size();
        std::atomic_bool finished = false;
        std::thread script([&] {
            remote::testing::LineClient client;
            if (client.connectTo(socket) && client.greet()) {
                EXPECT_EQ(remote::testing::errorCode(client.call("control.take", {{"note", "raster 7"}})), 0);
                EXPECT_EQ(remote::testing::errorCode(client.call("axis.move", {{"axis", "X"}, {"by", 0.25}})), 0);
                EXPECT_TRUE(client.notification("op.done", 20000).has_value());
                EXPECT_EQ(remote::testing::errorCode(client.call("axis.home", {{"axis", "X"}})), 0);
                EXPECT_TRUE(client.notification("op.done", 20000).has_value());
            } else {
                ADD_FAILURE() << "no connection";
            }
            finished = true;
        });
        const bool ended = waitFor([&] { return finished.load(); }, 60000);
        script.join();
        ASSERT_TRUE(ended);
        ASSERT_TRUE(waitFor([&] { return logged().size() >= before + 2; }, 20000));
        const QString expected = QStringLiteral("script %1 raster 7").arg(QCoreApplication::applicationPid());
        const auto entries = logged();
        EXPECT_EQ(entries[before].source, expected);
        EXPECT_EQ(entries[before].kind, tarnix::MotionKind::Move);
        EXPECT_EQ(entries[before + 1].source, expected);
        EXPECT_EQ(entries[before + 1].kind, tarnix::MotionKind::Homing);
        // The window's own source is in force again.
        EXPECT_EQ(component().motionSource(), windowSource.isEmpty() ? QStringLiteral("host") : windowSource);
        ASSERT_TRUE(waitFor([&] { return control->server().owner().window(); }, 5000)); // the client went away
    }
}

TEST_F(JournalWindowTest, ACountChangedByARestartedControllerIsMarkedUntilHomedOrConfirmed)
{
    startSimulator(kPort, {"--time-scale", "50", "--position", "X:1200"});
    start(1, kPort);
    ASSERT_TRUE(component().blnConnectStatus());
    TrustMarks& marks = journal->marks();
    EXPECT_FALSE(marks.boxMark(0)->isVisible());

    // Switched off and on: the controller counts from 0 again.
    restartSimulator({"--time-scale", "50"});
    reconnect();
    EXPECT_TRUE(marks.boxMark(0)->isVisible());
    EXPECT_FALSE(marks.boxMark(1)->isVisible()); // Y still stands where it stood
    EXPECT_TRUE(marks.boxMark(0)->toolTip().contains("counted 0 steps, but 1200 steps had been confirmed"))
        << marks.boxMark(0)->toolTip().toStdString();
    EXPECT_TRUE(marks.manualMark()->isVisibleTo(window.get()));
    EXPECT_EQ(marks.manualMark()->text(), "X");
    EXPECT_EQ(component().lngStep(0), 0); // nothing moved because of it
    window->languageCommand(0);
    EXPECT_TRUE(marks.boxMark(0)->toolTip().startsWith("X：位置不可信")) << marks.boxMark(0)->toolTip().toStdString();
    window->languageCommand(1);

    // Homing clears it.
    std::int16_t mode = 0;
    component().RunZero(0, mode);
    EXPECT_FALSE(marks.boxMark(0)->isVisible());
    EXPECT_FALSE(marks.manualMark()->isVisibleTo(window.get()));

    // Moved by something else while disconnected: the user confirms it.
    restartSimulator({"--time-scale", "50", "--position", "X:500"});
    reconnect();
    ASSERT_TRUE(marks.boxMark(0)->isVisible());
    presenter.answers = {tarnix::MessageAnswer::No};
    marks.manualMark()->click();
    EXPECT_TRUE(marks.boxMark(0)->isVisible());
    presenter.answers = {tarnix::MessageAnswer::Yes};
    marks.boxMark(0)->trigger();
    EXPECT_FALSE(marks.boxMark(0)->isVisible());
    ASSERT_EQ(presenter.shown.size(), 2);
    EXPECT_EQ(presenter.shown[1].text, "Is the position of X (500 steps) right? Yes marks it trusted again.");
    EXPECT_EQ(presenter.shown[1].buttons, tarnix::MessageButtons::YesNo);
    presenter.shown.clear();
}

TEST_F(JournalWindowTest, AfterTheControllerWentAwayTheProjectStopsAndTheSamePortIsConnectedAgain)
{
    // The simulator hangs up halfway through the project's first move that
    // goes anywhere (the move to the initial position, 0 steps, ends at once).
    startSimulator(kPort, {"--fault", "hangup-in-motion"});
    start(1, kPort);
    ASSERT_TRUE(component().blnConnectStatus());
    setUpProjectOfX(3, "10");
    QElapsedTimer clock;
    clock.start();
    autoRunPanel().CmdBeginAutoRun->click();
    EXPECT_LT(clock.elapsed(), 10000);
    expectMessages({orvane::testing::information("The project is completed.")});
    EXPECT_FALSE(window->autoRun().flags().blnAutoRunning);
    EXPECT_FALSE(component().blnConnectStatus());
    EXPECT_EQ(component().lngStep(0), 0); // the last position read stays
    EXPECT_EQ(window->handRunImage(), 3);
    EXPECT_TRUE(window->statusText().startsWith("The controller on serial port 4 went away."))
        << window->statusText().toStdString();
    EXPECT_TRUE(window->statusText().endsWith("The running project was stopped."));
    const auto failed = logged().back();
    EXPECT_EQ(failed.outcome, MotionOutcome::Failed);
    EXPECT_EQ(failed.cause, tarnix::MotionCause::DeviceLost);
    EXPECT_EQ(failed.source, "project New Project cycle 1 step 1 repetition 1");

    // The window answers while the attempts go on: a timer of a shorter period
    // than the attempts' fires between every two of them (expired timers fire in
    // the order they fell due, so a busy machine does not change that).
    std::vector<int> ticksBetweenAttempts{0};
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { ++ticksBetweenAttempts.back(); });
    const auto afterEachAttempt = QObject::connect(&journal->reconnection().policy(), &ReconnectPolicy::waiting,
                                                   [&] { ticksBetweenAttempts.push_back(0); });
    ticks.start(20);
    ASSERT_TRUE(waitFor([&] { return ticksBetweenAttempts.size() >= 5; }, 60000)); // four failed attempts
    QObject::disconnect(afterEachAttempt);
    ticks.stop();
    for (std::size_t i = 1; i + 1 < ticksBetweenAttempts.size(); ++i)
        EXPECT_GT(ticksBetweenAttempts[i], 0) << "between failed attempts " << i << " and " << i + 1;
    EXPECT_TRUE(journal->reconnection().policy().retrying());

    // Back with another count: connected again, the axis marked, the project not resumed.
    restartSimulator({"--position", "X:2000"});
    ASSERT_TRUE(waitFor([&] { return component().blnConnectStatus(); }, 5000));
    EXPECT_EQ(window->statusText(),
              "Reconnected to the controller on serial port 4. The position of X changed: marked untrusted.");
    EXPECT_EQ(window->handRunImage(), 8);
    EXPECT_EQ(component().lngStep(0), 2000);
    EXPECT_TRUE(journal->marks().boxMark(0)->isVisible());
    EXPECT_FALSE(window->autoRun().flags().blnAutoRunning);
    // What is already queued runs, then a command that the simulator logs
    // after any move that went out before it.
    bool drained = false;
    QTimer::singleShot(0, window.get(), [&drained] { drained = true; });
    ASSERT_TRUE(waitFor([&] { return drained; }, 60000));
    ASSERT_TRUE(component().HandShake());
    const QStringList commands = simulators.back()->loggedCommands();
    ASSERT_FALSE(commands.isEmpty());
    EXPECT_TRUE(commands.filter(QRegularExpression("^X[+-]")).isEmpty()) << commands.join(u' ').toStdString();
    EXPECT_TRUE(presenter.shown.isEmpty()); // the attempts showed no message
}

TEST_F(JournalWindowTest, AReconnectionOpensNothingWhileThePortMapNamesNoDeviceForThePort)
{
    startSimulator(kPort, {"--time-scale", "20", "--fault", "hangup-in-motion"});
    start(1, kPort);
    ASSERT_TRUE(component().blnConnectStatus());
    int failedAttempts = 0;
    QObject::connect(&journal->reconnection().policy(), &ReconnectPolicy::waiting, [&] { ++failedAttempts; });

    // The simulator hangs up halfway through the move and goes, and its port entry with it: the
    // port's number now falls on the machine's own serial devices, if any.
    component().RunStep(0, 400);
    ASSERT_FALSE(component().blnConnectStatus());
    ASSERT_TRUE(simulators.back()->waitForExit(30000));
    ASSERT_FALSE(component().portDevice(kPort).mapped);
    const QString loss = component().lastConnectionError(); // "The device of serial port 4 went away: …"
    ASSERT_TRUE(waitFor([&] { return failedAttempts >= 4; }, 60000)); // the loss and three attempts
    EXPECT_EQ(component().lastConnectionError(), loss) << "the attempts opened a port";
    EXPECT_TRUE(journal->reconnection().policy().retrying());

    // Named by the map again: connected.
    startSimulator(kPort, {"--time-scale", "20"});
    ASSERT_TRUE(waitFor([&] { return component().blnConnectStatus(); }, 30000));
    EXPECT_EQ(component().intCurrentPort(), kPort);
}

TEST_F(JournalWindowTest, TheHiddenPlotDrawsNothingAndTheShownOneAtMostTwentyTimesASecond)
{
    startSimulator(kPort, {"--position", "X:1200"}); // in real time
    start(1, kPort);
    window->show();
    PositionPlotPanel& plot = journal->plotView();
    for (int i = 0; i < 3; ++i)
        component().RunStep(0, 100);
    EXPECT_EQ(plot.refreshCount(), 0);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    EXPECT_DOUBLE_EQ(journal->journal().trace().points(0, now).back().position, 1500 * 0.0025);

    window->findChild<QAction*>("MnuPositionPlot")->trigger();
    EXPECT_EQ(plot.refreshCount(), 1); // drawn once as it came up
    // A move of about one second, beside a timer of the plot's own period: a
    // busy machine holds both back alike, so the plot draws about as often
    // as that timer fires however busy it is (its own timer starts again
    // after each drawing, so somewhat less).
    const int before = plot.refreshCount();
    int periods = 0;
    QTimer beside;
    QObject::connect(&beside, &QTimer::timeout, [&periods] { ++periods; });
    QElapsedTimer clock;
    clock.start();
    beside.start(PositionPlotPanel::kLiveMs);
    component().RunStep(0, 3000);
    beside.stop();
    const double seconds = double(clock.elapsed()) / 1000.0;
    const int drawn = plot.refreshCount() - before;
    EXPECT_GT(seconds, 0.5);
    EXPECT_LE(drawn, int(seconds * 20) + 2);
    EXPECT_GE(drawn, periods / 2) << periods << " periods";
}

} // namespace
} // namespace orvane::journal
