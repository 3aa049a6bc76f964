// One control owner: the window by default, one client at a time, back to
// the window when the owner lets go, goes away, or the window stops.

#include "serverfixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>

namespace orvane::remote::testing {
namespace {

using Control = ServerFixture;

// Parameters of a move of X by a relative amount.
QJsonObject moveX(double by) { return {{QStringLiteral("axis"), QStringLiteral("X")}, {QStringLiteral("by"), by}}; }

TEST_F(Control, OnlyTheOwnerMovesAndASecondClientIsToldWhoHasIt)
{
    auto a = client();
    // Before any take the window owns control, so a client's move is refused as not-owner.
    EXPECT_EQ(errorReason(a->call(QStringLiteral("axis.move"), moveX(1))), QLatin1String("not-owner"));
    // The note given with the take is what a refused client is later shown.
    EXPECT_EQ(errorCode(a->call(QStringLiteral("control.take"), {{QStringLiteral("note"), QStringLiteral("scan")}})), 0);
    // control.state tells the caller through "yours" whether it holds control.
    EXPECT_TRUE(resultOf(a->call(QStringLiteral("control.state"))).value(QLatin1String("yours")).toBool());

    auto b = client();
    const QJsonObject refused = b->call(QStringLiteral("control.take"));
    // A take while another client holds control gets 1011 and held-by-script; the message names
    // the holder's note and this process's id.
    EXPECT_EQ(errorCode(refused), 1011);
    EXPECT_EQ(errorReason(refused), QLatin1String("held-by-script"));
    const QString message = errorMessage(refused);
    EXPECT_TRUE(message.contains(QLatin1String("scan"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::number(QCoreApplication::applicationPid()))) << message.toStdString();
    // A client that is not the owner gets 1010 for motion and for release alike.
    EXPECT_EQ(errorCode(b->call(QStringLiteral("axis.move"), moveX(1))), 1010);
    EXPECT_EQ(errorCode(b->call(QStringLiteral("control.release"))), 1010);
    // Reading is for everyone.
    EXPECT_EQ(errorCode(b->call(QStringLiteral("axis.read"), {{QStringLiteral("axis"), 0}})), 0);

    // Control goes back to the window after the release; the check polls with eventually before b
    // takes it.
    EXPECT_EQ(errorCode(a->call(QStringLiteral("control.release"))), 0);
    EXPECT_TRUE(eventually([this] { return server->owner().window(); }));
    EXPECT_EQ(errorCode(b->call(QStringLiteral("control.take"))), 0);
}

TEST_F(Control, IsTakenOnlyWhileNothingMovesAndNoProjectRuns)
{
    auto c = client();
    // A busy device counts as motion even though no client started it, so the take is refused as
    // moving.
    onServer([&] { device->isBusy = true; }); // the window's own move
    EXPECT_EQ(errorReason(c->call(QStringLiteral("control.take"))), QLatin1String("moving"));
    onServer([&] {
        device->isBusy = false;
        // Busy is cleared in the same step, so only the running project stands in the way of the
        // take.
        project->isRunning = true;
    });
    EXPECT_EQ(errorReason(c->call(QStringLiteral("control.take"))), QLatin1String("project-running"));
    onServer([&] { project->isRunning = false; });
    EXPECT_EQ(errorCode(c->call(QStringLiteral("control.take"))), 0);
}

TEST_F(Control, IsNotReleasedWhileTheOwnersMotionRuns)
{
    // Moves last 5000 ms, so the release below comes while the motion still runs.
    onServer([&] { device->moveMilliseconds = 5000; });
    auto o = owner();
    // The move is answered with an op number while the motion goes on; the number is needed to
    // cancel it.
    const int op = resultOf(o->call(QStringLiteral("axis.move"), moveX(1))).value(QLatin1String("op")).toInt();
    ASSERT_TRUE(eventually([this] { return device->isBusy; }));
    const QJsonObject refused = o->call(QStringLiteral("control.release"));
    EXPECT_EQ(errorCode(refused), 1011);
    EXPECT_EQ(errorReason(refused), QLatin1String("moving"));
    // The refused release leaves control with the client.
    EXPECT_FALSE(server->owner().window());
    // Cancelling by op number ends the motion; once op.done has come the release succeeds.
    EXPECT_EQ(errorCode(o->call(QStringLiteral("op.cancel"), {{QStringLiteral("op"), op}})), 0);
    ASSERT_TRUE(o->notification(QStringLiteral("op.done")));
    EXPECT_EQ(errorCode(o->call(QStringLiteral("control.release"))), 0);
}

// An attempt of the reconnection keeps the component busy: that is no motion.
TEST_F(Control, WhileTheStationReconnectsControlAndMotionAreRefusedAsReconnecting)
{
    FakeStation station;
    // The server is given a fake station, so the test decides the station's state.
    onServer([&] { server->setStation(&station); });
    auto o = owner();
    onServer([&] {
        station.current = StationState::Reconnecting;
        device->isConnected = false;
        device->isBusy = true;
    });
    // Motion, speed, project and connection requests, each with its parameters; station.connect is
    // refused too, so no second attempt starts.
    const std::pair<const char*, QJsonObject> requests[] = {
        {"axis.move", moveX(1)},
        {"axis.home", {{QStringLiteral("axis"), QStringLiteral("X")}}},
        {"speed.set", {{QStringLiteral("number"), 10}}},
        {"project.run", {}},
        {"station.connect", {}},
    };
    for (const auto& [method, params] : requests) {
        const QJsonObject refused = o->call(QLatin1String(method), params);
        // Every request gets the same code, reason and message while the station reconnects.
        EXPECT_EQ(errorCode(refused), 1020) << method;
        EXPECT_EQ(errorReason(refused), QLatin1String("reconnecting")) << method;
        EXPECT_EQ(errorMessage(refused), QLatin1String("Reconnecting.")) << method;
    }
    // Giving up control still works while reconnecting.
    ASSERT_EQ(errorCode(o->call(QStringLiteral("control.release"))), 0);
    auto c = client();
    const QJsonObject take = c->call(QStringLiteral("control.take"));
    // A take is refused with the take's code 1011, not the requests' 1020, but with the same
    // reason.
    EXPECT_EQ(errorCode(take), 1011);
    EXPECT_EQ(errorReason(take), QLatin1String("reconnecting"));
    EXPECT_EQ(errorMessage(take), QLatin1String("Reconnecting."));
    // Reading the station's status is open to a client without control.
    EXPECT_EQ(resultOf(c->call(QStringLiteral("station.status"))).value(QLatin1String("state")),
              QJsonValue(QStringLiteral("reconnecting")));
    // Busy is cleared so the fixture ends idle; none of the refused requests reached the station
    // or the device.
    onServer([&] {
        device->isBusy = false;
        EXPECT_EQ(station.connects, 0);
        EXPECT_TRUE(device->calls.isEmpty());
    });
}

// The answer comes when the attempt ended; one attempt at a time.
TEST_F(Control, StationConnectAnswersWhenItsAttemptEnded)
{
    FakeStation station;
    onServer([&] {
        server->setStation(&station);
        // Disconnected, so station.connect starts an attempt.
        device->isConnected = false;
    });
    auto o = owner();
    // Both requests go in one write, so the second arrives while the first one's attempt still
    // runs.
    o->sendRaw(R"({"jsonrpc":"2.0","id":100,"method":"station.connect"})"
               "\n"
               R"({"jsonrpc":"2.0","id":101,"method":"station.connect"})"
               "\n");
    const auto first = o->nextLine(5000);
    ASSERT_TRUE(first);
    // The second is answered first, with 1021: an attempt is already under way.
    EXPECT_EQ(first->value(QLatin1String("id")), QJsonValue(101));
    EXPECT_EQ(errorCode(*first), 1021);
    const auto second = o->nextLine(5000);
    ASSERT_TRUE(second);
    // The first is answered once its attempt ended, with connected true and the message.
    EXPECT_EQ(second->value(QLatin1String("id")), QJsonValue(100));
    EXPECT_EQ(resultOf(*second), (QJsonObject{{QStringLiteral("connected"), true},
                                              {QStringLiteral("message"), QStringLiteral("Reconnected.")}}));
    EXPECT_EQ(resultOf(o->call(QStringLiteral("station.status"))).value(QLatin1String("state")),
              QJsonValue(QStringLiteral("connected")));
    // Connected: nothing to do.
    const QJsonObject again = resultOf(o->call(QStringLiteral("station.connect")));
    // While connected, station.connect answers at once and names the port.
    EXPECT_EQ(again.value(QLatin1String("connected")), QJsonValue(true));
    EXPECT_EQ(again.value(QLatin1String("message")).toString(),
              QLatin1String("The controller on serial port 1 is connected already."));
    // Of the three station.connect calls only the first started an attempt on the station.
    bool once = false;
    onServer([&] { once = station.connects == 1; });
    EXPECT_TRUE(once);
}

TEST_F(Control, TheOwnerGoingAwayStopsItsMoveAndGivesControlToTheWindow)
{
    onServer([&] { device->moveMilliseconds = 5000; });
    // The watcher subscribes to the control topic, so it receives every change of owner.
    auto watcher = client();
    watcher->call(QStringLiteral("subscribe"), {{QStringLiteral("topics"), QJsonArray{QStringLiteral("control")}}});
    auto o = owner();
    ASSERT_EQ(errorCode(o->call(QStringLiteral("axis.move"), moveX(1))), 0);
    ASSERT_TRUE(eventually([this] { return device->isBusy; }));
    // Destroying the owner's client closes its connection while its move runs.
    o.reset();
    // The server stops the running move exactly once and hands control to the window.
    EXPECT_TRUE(eventually([this] { return device->stops == 1 && !device->isBusy && server->owner().window(); }));
    // The first event is the owner's own take; the second tells of the owner going away and names
    // the window as owner.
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
    // The script hears of the change of control first, then of its op ending as stopped by the
    // window.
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
    // Control is the window's after its stop, so the script's next move is refused with 1010.
    EXPECT_EQ(errorCode(o->call(QStringLiteral("axis.move"), moveX(1))), 1010);
}

// The auto-run panel's Stop stops only a project: the server stops a
// script's motion itself, and says "window" only when the motion stopped.
TEST_F(Control, AStopInTheWindowThatDidNotStopTheMotionStopsItOnTheController)
{
    // A move of 60000 ms, so the motion still runs when only the server is told of the stop.
    onServer([&] { device->moveMilliseconds = 60000; });
    auto o = owner();
    ASSERT_EQ(errorCode(o->call(QStringLiteral("axis.move"), moveX(1))), 0);
    ASSERT_TRUE(eventually([this] { return device->isBusy; }));
    // The device is not stopped here; the server has to stop it.
    onServer([&] { server->windowStopped(); });
    const QJsonObject done = paramsOf(o->notification(QStringLiteral("op.done"), 10000));
    EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String("stopped"));
    EXPECT_EQ(done.value(QLatin1String("reason")).toString(), QLatin1String("window"));
    // The server issued exactly one stop to the device.
    onServer([&] { EXPECT_EQ(device->stops, 1); });
}

// A lost device is the loss, not the user's stop, and control stays with the
// script; a stop that comes when the move has ended stopped nothing.
TEST_F(Control, AWindowStopIsNamedOnlyWhenTheMotionStoppedAndALossAsALoss)
{
    // Each case gives how the device ends the run, whether it is connected at the stop, and the
    // outcome and reason op.done must carry, with null for no reason.
    struct Case {
        std::optional<MotionEnd> end;
        bool connected;
        const char* outcome;
        const char* reason;
    };
    // Lost and disconnected, the end reads as failed with device-lost; ended normally while
    // connected, the stop stopped nothing, so the op is done without a reason.
    const Case cases[] = {
        {MotionEnd{MotionEnd::Outcome::Failed, QStringLiteral("device-lost"), QStringLiteral("the device went away"), false},
         false, "failed", "device-lost"},
        {MotionEnd{MotionEnd::Outcome::Done, {}, {}, true}, true, "done", nullptr},
    };
    onServer([&] { device->moveMilliseconds = 60000; });
    auto o = owner();
    for (const Case& k : cases) {
        // Sets how the next run of the device ends.
        onServer([&] { device->failure = k.end; });
        ASSERT_EQ(errorCode(o->call(QStringLiteral("axis.move"), moveX(1))), 0);
        ASSERT_TRUE(eventually([this] { return device->isBusy; }));
        onServer([&] {
            device->isConnected = k.connected;
            server->windowStopped();
            if (!k.connected)
                device->stopRun(); // the loss ends the motion
        });
        const QJsonObject done = paramsOf(o->notification(QStringLiteral("op.done"), 10000));
        EXPECT_EQ(done.value(QLatin1String("outcome")).toString(), QLatin1String(k.outcome));
        EXPECT_EQ(done.value(QLatin1String("reason")), k.reason ? QJsonValue(QLatin1String(k.reason)) : QJsonValue());
        // Connected again before the next case's move.
        onServer([&] { device->isConnected = true; });
    }
    // The loss left control with the script (its second move was taken);
    // the user's stop took it back.
    EXPECT_EQ(paramsOf(o->notification(QStringLiteral("event.control"))).value(QLatin1String("reason")).toString(),
              QLatin1String("window-stop"));
}

// Taking control back from the menu tells the owner with taken-back, then the window owns control.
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

// Stopping the server drops every client, returns control to the window and removes the socket
// file.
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
