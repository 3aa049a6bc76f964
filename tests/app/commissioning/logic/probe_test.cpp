// The probe against the simulator: a controller answering, silence, garbage,
// a wrong handshake answer, an endless stream, a device that goes away, the
// connected port's device never touched, a refusal of the permissions as the
// user reads it, a cancel; and every device probed one at a time. The
// simulator's log shows that nothing but the handshake is ever sent.

#include "../commissioningtesting.h"

#include "commissioning/logic/commissioningtexts.h"
#include "commissioning/logic/deviceprobe.h"
#include "commissioning/logic/probequeue.h"

#include "simulatorprocess.h"

#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::commissioning {
namespace {

using tarnix::testing::SimulatorProcess;

// Every simulator this fixture starts is given port 5, whatever options it has.
constexpr int kPort = 5;
// The expected texts "No answer within 400 ms." and "400 毫秒内无应答。" come from this value, so
// changing it means changing those strings too.
constexpr int kAnswerMs = 400;

// Keeps each started simulator alive until the test ends or clears the list; the unique_ptr keeps
// the returned reference valid when the vector grows.
class ProbeTest : public ::testing::Test {
protected:
    // Starts a simulator and returns it even if the start failed; the failure and its reason are
    // only recorded by EXPECT_TRUE, so the test goes on.
    SimulatorProcess& simulator(const QStringList& options = {})
    {
        simulators.push_back(std::make_unique<SimulatorProcess>(kPort, options));
        QString reason;
        EXPECT_TRUE(simulators.back()->start(&reason)) << reason.toStdString();
        return *simulators.back();
    }

    // The lock folders are emptied so that no real lock file on the machine can report the
    // simulator's device as in use.
    DeviceProbe::Setup setup() const
    {
        DeviceProbe::Setup s;
        s.answerMs = kAnswerMs;
        s.access.lockFolders = {};
        return s;
    }

    // Probes the device and waits for the verdict (the event loop runs meanwhile).
    ProbeOutcome probe(const QString& device, DeviceProbe::Setup s)
    {
        // The spy is made before start(), so it also catches a finished signal sent during start()
        // itself.
        DeviceProbe prober(std::move(s));
        QSignalSpy finished(&prober, &DeviceProbe::finished);
        EXPECT_TRUE(prober.start(device));
        // If finished was already sent during start() (a refusal or the connected port), waiting
        // would look for a second signal, so size()==1 is checked first.
        EXPECT_TRUE(finished.size() == 1 || finished.wait(10000));
        // After a timeout the spy is empty and a default ProbeOutcome is returned, so the
        // comparisons that follow fail instead of crashing.
        return finished.isEmpty() ? ProbeOutcome{} : finished.first().first().value<ProbeOutcome>();
    }
    ProbeOutcome probe(const QString& device) { return probe(device, setup()); }

    std::vector<std::unique_ptr<SimulatorProcess>> simulators;
};

// Each case starts a fresh simulator with one fault and checks the kind, the device, both texts
// and the simulator's command log.
TEST_F(ProbeTest, VerdictsOnTheSimulatorAndItsFaults)
{
    struct Case {
        QStringList options;
        ProbeOutcome::Kind kind;
        QString english;
        QString chinese;
    };
    const QList<Case> cases{
        {{}, ProbeOutcome::Controller, QStringLiteral("A controller answers."), QStringLiteral("控制器已应答。")},
        {{QStringLiteral("--fault"), QStringLiteral("silent")}, ProbeOutcome::NoAnswer,
         QStringLiteral("No answer within 400 ms."), QStringLiteral("400 毫秒内无应答。")},
        {{QStringLiteral("--fault"), QStringLiteral("garbage")}, ProbeOutcome::Foreign,
         QStringLiteral("Something answered, but not a controller: ?R\\r#~*OK\\n"),
         QStringLiteral("有应答，但不是控制器：?R\\r#~*OK\\n")},
        {{QStringLiteral("--fault"), QStringLiteral("bad-handshake")}, ProbeOutcome::Foreign,
         QStringLiteral("Something answered, but not a controller: ?R\\rERR5\\n"),
         QStringLiteral("有应答，但不是控制器：?R\\rERR5\\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        SimulatorProcess& sim = simulator(c.options);
        const ProbeOutcome outcome = probe(sim.devicePath());
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.device, sim.devicePath());
        EXPECT_EQ(outcome.text(true), c.english);
        EXPECT_EQ(outcome.text(false), c.chinese);
        // The handshake and nothing else.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sim.loggedCommands().isEmpty(); }, 5000));
        EXPECT_EQ(sim.loggedCommands(), QStringList{QStringLiteral("?R")});
        // Stops this case's simulator before the next case starts another one on the same port.
        simulators.clear();
    }
}

// The "babble" fault sends without end; the answer kept is at most 65 characters and ends in the
// ellipsis.
TEST_F(ProbeTest, EndlessStreamIsCutAndShownBounded)
{
    SimulatorProcess& sim = simulator({QStringLiteral("--fault"), QStringLiteral("babble")});
    const ProbeOutcome outcome = probe(sim.devicePath());
    EXPECT_EQ(outcome.kind, ProbeOutcome::Foreign);
    EXPECT_LE(outcome.answer.size(), 65);
    EXPECT_TRUE(outcome.answer.endsWith(QStringLiteral("…"))) << outcome.answer.toStdString();
    EXPECT_EQ(printableAnswer(QByteArray("a\x01\xff" "b", 4)), QStringLiteral("a\\x01\\xffb"));
    // With a limit of 4, ten 'x' bytes become "xxxx" followed by "…"; the line before shows bytes
    // 0x01 and 0xff written as \x01 and \xff.
    EXPECT_EQ(printableAnswer(QByteArray(10, 'x'), 4), QStringLiteral("xxxx…"));
}

TEST_F(ProbeTest, DeviceGoingAwayDuringTheProbe)
{
    SimulatorProcess& sim = simulator({QStringLiteral("--fault"), QStringLiteral("silent")});
    DeviceProbe::Setup s = setup();
    // The probe is sure to be running when the simulator stops, because the handshake has been
    // logged first.
    s.answerMs = 60000; // only the loss can end it
    DeviceProbe prober(s);
    QSignalSpy finished(&prober, &DeviceProbe::finished);
    ASSERT_TRUE(prober.start(sim.devicePath()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sim.loggedCommands().isEmpty(); }, 5000));
    sim.stop();
    ASSERT_TRUE(finished.wait(20000));
    const auto outcome = finished.first().first().value<ProbeOutcome>();
    EXPECT_EQ(outcome.kind, ProbeOutcome::DeviceGone) << outcome.text(true).toStdString();
    EXPECT_TRUE(outcome.text(true).startsWith(QStringLiteral("The device went away during the probe: ")));
    // After reporting the loss the prober is no longer running, so start() can be called again.
    EXPECT_FALSE(prober.running());
}

TEST_F(ProbeTest, ConnectedPortsDeviceIsNeverTouched)
{
    SimulatorProcess& sim = simulator();
    DeviceProbe::Setup s = setup();
    // Reports the probed device as the device of connected port 3, so the probe stops before
    // opening it and its text names port 3.
    s.connectedDevice = [&] { return std::pair{sim.devicePath(), 3}; };
    const ProbeOutcome outcome = probe(sim.devicePath(), s);
    EXPECT_EQ(outcome.kind, ProbeOutcome::ConnectedPort);
    EXPECT_EQ(outcome.text(true), QStringLiteral("%1 is the device of the connected serial port 3: it is not probed. "
                                                 "Disconnect first to probe it.")
                                      .arg(sim.devicePath()));
    EXPECT_EQ(outcome.text(false),
              QStringLiteral("%1 是已连接的串口 3 的设备，不予探测。如需探测，请先断开连接。").arg(sim.devicePath()));
    // A probe of another device goes on; this one heard nothing.
    EXPECT_TRUE(sim.loggedCommands().isEmpty());
}

TEST_F(ProbeTest, PermissionRefusalAsTheUserReadsIt)
{
    SimulatorProcess& sim = simulator();
    DeviceProbe::Setup s = setup();
    // The refusal comes from the access check alone; its text is built from groupOf() and
    // userName(), and nothing reaches the simulator.
    s.access.readWrite = [](const QString&) { return EACCES; };
    const ProbeOutcome outcome = probe(sim.devicePath(), s);
    EXPECT_EQ(outcome.kind, ProbeOutcome::Refused);
    EXPECT_EQ(outcome.text(true), QStringLiteral("permission denied: the device belongs to the group \"%1\". Fix: sudo "
                                                 "usermod -aG %1 %2, then log out and in again")
                                      .arg(groupOf(sim.devicePath()), userName()));
    EXPECT_TRUE(sim.loggedCommands().isEmpty());
}

TEST_F(ProbeTest, CancelEndsAtOnceAndOneDeviceAtATime)
{
    SimulatorProcess& silent = simulator({QStringLiteral("--fault"), QStringLiteral("silent")});
    DeviceProbe::Setup s = setup();
    s.answerMs = 60000;
    DeviceProbe prober(s);
    QSignalSpy finished(&prober, &DeviceProbe::finished);
    ASSERT_TRUE(prober.start(silent.devicePath()));
    // While a probe runs, a second start() is refused and the running probe goes on.
    EXPECT_FALSE(prober.start(silent.devicePath())); // one at a time
    prober.cancel();
    // cancel() sends finished at once, so the count is checked without waiting.
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.first().first().value<ProbeOutcome>().text(true), QStringLiteral("Probe cancelled."));

    // Every device in turn: never two probes open at once.
    SimulatorProcess& answering = simulator();
    DeviceProbe one(setup());
    // The queue drives this single prober, one device after the other.
    ProbeQueue queue(one);
    QList<int> starts;
    int open = 0;
    int mostOpen = 0;
    // open goes up on each probing signal and down on each probed signal, so mostOpen would reach
    // 2 if two probes ever overlapped.
    QObject::connect(&queue, &ProbeQueue::probing, [&](int index, int total, const QString&) {
        EXPECT_EQ(total, 2);
        starts << index;
        mostOpen = std::max(mostOpen, ++open);
    });
    QObject::connect(&queue, &ProbeQueue::probed, [&] { --open; });
    QSignalSpy done(&queue, &ProbeQueue::finished);
    ASSERT_TRUE(queue.start({answering.devicePath(), silent.devicePath()}));
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(starts, (QList<int>{0, 1}));
    EXPECT_EQ(mostOpen, 1);
    ASSERT_EQ(queue.outcomes().size(), 2);
    EXPECT_EQ(queue.outcomes()[0].kind, ProbeOutcome::Controller);
    // The silent simulator left over from the cancelled probe ends with NoAnswer after 400 ms.
    EXPECT_EQ(queue.outcomes()[1].kind, ProbeOutcome::NoAnswer);
}

} // namespace
} // namespace orvane::commissioning
