// The headless controller on its own: no widget exists in this program (it
// links the logic library and QtCore only). Every sequence runs against the
// controller simulator on a real pseudo-terminal, or a scripted controller
// where exact bytes matter.

#include "logic/controller/stagecontroller.h"

#include "logic/link/serialportmap.h"
#include "parameterfiles.h"
#include "scriptedchannel.h"
#include "simulatorprocess.h"

#include "profilefile.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace tarnix::testing {
namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double secondsTaken(F&& call)
{
    const auto start = Clock::now();
    call();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The controller is released, not deleted: a wrapper that releases it at the
// end of a test unless the test released it itself.
struct ControllerHandle {
    QPointer<StageController> controller = new StageController;
    ~ControllerHandle() { StageController::release(controller); }
    StageController* operator->() const
    {
        StageController* live = controller.data();
        if (live == nullptr)
            std::abort(); // the test released it and used it after
        return live;
    }
};

class StageControllerTest : public ::testing::Test {
protected:
    static constexpr int kPort = 6;

    StageControllerTest()
    {
        c->setMessageSink([this](const Message& message) {
            shown.append(message.text);
            return MessageAnswer::Ok;
        });
        c->setLinkTimeouts({.connectHandshake = 1.0, .handshake = 0.5, .lineReply = 0.5, .motionReply = 20.0,
                            .stopPause = 0.2});
    }
    void startSimulator(const QStringList& options)
    {
        simulator = std::make_unique<SimulatorProcess>(kPort, options);
        QString error;
        ASSERT_TRUE(simulator->start(&error)) << error.toStdString();
        c->setFilePlaces(FilePlaces::inFolder(simulator->folder()));
    }

    ControllerHandle c;
    QStringList shown;
    std::unique_ptr<SimulatorProcess> simulator;
};

TEST_F(StageControllerTest, ConnectionLoadsTheRecordsAndAnnouncesEachStep)
{
    startSimulator({"--speed", "100", "--position", "X:1200", "--position", "r:7000"});
    writeAxisParameters(simulator->folder(), kPort, 0, translationStageInMillimetres());
    writeAxisParameters(simulator->folder(), kPort, 3, goniometerInDegrees(1000));
    QSignalSpy connected(c.controller.data(), &StageController::connectionChanged);
    QSignalSpy loaded(c.controller.data(), &StageController::axisLoaded);
    QSignalSpy read(c.controller.data(), &StageController::axesRead);
    QSignalSpy busy(c.controller.data(), &StageController::busyChanged);

    c->PortOpen(kPort);

    EXPECT_TRUE(shown.isEmpty()) << shown.value(0).toStdString();
    EXPECT_TRUE(c->blnConnectStatus());
    EXPECT_TRUE(c->blnParameterFlag());
    EXPECT_FALSE(c->blnBusyStatus());
    EXPECT_EQ(connected.count(), 1);
    EXPECT_EQ(loaded.count(), kAxisCount);
    EXPECT_EQ(read.count(), 1);
    EXPECT_EQ(busy.count(), 2); // true while connecting, then false
    EXPECT_EQ(c->intSpeed(), 100);
    EXPECT_EQ(c->axis(0).lngStep, 1200);
    EXPECT_DOUBLE_EQ(c->axis(0).dblPos, 1200 * 0.0025);
    EXPECT_DOUBLE_EQ(c->axis(3).dblPos, (7000 - 1000) * 0.00125);
    EXPECT_DOUBLE_EQ(c->axis(0).dblSpeed, 101 * 22000 * 0.0025 / 720);
    EXPECT_EQ(c->axis(1).dblMinDisplace, -1.0);
    EXPECT_EQ(simulator->loggedCommands(), QStringList({"?R", "?V", "?X", "?r", "?H"}));
}

TEST_F(StageControllerTest, MovesSpeedAndHomingAnnounceWhatChanged)
{
    startSimulator({"--speed", "100", "--time-scale", "50", "--position", "r:7000"});
    writeAxisParameters(simulator->folder(), kPort, 0, translationStageInMillimetres());
    writeAxisParameters(simulator->folder(), kPort, 3, goniometerInDegrees(5000));
    c->PortOpen(kPort);
    ASSERT_TRUE(c->blnConnectStatus());
    QSignalSpy animation(c.controller.data(), &StageController::animationStarted);
    QSignalSpy position(c.controller.data(), &StageController::positionChanged);
    QSignalSpy speed(c.controller.data(), &StageController::speedChanged);
    QSignalSpy flags(c.controller.data(), &StageController::zeroFlagsChanged);

    c->RunPos(0, 1.0);
    EXPECT_EQ(c->axis(0).lngStep, 400);
    EXPECT_EQ(animation.count(), 1);
    EXPECT_EQ(position.count(), 1);
    EXPECT_EQ(position.first().first().toInt(), 0);

    c->ChangeSpeed(200);
    EXPECT_EQ(speed.count(), 1);
    EXPECT_EQ(c->intSpeed(), 200);
    EXPECT_DOUBLE_EQ(c->axis(0).dblSpeed, 201 * 22000 * 0.0025 / 720);
    EXPECT_EQ(c->axis(1).dblSpeed, -1.0);

    // A goniometer with a reference zero: the controller homes, the
    // component moves back to where the axis was.
    std::int16_t mode = 1;
    c->RunZero(3, mode);
    EXPECT_EQ(flags.count(), 1);
    EXPECT_EQ(c->axis(3).lngStep, 7000);
    EXPECT_FALSE(c->blnBusyStatus());
    EXPECT_EQ(simulator->loggedCommands().mid(5),
              QStringList({"X+400", "?X", "V200", "?V", "Hr0", "?H", "r+7000", "?r"}));
    EXPECT_TRUE(shown.isEmpty()) << shown.value(0).toStdString();
}

TEST_F(StageControllerTest, DeviceGoneDuringAMoveEndsItAtOnceAndKeepsTheLastPosition)
{
    startSimulator({"--speed", "100", "--time-scale", "20", "--fault", "hangup-in-motion", "--position", "X:800"});
    writeAxisParameters(simulator->folder(), kPort, 0, translationStageInMillimetres());
    c->PortOpen(kPort);
    ASSERT_TRUE(c->blnConnectStatus());
    QSignalSpy position(c.controller.data(), &StageController::positionChanged);
    c->setLinkTimeouts({.motionReply = 1000.0});

    const double took = secondsTaken([&] { c->RunStep(0, 300000); });

    EXPECT_LT(took, 10.0); // not the 1000 s of the motion time-out
    EXPECT_FALSE(c->blnBusyStatus());
    EXPECT_FALSE(c->blnConnectStatus());
    EXPECT_EQ(c->axis(0).lngStep, 800);
    EXPECT_EQ(position.count(), 1); // the display shows the last known position again
    EXPECT_FALSE(c->lastConnectionError().isEmpty());
    EXPECT_TRUE(shown.isEmpty()) << shown.value(0).toStdString();
}

TEST_F(StageControllerTest, ReleasedDuringAWaitTheCallReturnsAndTheControllerGoes)
{
    startSimulator({"--speed", "0"});
    writeAxisParameters(simulator->folder(), kPort, 0, translationStageInMillimetres());
    c->PortOpen(kPort);
    ASSERT_TRUE(c->blnConnectStatus());
    QPointer<StageController> watched = c.controller;
    QTimer::singleShot(100, [&] { StageController::release(watched); });

    const double took = secondsTaken([&] { watched->RunStep(0, 1000000); });

    EXPECT_LT(took, 10.0);
    EXPECT_TRUE(watched.isNull()); // deleted by the call that was waiting
}

TEST_F(StageControllerTest, StopAlwaysReachesTheControllerAndAnUnconfiguredPortAlsoPrompts)
{
    auto owned = std::make_unique<ScriptedChannel>();
    ScriptedChannel* channel = owned.get();
    channel->answerAsIdleController();
    c->setChannel(std::move(owned));
    QTemporaryDir empty; // no parameter file: nothing configured
    c->setFilePlaces(FilePlaces::inFolder(empty.path()));
    QSignalSpy settings(c.controller.data(), &StageController::settingsRequested);
    c->PortOpen(3);
    ASSERT_TRUE(c->blnConnectStatus());
    ASSERT_FALSE(c->blnParameterFlag());
    EXPECT_EQ(settings.count(), 1);
    shown.clear();

    // A host moves the unconfigured axis and stops it.
    channel->answer("S", {{"S\rOK\n", 10}});
    QTimer::singleShot(50, [&] { c->StopRun(); });
    c->RunStep(0, 100000);

    EXPECT_TRUE(channel->written.contains("X+100000\rS\r"));
    EXPECT_FALSE(c->blnBusyStatus());
    EXPECT_EQ(settings.count(), 2);
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(StageControllerTest, ConnectionErrorsNameTheCauseInTheLanguageInForce)
{
    // Port 6 is the simulator (silent: it never answers), port 7 its device
    // opened a second time, port 8 a plain file, port 9 a missing device.
    startSimulator({"--fault", "silent"});
    const QString folder = simulator->folder();
    QFile plain(folder + QStringLiteral("/not-a-port"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString map = c->filePlaces().configPath(QString::fromLatin1(kPortMapFileName));
    const QString section = QString::fromLatin1(kPortMapSection);
    ASSERT_TRUE(WriteIniValue(section, portMapKey(7), simulator->devicePath(), map));
    ASSERT_TRUE(WriteIniValue(section, portMapKey(8), plain.fileName(), map));
    ASSERT_TRUE(WriteIniValue(section, portMapKey(9), QStringLiteral("/dev/no-such-serial-device"), map));
    ControllerLink holder; // another program holding the simulator's device
    holder.channel().setFilePlaces(c->filePlaces());
    ASSERT_TRUE(holder.open(kPort));

    struct Case {
        std::int16_t port;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {7, "in use by another program", "正被其他程序占用"},
        {8, "is not a serial port", "不是串口"},
        {9, "no such device", "设备不存在"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.port);
        c->setIntLanguage(1);
        c->PortOpen(row.port);
        EXPECT_FALSE(c->blnConnectStatus());
        EXPECT_TRUE(c->lastConnectionError().contains(QString::fromUtf8(row.english), Qt::CaseInsensitive))
            << c->lastConnectionError().toStdString();
        c->setIntLanguage(0);
        EXPECT_TRUE(c->lastConnectionError().contains(QString::fromUtf8(row.chinese)))
            << c->lastConnectionError().toStdString();
    }
    holder.close();
    c->setIntLanguage(1);
    c->PortOpen(kPort);
    EXPECT_TRUE(c->lastConnectionError().startsWith(QStringLiteral("No controller answering on serial port 6")))
        << c->lastConnectionError().toStdString();
    EXPECT_EQ(shown.size(), 4); // the connection message of every attempt, as before
}

TEST_F(StageControllerTest, AFailedReconnectionLeavesTheComponentDisconnectedAndItsPortClosed)
{
    // Each way a connection's handshake can end without an answer, on a
    // component connected before. What the component says and what its port
    // holds must agree afterwards: a port left open under a component that
    // says it is closed still answers a host's HandShake.
    struct Case {
        const char* name;
        std::function<void(ScriptedChannel&)> arrange;
    };
    const Case cases[] = {
        {"the reply outgrows the buffer",
         [](ScriptedChannel& channel) { channel.answer("?R", {{QByteArray(ControllerLink::kReplyLimit + 1, 'x'), 0}}); }},
        {"the handshake cannot be written", [](ScriptedChannel& channel) { channel.failWrites = true; }},
        {"the device goes away and a host reconnects inside the wait",
         [this](ScriptedChannel& channel) {
             channel.answer("?R", {}); // silent until the device goes away
             QTimer::singleShot(0, [this, &channel] {
                 channel.close();
                 emit channel.lost(QStringLiteral("device removed"));
                 channel.answerAsIdleController();
                 channel.answer("?R", {{"?R\r", 0}, {"OK\n", 20}}); // the echo wakes the wait first
                 c->PortOpen(3);
             });
         }},
    };
    QTemporaryDir empty; // no parameter file: nothing configured
    c->setFilePlaces(FilePlaces::inFolder(empty.path()));
    c->setLinkTimeouts({.connectHandshake = 30.0, .handshake = 30.0, .lineReply = 30.0});
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto owned = std::make_unique<ScriptedChannel>();
        ScriptedChannel& channel = *owned;
        channel.answerAsIdleController();
        c->setChannel(std::move(owned));
        c->PortOpen(3);
        ASSERT_TRUE(c->blnConnectStatus());

        row.arrange(channel);
        c->PortOpen(3);

        EXPECT_FALSE(c->blnConnectStatus());
        EXPECT_FALSE(channel.isOpen());
        EXPECT_FALSE(c->blnBusyStatus());
    }
}

} // namespace
} // namespace tarnix::testing
