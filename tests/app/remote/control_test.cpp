// One control owner: the window by default, one client at a time, back to
// the window when the owner lets go, goes away, or the window stops.

#include "serverfixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>

namespace orvane::remote::testing {
namespace {

using Control = ServerFixture;

QJsonObject moveX(double by) { return {{QStringLiteral("axis"), QStringLiteral("X")}, {QStringLiteral("by"), by}}; }

TEST_F(Control, OnlyTheOwnerMovesAndASecondClientIsToldWhoHasIt)
{
    auto a = client();
    EXPECT_EQ(errorReason(a->call(QStringLiteral("axis.move"), moveX(1))), QLatin1String("not-owner"));
    EXPECT_EQ(errorCode(a->call(QStringLiteral("control.take"), {{QStringLiteral("note"), QStringLiteral("scan")}})), 0);
    EXPECT_TRUE(resultOf(a->call(QStringLiteral("control.state"))).value(QLatin1String("yours")).toBool());

    auto b = client();
    const QJsonObject refused = b->call(QStringLiteral("control.take"));
    EXPECT_EQ(errorCode(refused), 1011);
    EXPECT_EQ(errorReason(refused), QLatin1String("held-by-script"));
    const QString message = errorMessage(refused);
    EXPECT_TRUE(message.contains(QLatin1String("scan"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::number(QCoreApplication::applicationPid()))) << message.toStdString();
    EXPECT_EQ(errorCode(b->call(QStringLiteral("axis.move"), moveX(1))), 1010);
    EXPECT_EQ(errorCode(b->call(QStringLiteral("control.release"))), 1010);
    // Reading is for everyone.
    EXPECT_EQ(errorCode(b->call(QStringLiteral("axis.read"), {{QStringLiteral("axis"), 0}})), 0);

    EXPECT_EQ(errorCode(a->call(QStringLiteral("control.release"))), 0);
    EXPECT_TRUE(eventually([this] { return server->owner().window(); }));
    EXPECT_EQ(errorCode(b->call(QStringLiteral("control.take"))), 0);
}

TEST_F(Control, IsTakenOnlyWhileNothingMovesAndNoProjectRuns)
{
    auto c = client();
    onServer([&] { device->isBusy = true; }); // the window's own move
    EXPECT_EQ(errorReason(c->call(QStringLiteral("control.take"))), QLatin1String("moving"));
    onServer([&] {
        device->isBusy = false;
        project->isRunning = true;
    });
    EXPECT_EQ(errorReason(c->call(QStringLiteral("control.take"))), QLatin1String("project-running"));
    onServer([&] { project->isRunning = false; });
    EXPECT_EQ(errorCode(c->call(QStringLiteral("control.take"))), 0);
}

TEST_F(Control, IsNotReleasedWhileTheOwnersMotionRuns)
{
    onServer([&] { device->moveMilliseconds = 5000; });
    auto o = owner();
    const int op = resultOf(o->call(QStringLiteral("axis.move"), moveX(1))).value(QLatin1String("op")).toInt();
    ASSERT_TRUE(eventually([this] { return device->isBusy; }));
    const QJsonObject refused = o->call(QStringLiteral("control.release"));
    EXPECT_EQ(errorCode(refused), 1011);
    EXPECT_EQ(errorReason(refused), QLatin1String("moving"));
    EXPECT_FALSE(server->owner().window());
    EXPECT_EQ(errorCode(o->call(QStringLiteral("op.cancel"), {{QStringLiteral("op"), op}})), 0);
    ASSERT_TRUE(o->notification(QStringLiteral("op.done")));
    EXPECT_EQ(errorCode(o->call(QStringLiteral("control.release"))), 0);
}

TEST_F(Control, TheOwnerGoingAwayStopsItsMoveAndGivesControlToTheWindow)
{
    onServer([&] { device->moveMilliseconds = 5000; });
    auto watcher = client();
    watcher->call(QStringLiteral("subscribe"), {{QStringLiteral("topics"), QJsonArray{QStringLiteral("control")}}});
    auto o = owner();
    ASSERT_EQ(errorCode(o->call(QStringLiteral("axis.move"), moveX(1))), 0);
    ASSERT_TRUE(eventually([this] { return device->isBusy; }));
    o.reset();
    EXPECT_TRUE(eventually([this] { return device->stops == 1 && !device->isBusy && server->owner().window(); }));
    EXPECT_EQ(paramsOf(watcher->notification(QStringLiteral("event.control"))).value(QLatin1String("reason")),
              QJsonValue(QStringLiteral("taken")));
    const QJsonObject params = paramsOf(watcher->notification(QStringLiteral("event.control")));
    EXPECT_EQ(params.value(QLatin1String("owner")).toString(), QLatin1String("window"));
    EXPECT_EQ(params.value(QLatin1String("reason")).toString(), QLatin1String("owner-gone"));
}

TEST_F(Control, AStopInTheWindowTakesControlBackAndTheScriptIsTold)
{
    onServer([&] { device->moveMilliseconds = 5000; });
    auto o = owner();
    const int op = resultOf(o->call(QStringLiteral("axis.move"), moveX(1))).value(QLatin1String("op")).toInt();
    ASSERT_TRUE(eventually([this] { return device->isBusy; }));
    // The window stops the component itself, then tells the server.
    onServer([&] {
        device->stopRun();
        server->windowStopped();
    });
    const auto control = o->notification(QStringLiteral("event.control"));
    ASSERT_TRUE(control);
    EXPECT_EQ(control->value(QLatin1String("params")).toObject().value(QLatin1String("reason")).toString(),
              QLatin1String("window-stop"));
    const auto done = o->notification(QStringLiteral("op.done"));
    ASSERT_TRUE(done);
    const QJsonObject params = done->value(QLatin1String("params")).toObject();
    EXPECT_EQ(params.value(QLatin1String("op")).toInt(), op);
    EXPECT_EQ(params.value(QLatin1String("outcome")).toString(), QLatin1String("stopped"));
    EXPECT_EQ(params.value(QLatin1String("reason")).toString(), QLatin1String("window"));
    EXPECT_EQ(errorCode(o->call(QStringLiteral("axis.move"), moveX(1))), 1010);
}

TEST_F(Control, TakingBackFromTheMenuTellsTheScript)
{
    auto o = owner();
    onServer([&] { server->takeBackControl(); });
    const auto control = o->notification(QStringLiteral("event.control"));
    ASSERT_TRUE(control);
    EXPECT_EQ(control->value(QLatin1String("params")).toObject().value(QLatin1String("reason")).toString(),
              QLatin1String("taken-back"));
    EXPECT_TRUE(eventually([this] { return server->owner().window(); }));
}

TEST_F(Control, StoppingTheServerDisconnectsEveryoneAndReturnsControl)
{
    auto o = owner();
    onServer([&] { server->stop(); });
    EXPECT_TRUE(o->waitDisconnected());
    EXPECT_TRUE(eventually([this] { return server->owner().window(); }));
    EXPECT_FALSE(QFile::exists(place.socketPath));
}

} // namespace
} // namespace orvane::remote::testing
