/*
 * Checks two port-map helpers. conventionalOrder sorts device names with on-board ttyS ports
 * first, in numeric order. devicePathForPort prefers a trimmed entry from the component folder's
 * map and otherwise falls back to the default device list, so port 16 maps to position 15.
 */
#include "common/profilefile.h"
#include "link/serialportmap.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarnix;

namespace {

TEST(SerialPortMap, ConventionalOrderPutsOnBoardPortsFirstInNumericOrder)
{
    const QStringList sorted =
        conventionalOrder({"ttyUSB1", "ttyACM0", "ttyS10", "ttyUSB0", "ttyS2", "rfcomm0", "ttyS0"});
    EXPECT_EQ(sorted, (QStringList{"ttyS0", "ttyS2", "ttyS10", "ttyUSB0", "ttyUSB1", "ttyACM0", "rfcomm0"}));
}

TEST(SerialPortMap, MappedEntryWinsAndNamesAreMatchedWithoutCase)
{
    QTemporaryDir folder;
    setComponentFolder(folder.path());
    const QString map = componentFilePath(kPortMapFileName);
    // The section and key are written in lower case and the value is padded with blanks, so the
    // lookup for port 3 shows both case-insensitive matching and trimming.
    ASSERT_TRUE(WriteIniValue("ports", "com3", " /dev/pts/77 ", map));
    EXPECT_EQ(devicePathForPort(3), QStringLiteral("/dev/pts/77"));
    EXPECT_EQ(componentFilePath("x.ini"), folder.path() + "/x.ini");

    // Without an entry the default convention applies: beyond the machine's
    // devices a port names nothing.
    EXPECT_EQ(devicePathForPort(16), defaultSerialDevices().value(15));
    setComponentFolder({});
}

} // namespace
