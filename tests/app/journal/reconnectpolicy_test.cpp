// The reconnect policy: an attempt every interval after the loss, one at a
// time, until the device is back or the limit has passed.

#include "journaltesting.h"

#include "journal/logic/reconnectpolicy.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace orvane::journal::testing {
namespace {

using namespace std::chrono_literals;

TEST(ReconnectPolicy, AnAttemptOpensOnlyWhatThePortMapNamesOrTheDeviceThatWentAway)
{
    struct Case {
        ResolvedPort lost;
        ResolvedPort now;
        bool mayOpen;
        const char* why;
    };
    const Case cases[] = {
        {{"/dev/serial/by-id/usb-A", true}, {"/dev/serial/by-id/usb-A", true}, true, "the same entry"},
        {{"/dev/pts/5", true}, {"/dev/pts/7", true}, true, "the entry names another device: the map says so"},
        {{"/dev/serial/by-id/usb-A", true}, {"/dev/ttyS3", false}, false, "the entry is gone: the machine's n-th device"},
        {{"/dev/ttyUSB0", false}, {"/dev/ttyUSB0", false}, true, "the same device, without an entry"},
        {{"/dev/ttyUSB0", false}, {"/dev/ttyUSB1", false}, false, "the next adapter moved up to the port's number"},
        {{"/dev/ttyUSB0", false}, {"", false}, false, "no device at all"},
        {{"", false}, {"", false}, false, "nothing lost, nothing named"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mayReopen(c.lost, c.now), c.mayOpen) << c.why;
}

TEST(ReconnectPolicy, AttemptsEveryIntervalUntilTheDeviceIsBack)
{
    ReconnectPolicy policy({50ms, 5000ms});
    QElapsedTimer sinceLoss;
    std::vector<qint64> attempts;
    QObject::connect(&policy, &ReconnectPolicy::attemptDue, [&](int port) {
        EXPECT_EQ(port, 3);
        attempts.push_back(sinceLoss.elapsed());
        policy.attemptEnded(attempts.size() == 4); // back at the fourth
    });
    QSignalSpy back(&policy, &ReconnectPolicy::reconnected);
    QSignalSpy waiting(&policy, &ReconnectPolicy::waiting);
    sinceLoss.start();
    policy.deviceLost(3);
    EXPECT_TRUE(policy.retrying());
    ASSERT_TRUE(waitFor([&] { return back.size() == 1; }, 60000));
    ASSERT_EQ(attempts.size(), 4u);
    // A coarse timer may fire a little early, never much.
    for (std::size_t i = 0; i < attempts.size(); ++i)
        EXPECT_GE(attempts[i], qint64(45 * (i + 1))) << i;
    EXPECT_EQ(waiting.size(), 4); // after the loss and after each failed attempt
    EXPECT_FALSE(policy.retrying());
}

TEST(ReconnectPolicy, GivesUpAfterTheLimitAndASlowAttemptDoesNotStackAnother)
{
    // Slow attempts far within the limit: a busy machine that holds the
    // first one back by a second still leaves room for a second one.
    ReconnectPolicy policy({100ms, 1500ms});
    int attempts = 0;
    bool inside = false;
    QObject::connect(&policy, &ReconnectPolicy::attemptDue, [&] {
        EXPECT_FALSE(inside); // one at a time
        inside = true;
        ++attempts;
        // An attempt that waits for an answer lets the event loop run.
        QEventLoop wait;
        QTimer::singleShot(300, &wait, &QEventLoop::quit);
        wait.exec();
        inside = false;
        policy.attemptEnded(false);
    });
    QSignalSpy gaveUp(&policy, &ReconnectPolicy::gaveUp);
    policy.deviceLost(1);
    ASSERT_TRUE(waitFor([&] { return gaveUp.size() == 1; }, 60000));
    EXPECT_GE(attempts, 2);
    EXPECT_LE(attempts, 6); // about 1500 ms / 300 ms
    EXPECT_EQ(policy.secondsLeft(), 0);
}

TEST(ReconnectPolicy, CancelEndsTheAttempts)
{
    ReconnectPolicy policy({10ms, 5000ms});
    int attempts = 0;
    QObject::connect(&policy, &ReconnectPolicy::attemptDue, [&] { ++attempts; policy.attemptEnded(false); });
    policy.deviceLost(1);
    EXPECT_EQ(policy.secondsLeft(), 5);
    ASSERT_TRUE(waitFor([&] { return attempts >= 2; }, 60000));
    policy.cancel();
    const int seen = attempts;
    // A timer that falls due after three of the policy's intervals fires after
    // any attempt that was still to come (expired timers fire in order).
    bool later = false;
    QTimer::singleShot(30, [&later] { later = true; });
    ASSERT_TRUE(waitFor([&] { return later; }, 60000));
    EXPECT_EQ(attempts, seen);
    EXPECT_FALSE(policy.retrying());
}

} // namespace
} // namespace orvane::journal::testing
