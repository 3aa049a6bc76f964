// Remote reads take an axis's trust from the motion journal's store, for the
// connected port only.
#include "journaltrust.h"

#include "journal/logic/positiontrust.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::remote {
namespace {

TEST(JournalTrust, ReportsTheStoreOfTheConnectedPort)
{
    QTemporaryDir folder;
    journal::PositionTrust store(folder.filePath(QStringLiteral("PositionTrust.ini")));
    int port = 0;
    const JournalTrust trust(store, [&port] { return port; });

    journal::ConnectionCounts counts;
    counts[0] = journal::AxisCount{100, 0};
    counts[1] = journal::AxisCount{5, 0};
    store.connected(3, counts);
    EXPECT_EQ(trust.trust(0), Trust::Unknown) << "nothing connected";

    port = 3;
    EXPECT_EQ(trust.trust(0), Trust::Unknown) << "a count stored, never compared";
    store.confirmed(3, 0, 100, 0, false); // a move read back
    EXPECT_EQ(trust.trust(0), Trust::Unknown) << "read back, still never compared";
    EXPECT_EQ(trust.trust(2), Trust::Unknown) << "an axis never confirmed";

    counts[0] = journal::AxisCount{150, 0}; // moved while the program was away
    store.connected(3, counts);
    EXPECT_EQ(trust.trust(0), Trust::Untrusted);
    EXPECT_EQ(trust.trust(1), Trust::Trusted) << "compared, and the same count";
    store.confirmed(3, 2, 0, 0, true); // homed: its count is known to be right
    EXPECT_EQ(trust.trust(2), Trust::Trusted);

    port = 4;
    EXPECT_EQ(trust.trust(0), Trust::Unknown) << "another port knows nothing of it";
}

} // namespace
} // namespace orvane::remote
