// Events: at the rate asked for and only on change; control events at once;
// a project run answered once under way, its end pushed.

#include "projectreport.h"
#include "serverfixture.h"

#include "projectfile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <algorithm>
#include <numeric>

#include <sys/stat.h>
#include <unistd.h>

namespace orvane::remote::testing {
namespace {

using Events = ServerFixture;

// A file of `size` bytes in the folder.
QString projectFile(const QTemporaryDir& folder, const char* name, qint64 size)
{
    QFile file(folder.filePath(QLatin1String(name)));
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        ADD_FAILURE() << "cannot write " << name;
    return file.fileName();
}

QJsonObject topics(std::initializer_list<const char*> names, double rate)
{
    QJsonArray list;
    for (const char* name : names)
        list.append(QLatin1String(name));
    return {{QStringLiteral("topics"), list}, {QStringLiteral("rate"), rate}};
}

// X's estimated count in a position event, when X is moving.
std::optional<double> estimatedStepsOfX(const std::optional<QJsonObject>& event)
{
    for (const QJsonValue axis : paramsOf(event).value(QLatin1String("axes")).toArray()) {
        const QJsonObject a = axis.toObject();
        if (a.value(QLatin1String("axis")).toString() == QLatin1String("X") && a.contains(QLatin1String("estimated_steps")))
            return a.value(QLatin1String("estimated_steps")).toDouble();
    }
    return std::nullopt;
}

// The events' own estimates are the server's clock: X's estimate grows by
// 3080 steps a second (7.7 mm/s) from the start of the move, so the time
// between two events is read from them and not from when they arrive here.
// A busy machine only makes events late, never early.
TEST_F(Events, PositionsComeAtTheRateAskedForWhileTheyChangeAndNotAfter)
{
    constexpr double kStepsPerSecond = 7.7 / 0.0025;
    onServer([&] {
        device->moveMilliseconds = 600000; // ended by stopping it
        project->statusTicks = true;
    });
    auto o = owner();
    auto listener = client();
    ASSERT_EQ(errorCode(listener->call(QStringLiteral("subscribe"), topics({"position"}, 20))), 0);
    ASSERT_TRUE(listener->notification(QStringLiteral("event.position"))); // the present state
    ASSERT_EQ(errorCode(o->call(QStringLiteral("axis.move"),
                                {{QStringLiteral("axis"), QStringLiteral("X")}, {QStringLiteral("by"), 90}})),
              0);
    std::vector<double> seconds; // between events while X's estimate grows
    std::optional<double> previous;
    while (seconds.size() < 12) {
        const auto event = listener->notification(QStringLiteral("event.position"), 10000);
        ASSERT_TRUE(event) << "events stopped while X moved";
        const auto steps = estimatedStepsOfX(event);
        if (steps && previous && *previous > 0) {
            ASSERT_GT(*steps, *previous); // every event while it changes
            seconds.push_back((*steps - *previous) / kStepsPerSecond);
        }
        previous = steps;
    }
    // Never more often than asked: the timer at 50 ms skips a tick that
    // comes less than half a period after the last event.
    for (const double s : seconds)
        EXPECT_GE(s, 0.024);
    EXPECT_GE(std::accumulate(seconds.begin(), seconds.end(), 0.0) / double(seconds.size()), 0.045);
    // And as often as asked: the default rate (10 a second) or slower never
    // puts two events this close.
    EXPECT_LT(*std::min_element(seconds.begin(), seconds.end()), 0.075);

    // Once it stands, nothing more: the project's status, which the fake
    // changes at every read, comes at every later tick of the same timer.
    o->call(QStringLiteral("stop.all"));
    ASSERT_TRUE(o->notification(QStringLiteral("op.done"), 10000));
    ASSERT_EQ(errorCode(listener->call(QStringLiteral("subscribe"), topics({"position", "project"}, 20))), 0);
    // (Events sent before the stop may still be on their way.)
    int ticksAfterTheLast = 0;
    for (int lines = 0; lines < 200 && ticksAfterTheLast < 10; ++lines) {
        const auto line = listener->nextLine(10000);
        ASSERT_TRUE(line) << "the events stopped";
        const QString method = line->value(QLatin1String("method")).toString();
        if (method == QLatin1String("event.position"))
            ticksAfterTheLast = 0;
        else if (method == QLatin1String("event.project"))
            ++ticksAfterTheLast;
    }
    EXPECT_EQ(ticksAfterTheLast, 10) << "position events went on while X stood";
}

TEST_F(Events, AMovingAxisIsReportedWithItsEstimatedPosition)
{
    onServer([&] { device->moveMilliseconds = 600000; }); // ended by stopping it
    auto o = owner();
    ASSERT_EQ(errorCode(o->call(QStringLiteral("subscribe"), topics({"position", "state"}, 50))), 0);
    ASSERT_EQ(errorCode(o->call(QStringLiteral("axis.move"),
                                {{QStringLiteral("axis"), QStringLiteral("X")}, {QStringLiteral("by"), 0.01}})),
              0);
    // 4 steps at 7.7 mm/s (3080 steps/s) are done long before the controller says so.
    QJsonObject read;
    const QDeadlineTimer deadline(30000);
    do {
        read = resultOf(o->call(QStringLiteral("axis.read"), {{QStringLiteral("axis"), 0}}));
    } while (read.value(QLatin1String("estimated_position")).toDouble() != 0.01 && !deadline.hasExpired());
    EXPECT_TRUE(read.value(QLatin1String("moving")).toBool());
    EXPECT_EQ(read.value(QLatin1String("trust")).toString(), QLatin1String("unknown"));
    EXPECT_DOUBLE_EQ(read.value(QLatin1String("estimated_position")).toDouble(), 0.01);
    const auto state = o->notification(QStringLiteral("event.state"));
    ASSERT_TRUE(state);
    o->call(QStringLiteral("stop.all"));
}

TEST_F(Events, ControlChangesReachListenersAtOnce)
{
    auto listener = client();
    ASSERT_EQ(errorCode(listener->call(QStringLiteral("subscribe"), topics({"control"}, 0.01))), 0);
    auto o = owner(QStringLiteral("raster"));
    // At once: before the answer to the listener's next call (its rate would hold a timed topic for 100 s).
    ASSERT_EQ(errorCode(listener->call(QStringLiteral("control.state"))), 0);
    const auto taken = listener->notification(QStringLiteral("event.control"), 0);
    ASSERT_TRUE(taken);
    const QJsonObject params = taken->value(QLatin1String("params")).toObject();
    EXPECT_EQ(params.value(QLatin1String("owner")).toString(), QLatin1String("script"));
    EXPECT_EQ(params.value(QLatin1String("note")).toString(), QLatin1String("raster"));
    EXPECT_FALSE(params.value(QLatin1String("yours")).toBool());
}

// A client that has hung up is found by the server's next write to it,
// which happens while the server walks its listeners or its waits: the
// departure must not change what is being walked (the position ticks, a
// control change, the end of an operation).
TEST_F(Events, ClientsThatHungUpAreDroppedWhileEventsAndAnswersGoOutToThem)
{
    onServer([&] { device->moveMilliseconds = 600000; }); // ended once they hung up
    auto o = owner();
    auto positions = client();
    ASSERT_EQ(errorCode(positions->call(QStringLiteral("subscribe"), topics({"position", "state"}, 100))), 0);
    ASSERT_TRUE(positions->notification(QStringLiteral("event.position")));
    auto control = client();
    ASSERT_EQ(errorCode(control->call(QStringLiteral("subscribe"), topics({"control", "project"}, 100))), 0);
    auto waiter = client();
    const int op = resultOf(o->call(QStringLiteral("axis.move"),
                                    {{QStringLiteral("axis"), QStringLiteral("X")}, {QStringLiteral("by"), 1}}))
                       .value(QLatin1String("op"))
                       .toInt();
    waiter->sendRaw(R"({"jsonrpc":"2.0","id":5,"method":"op.wait","params":{"op":)" + QByteArray::number(op) + "}}\n");
    ASSERT_EQ(errorCode(waiter->call(QStringLiteral("control.state"))), 0); // the wait is registered by now
    for (LineClient* gone : {positions.get(), control.get(), waiter.get()})
        gone->stopReading();
    onServer([&] {
        device->axes[1].steps += 400; // a new position for the next tick
        server->takeBackControl();    // a control event to every listener
        device->stopRun();            // the end of the operation, to the waiter
    });
    EXPECT_TRUE(o->notification(QStringLiteral("op.done"))); // and the waiter's answer
    EXPECT_TRUE(eventually([this] { return server->clientCount() == 1; }));
    EXPECT_EQ(resultOf(o->call(QStringLiteral("control.state"))).value(QLatin1String("owner")).toString(),
              QLatin1String("window"));
}

// project.open takes a regular file of at most a mebibyte that the user may
// read; anything else is refused at once, before the window opens it (a
// pipe or a device would keep it waiting).
TEST_F(Events, AProjectIsOpenedOnlyFromARegularReadableFileOfAtMostAMebibyte)
{
    const QString folder = runtime.filePath(QStringLiteral("folder.arp"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString pipe = runtime.filePath(QStringLiteral("pipe.arp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString locked = projectFile(runtime, "locked.arp", 10);
    ::chmod(QFile::encodeName(locked).constData(), 0);
    const QString zero = QStringLiteral("/dev/zero");
    struct Case {
        QString path;
        const char* reason;
        const char* english;
        const char* chinese;
    };
    std::vector<Case> cases = {
        {folder, "not-a-file", "is not a regular file", "不是普通文件"},
        {pipe, "not-a-file", "is not a regular file", "不是普通文件"},
        {zero, "not-a-file", "is not a regular file", "不是普通文件"},
        {projectFile(runtime, "huge.arp", kLargestProjectFile + 1), "file-too-large", "larger than 1024 KiB",
         "大于 1024 KiB"},
    };
    if (::geteuid() != 0) // the superuser reads everything
        cases.push_back({locked, "file-not-readable", "may not be read", "无权读取"});
    auto o = owner();
    for (const bool english : {true, false}) {
        onServer([&] { device->inEnglish = english; });
        for (const Case& c : cases) {
            const QJsonObject answer = o->call(QStringLiteral("project.open"), {{QStringLiteral("path"), c.path}});
            EXPECT_EQ(errorCode(answer), 1040) << c.path.toStdString();
            EXPECT_EQ(errorReason(answer), QLatin1String(c.reason)) << c.path.toStdString();
            const QString message = errorMessage(answer);
            EXPECT_TRUE(message.contains(c.path) && message.contains(QString::fromUtf8(english ? c.english : c.chinese)))
                << message.toStdString();
        }
    }
    onServer([&] { EXPECT_TRUE(project->opened.isEmpty()); });
    const QString largest = projectFile(runtime, "largest.arp", kLargestProjectFile);
    EXPECT_EQ(errorCode(o->call(QStringLiteral("project.open"), {{QStringLiteral("path"), largest}})), 0);
}

TEST_F(Events, AProjectRunIsAnsweredOnceUnderWayAndItsEndIsPushed)
{
    auto o = owner();
    const QString text = projectFile(runtime, "a.txt", 10);
    EXPECT_EQ(errorReason(o->call(QStringLiteral("project.open"), {{QStringLiteral("path"), text}})),
              QLatin1String("project-open"));
    const QString arp = projectFile(runtime, "a.arp", 10);
    ASSERT_EQ(errorCode(o->call(QStringLiteral("project.open"), {{QStringLiteral("path"), arp}})), 0);
    onServer([&] { project->runMilliseconds = 600000; }); // ended below
    const QJsonObject started = o->call(QStringLiteral("project.run"));
    ASSERT_EQ(errorCode(started), 0);
    EXPECT_TRUE(resultOf(started).value(QLatin1String("running")).toBool());
    EXPECT_EQ(errorCode(o->call(QStringLiteral("project.run"))), 1021);
    EXPECT_TRUE(resultOf(o->call(QStringLiteral("project.pause"))).value(QLatin1String("paused")).toBool());
    EXPECT_FALSE(resultOf(o->call(QStringLiteral("project.continue"))).value(QLatin1String("paused")).toBool());
    onServer([&] { project->complete(); });
    const auto end = o->notification(QStringLiteral("event.project"));
    ASSERT_TRUE(end);
    const QJsonObject params = end->value(QLatin1String("params")).toObject();
    EXPECT_EQ(params.value(QLatin1String("outcome")).toString(), QLatin1String("completed"));
    EXPECT_EQ(params.value(QLatin1String("messages")).toArray().first().toString(),
              QLatin1String("The project is completed."));
    EXPECT_EQ(params.value(QLatin1String("run_time")).toString(), QLatin1String("0:00:00.300"));
    EXPECT_EQ(errorCode(o->call(QStringLiteral("project.stop"))), 1041);

    onServer([&] { project->checkRefusal = {QStringLiteral("project-check"), QStringLiteral("Please input a number.")}; });
    const QJsonObject refused = o->call(QStringLiteral("project.run"));
    EXPECT_EQ(errorCode(refused), 1040);
    EXPECT_EQ(errorMessage(refused), QLatin1String("Please input a number."));
}

// The panel shows seconds as short as they go; the protocol pads them.
TEST(RunTime, IsHoursMinutesAndPaddedSecondsWithMilliseconds)
{
    const std::pair<const char*, const char*> cases[] = {
        {"00:00:0.3", "0:00:00.300"},   {"01:02:5.25", "1:02:05.250"}, {"00:00:59.9996", "0:01:00.000"},
        {"123:59:59.999", "123:59:59.999"}, {"", ""},
    };
    for (const auto& [panel, protocol] : cases)
        EXPECT_EQ(runTimeText(QLatin1String(panel)), QLatin1String(protocol)) << panel;
}

TEST_F(Events, AStopFromAnyoneEndsARunAsStopped)
{
    onServer([&] { project->runMilliseconds = 5000; });
    auto o = owner();
    auto other = client();
    ASSERT_EQ(errorCode(o->call(QStringLiteral("project.run"))), 0);
    EXPECT_EQ(errorCode(other->call(QStringLiteral("project.stop"))), 0);
    const auto end = o->notification(QStringLiteral("event.project"));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->value(QLatin1String("params")).toObject().value(QLatin1String("outcome")).toString(),
              QLatin1String("stopped"));
}

} // namespace
} // namespace orvane::remote::testing
