// The link against the controller simulator on a real pseudo-terminal,
// reached as a numbered serial port through SerialPorts.ini.

#include "logic/link/controllerlink.h"
#include "logic/link/protocol.h"
#include "logic/link/serialportmap.h"
#include "processtimes.h"
#include "profilefile.h"
#include "simulatorprocess.h"

#include <QDir>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tarnix;
using tarnix::testing::processCpuSeconds;
using tarnix::testing::SimulatorProcess;
using tarnix::testing::Stopwatch;

namespace {

// The port number the simulator registers in its SerialPorts.ini, which the link then opens by
// number.
constexpr int kPort = 7;

// Each test starts its own simulator through connect(). The link is a plain member, so the same
// object is closed in TearDown and can be opened again for the next case.
class SimulatorLinkTest : public ::testing::Test {
protected:
    // Starts the simulator with the options and opens port kPort on it.
    void connect(const QStringList& options)
    {
        // A failed ASSERT inside this void helper returns from connect() only, so the test body
        // still runs, on a link that is not open.
        simulator = std::make_unique<SimulatorProcess>(kPort, options);
        QString reason;
        ASSERT_TRUE(simulator->start(&reason)) << reason.toStdString();
        // Points the channel's port lookup at the simulator's folder, so that port kPort resolves
        // through the map file the simulator wrote there.
        link.channel().setFilePlaces(FilePlaces::inFolder(simulator->folder()));
        ASSERT_TRUE(link.open(kPort, &reason)) << reason.toStdString();
        link.setTimeouts({1.0, 1.0, 1.0, 3.0, 0.1});
    }

    // The link is closed before the simulator process is destroyed.
    // FaultyAnswersAsTheLinkCollectsThem also calls this between its cases, and gtest calls it
    // once more afterwards, which only closes a link already closed and resets a null pointer.
    void TearDown() override
    {
        link.close();
        simulator.reset();
    }

    QString exchange(const QString& command, int mode, double seconds)
    {
        link.Exchange(command, mode, seconds);
        return link.strReply();
    }

    QString portEntry() const
    {
        // Reads the map entry for kPort straight from the file. It is empty once the simulator has
        // removed its entry on exit, as the hang-up test checks.
        return ReadIniValue(QLatin1String(kPortMapSection), portMapKey(kPort),
            QDir(simulator->folder()).filePath(QLatin1String(kPortMapFileName)));
    }

    std::unique_ptr<SimulatorProcess> simulator;
    ControllerLink link;
};

TEST_F(SimulatorLinkTest, HandshakeAlsoAfterTheClientReopensThePort)
{
    connect({});
    EXPECT_EQ(portEntry(), simulator->devicePath());
    // The reply holds the echoed command with its CR, followed by "OK" LF.
    EXPECT_EQ(exchange(protocol::handshakeCommand(), protocol::LineReply, 1), QStringLiteral("?R\rOK\n"));
    EXPECT_TRUE(link.blnReplyDone());

    link.close();
    ASSERT_TRUE(link.open(kPort));
    EXPECT_TRUE(protocol::isHandshakeReply(exchange(protocol::handshakeCommand(), protocol::LineReply, 1)));
    // The simulator logs each command it receives, so the handshake sent after reopening appears a
    // second time.
    EXPECT_EQ(simulator->loggedCommands(), QStringList({"?R", "?R"}));
}

TEST_F(SimulatorLinkTest, SpeedIsSetAndReadBack)
{
    connect({"--speed", "3"});
    EXPECT_EQ(protocol::ReplyNumber(exchange(protocol::speedQueryCommand(), protocol::LineReply, 1)), 3);
    exchange(protocol::setSpeedCommand(200), protocol::LineReply, 1);
    EXPECT_TRUE(link.blnReplyDone());
    EXPECT_EQ(protocol::ReplyNumber(exchange(protocol::speedQueryCommand(), protocol::LineReply, 1)), 200);
}

TEST_F(SimulatorLinkTest, MoveIsAwaitedToItsEndAndThePositionReadBack)
{
    // 30856 steps at speed 100 take ten seconds, half a second at twenty times.
    connect({"--speed", "100", "--time-scale", "20", "--position", "r:-500"});
    // Starting from -500 on axis r, a relative move of +30856 ends at 30356. ReplyNumber drops the
    // sign, so the '+' is checked separately with positionSign.
    EXPECT_EQ(exchange(protocol::moveCommand(3, 30856), protocol::MotionReply, 3), QStringLiteral("r+30856\rOK\n"));
    EXPECT_TRUE(link.blnReplyDone());
    const QString position = exchange(protocol::positionQueryCommand(3), protocol::LineReply, 1);
    EXPECT_EQ(protocol::positionSign(position), u'+');
    EXPECT_EQ(protocol::ReplyNumber(position), 30356);
}

TEST_F(SimulatorLinkTest, HardwareLimitEndsTheMotionReply)
{
    connect({"--speed", "255", "--time-scale", "20", "--limit", "Y:-1000:1000"});
    // With limits of -1000 and 1000 on Y, a move of -5000 stops at -1000 and the motion reply ends
    // with "ERR1". The position then reads back as '-' and 1000.
    EXPECT_EQ(exchange(protocol::moveCommand(1, -5000), protocol::MotionReply, 3), QStringLiteral("Y-5000\rERR1\n"));
    const QString position = exchange(protocol::positionQueryCommand(1), protocol::LineReply, 1);
    EXPECT_EQ(protocol::positionSign(position), u'-');
    EXPECT_EQ(protocol::ReplyNumber(position), 1000);
}

TEST_F(SimulatorLinkTest, StopWrittenDuringAMoveCompletesItsReply)
{
    connect({"--speed", "100"}); // 100000 steps would take half a minute
    // The timer uses the link as its context and fires while Exchange waits with the event loop
    // running. The stop therefore goes out during the move, and its echo and "OK" complete the
    // move's motion reply.
    QTimer::singleShot(300, &link, [this] { link.writeCommand(protocol::stopCommand()); });
    EXPECT_EQ(exchange(protocol::moveCommand(0, 100000), protocol::MotionReply, 3), QStringLiteral("X+100000\rS\rOK\n"));
    EXPECT_TRUE(link.blnReplyDone());
    const auto stoppedAt = protocol::ReplyNumber(exchange(protocol::positionQueryCommand(0), protocol::LineReply, 1));
    ASSERT_TRUE(stoppedAt);
    EXPECT_GT(*stoppedAt, 0);
    EXPECT_LT(*stoppedAt, 100000);
    // For axis 0 the position query is "?X". The log shows that the stop reached the simulator
    // between the move and the query.
    EXPECT_EQ(simulator->loggedCommands(), QStringList({"X+100000", "S", "?X"}));
}

TEST_F(SimulatorLinkTest, FaultyAnswersAsTheLinkCollectsThem)
{
    struct Case {
        const char* fault;
        QString command;
        const char* buffer;
        bool done;
    };
    // One row per simulator fault, each with the buffer the link ends up with. Only "silent"
    // leaves the buffer empty and the reply not done.
    const Case cases[] = {
        {"split", protocol::speedQueryCommand(), "?V\rV100\n", true},
        {"late:300", protocol::speedQueryCommand(), "?V\rV100\n", true},
        {"garbage", protocol::handshakeCommand(), "?R\r#~*OK\n", true},
        {"bad-handshake", protocol::handshakeCommand(), "?R\rERR5\n", true},
        {"silent", protocol::handshakeCommand(), "", false},
    };
    for (const auto& c : cases) {
        connect({"--fault", c.fault});
        EXPECT_EQ(exchange(c.command, protocol::LineReply, 1), QString::fromLatin1(c.buffer)) << c.fault;
        EXPECT_EQ(link.blnReplyDone(), c.done) << c.fault;
        EXPECT_EQ(simulator->loggedCommands(), QStringList(c.command)) << c.fault;
        // Called by hand so that the next connect() starts a fresh simulator on a closed link.
        TearDown();
    }
}

TEST_F(SimulatorLinkTest, HangUpDuringAWaitEndsItAtOnce)
{
    // The simulator goes away a quarter of a second into a half-second move;
    // the wait, good for 20 seconds, ends with it.
    connect({"--speed", "100", "--time-scale", "20", "--fault", "hangup-in-motion"});
    // Counts the channel's lost signals, to check that the hang-up is reported once.
    QSignalSpy lost(&link.channel(), &SerialChannel::lost);
    const double cpuBefore = processCpuSeconds();
    const Stopwatch stopwatch;
    EXPECT_THROW(link.Exchange(protocol::moveCommand(0, 30856), protocol::MotionReply, 20), LinkError);
    const double waited = stopwatch.seconds();
    EXPECT_FALSE(link.blnReplyDone());
    EXPECT_EQ(link.strReply(), QStringLiteral("X+30856\r"));
    EXPECT_LT(waited, 5.0);
    // A wait that polled a dead device in a loop would burn a whole core.
    EXPECT_LT(processCpuSeconds() - cpuBefore, 0.5 * waited);
    EXPECT_EQ(lost.count(), 1);
    EXPECT_FALSE(link.isOpen());
    EXPECT_THROW(link.writeCommand(protocol::speedQueryCommand()), LinkError);
    ASSERT_TRUE(simulator->waitForExit(30000));
    // The simulator removes its port entry when it exits, so the map no longer names the
    // pseudo-terminal.
    EXPECT_TRUE(portEntry().isEmpty());
}

} // namespace
