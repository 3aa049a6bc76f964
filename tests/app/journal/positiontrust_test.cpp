// Position trust: a count that changed between connections makes the axis
// untrusted until it is homed or the user confirms it, across restarts of
// the application; the file keeps only its own keys.

#include "journaltesting.h"

#include "journal/logic/positiontrust.h"

#include "profilefile.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane::journal::testing {
namespace {

// The port every test uses; the file writes its keys under the group "Port2".
constexpr int kPort = 2;

// Builds what one connection reads: axis 0 always, at count x with zero 0, and axis 3 only when r
// is given, with zero 1000.
ConnectionCounts counts(std::int32_t x, std::optional<std::int32_t> r = std::nullopt)
{
    ConnectionCounts read;
    read[0] = AxisCount{x, 0};
    // Without r the read names no axis 3, so that axis takes no part in the comparison.
    if (r)
        read[3] = AxisCount{*r, 1000};
    return read;
}

// Each test gets a fresh temporary folder, so a file left by one test never reaches another.
class TrustTest : public ::testing::Test {
protected:
    QString file() const { return folder.filePath("PositionTrust.ini"); }
    QTemporaryDir folder;
};

TEST_F(TrustTest, ACountThatChangedBetweenConnectionsIsUntrustedUntilHomedOrConfirmed)
{
    // Each case names one way of clearing the mark, so both ways go through the same steps.
    struct Case {
        const char* name;
        std::function<void(PositionTrust&)> clear;
    };
    // confirmed with true as its last argument is a homing; confirmedByUser clears the mark
    // without any move.
    const Case cases[] = {
        {"homing", [](PositionTrust& trust) { trust.confirmed(kPort, 0, 0, 0, true); }},
        {"the user's confirmation", [](PositionTrust& trust) { trust.confirmedByUser(kPort, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop reuses the fixture's folder, so the previous case's file is removed first;
        // otherwise its stored counts would meet this case's first connection.
        QFile::remove(file());
        PositionTrust trust(file());
        // The spy records every trustChanged, so the test can prove the mark was raised once and
        // cleared once.
        QSignalSpy changes(&trust, &PositionTrust::trustChanged);
        // First connection: nothing is stored to compare with, so no axis comes back untrusted.
        EXPECT_TRUE(trust.connected(kPort, counts(1200, 7000)).isEmpty()); // nothing stored yet
        trust.confirmed(kPort, 0, 5000, 0, false); // a move read back at 5000
        // The controller was switched off: it counts from 0 again.
        EXPECT_EQ(trust.connected(kPort, counts(0, 7000)), QList<int>{0});
        // The read of 0 against the stored 5000 returned axis 0 as untrusted, while axis 3 read
        // 7000 as stored and stays trusted.
        EXPECT_FALSE(trust.trusted(kPort, 0));
        EXPECT_TRUE(trust.trusted(kPort, 3));
        // The stored count is kept as expectedSteps and the count just read as steps, so both
        // sides of the mismatch stay visible.
        EXPECT_EQ(trust.axis(kPort, 0).expectedSteps, 5000);
        EXPECT_EQ(trust.axis(kPort, 0).steps, 0);
        // Another move does not make it trusted.
        trust.confirmed(kPort, 0, 400, 0, false);
        // A move without homing, here to 400, leaves the mark: only the cases' two ways clear it.
        EXPECT_FALSE(trust.trusted(kPort, 0));
        c.clear(trust);
        EXPECT_TRUE(trust.trusted(kPort, 0));
        // Exactly two changes: false at the reconnection and true at the clearing; the move to 400
        // and axis 3 emit none.
        ASSERT_EQ(changes.size(), 2);
        // The arguments are port, axis and trust.
        EXPECT_EQ(changes.at(0), QVariantList({kPort, 0, false}));
        EXPECT_EQ(changes.at(1), QVariantList({kPort, 0, true}));
    }
}

TEST_F(TrustTest, MarksAndCountsOutliveTheApplication)
{
    {
        PositionTrust trust(file());
        trust.connected(kPort, counts(100));
        trust.confirmed(kPort, 0, 300, 0, false);
        // The read of 0 against the stored 300 marks the axis, and 0 becomes the stored count.
        trust.connected(kPort, counts(0)); // untrusted, and 0 stored
    }
    {
        // Restarted: the controller still counts 0, yet the mark stays.
        PositionTrust trust(file());
        EXPECT_FALSE(trust.trusted(kPort, 0));
        // The stored 0 now matches the read 0, so nothing new is returned, yet a match does not
        // clear the old mark.
        EXPECT_TRUE(trust.connected(kPort, counts(0)).isEmpty());
        EXPECT_FALSE(trust.trusted(kPort, 0));
        // The count that was expected before the mismatch also survives the restart.
        EXPECT_EQ(trust.axis(kPort, 0).expectedSteps, 300);
        trust.confirmed(kPort, 0, 0, 0, true);
        EXPECT_TRUE(trust.axis(kPort, 0).homed);
    }
    // A third instance, which reads the file the homing wrote.
    PositionTrust trust(file());
    EXPECT_TRUE(trust.trusted(kPort, 0));
    EXPECT_TRUE(trust.axis(kPort, 0).homed);
    trust.connected(kPort, counts(0));
    // homed counts only for the current connection, so a new connection clears it while the trust
    // stays.
    EXPECT_FALSE(trust.axis(kPort, 0).homed); // homed since this connection: not yet
    // flush writes at once, without waiting for the delay, and tests true when the write
    // succeeded.
    EXPECT_TRUE(trust.flush());
    // Keys are the axis letter, a dot and the field, inside the port's group.
    EXPECT_EQ(tarnix::ReadIniValue("Port2", "X.Step", file()), "0");
    EXPECT_EQ(tarnix::ReadIniValue("Port2", "X.Trusted", file()), "1");
    // Ports are kept apart.
    EXPECT_FALSE(trust.axis(1, 0).known);
}

TEST_F(TrustTest, AnAxisIsComparedOnceAConnectionFoundItsStoredCountAndStaysSoAcrossRestarts)
{
    {
        PositionTrust trust(file());
        trust.connected(kPort, counts(100, 7000));
        trust.confirmed(kPort, 0, 300, 0, false);
        // Stored at a connection and read back after a move, but never met by a later connection,
        // so not compared.
        EXPECT_FALSE(trust.axis(kPort, 0).compared) << "stored and read back, never compared";
        trust.confirmed(kPort, 3, 7000, 1000, true);
        EXPECT_TRUE(trust.axis(kPort, 3).compared) << "a homing sets the count";
    }
    // compared is kept in the file: after the restart axis 0 is still not compared and axis 3
    // still is.
    PositionTrust trust(file());
    EXPECT_FALSE(trust.axis(kPort, 0).compared);
    EXPECT_TRUE(trust.axis(kPort, 3).compared);
    // The read of 300 matches the stored 300, so axis 0 becomes compared and stays trusted.
    trust.connected(kPort, counts(300, 7000));
    EXPECT_TRUE(trust.axis(kPort, 0).compared);
    EXPECT_TRUE(trust.trusted(kPort, 0));
    EXPECT_FALSE(trust.axis(kPort + 1, 0).compared) << "another port";
    EXPECT_TRUE(trust.flush());
    EXPECT_EQ(tarnix::ReadIniValue("Port2", "X.Compared", file()), "1");
}

TEST_F(TrustTest, AFileThatCannotBeWrittenIsReportedWithTheSystemsReasonAndTheMarksStay)
{
    // A file where the folder goes: no write gets through, for an administrator too.
    QFile blocker(folder.filePath("blocker"));
    // A plain file named blocker makes any path below it impossible to create, whatever the user's
    // rights.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unwritable = folder.filePath("blocker/PositionTrust.ini");
    PositionTrust trust(unwritable);
    QSignalSpy reported(&trust, &PositionTrust::writeReported);
    trust.connected(kPort, counts(100));
    // failure carries the system's own message for the failed write.
    const tarnix::FileWrite written = trust.flush();
    EXPECT_EQ(written.failure, "Not a directory");
    // One report per flush, carrying the path and the reason.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0][0].toString(), unwritable);
    EXPECT_EQ(reported[0][1].toString(), "Not a directory");
    // The marks and counts in memory stay after the failed write.
    EXPECT_EQ(trust.axis(kPort, 0).steps, 100);

    // Written elsewhere: reported as written.
    PositionTrust writable(file());
    QSignalSpy reportedThere(&writable, &PositionTrust::writeReported);
    writable.connected(kPort, counts(100));
    EXPECT_TRUE(writable.flush());
    ASSERT_EQ(reportedThere.size(), 1);
    // A write that succeeded is reported too, with an empty reason.
    EXPECT_EQ(reportedThere[0][1].toString(), QString());
}

TEST_F(TrustTest, ChangesAreWrittenTogetherAfterTheirDelay)
{
    // A write delay of 100 instead of the default, so the wait below stays short.
    PositionTrust trust(file(), nullptr, 100);
    trust.connected(kPort, counts(1, 2));
    trust.confirmed(kPort, 0, 10, 0, false);
    // One pass of the event loop runs what is already due, but the delay has not passed, so no
    // file exists yet.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(file())); // not yet: one write for the burst
    ASSERT_TRUE(waitFor([&] { return QFile::exists(file()); }, 2000));
    // One file holds both the move's count and the connection's axis 3 zero, so the burst went out
    // in one write.
    EXPECT_EQ(tarnix::ReadIniValue("Port2", "X.Step", file()), "10");
    EXPECT_EQ(tarnix::ReadIniValue("Port2", "R.Zero", file()), "1000");
}

} // namespace
} // namespace orvane::journal::testing
