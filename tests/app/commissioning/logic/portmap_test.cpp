// The device list and the port map on files of the test's own: stable names
// resolved from a by-id folder, map entries the system does not list shown
// as they are (missing or not), and the map's edit keeping every other line.

#include "../commissioningtesting.h"

#include "commissioning/logic/portmapfile.h"
#include "commissioning/logic/serialdevices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane::commissioning {
namespace {

class PortMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("by-id")));
        for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyS0"})
            touch(root.filePath(QLatin1String(name)));
        ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("ttyUSB1")), byId(QStringLiteral("usb-Maker_Adapter_A1B2-if00"))));
        sources.byIdFolder = root.filePath(QStringLiteral("by-id"));
        sources.systemDevices = [this] {
            return QList<SystemDevice>{{root.filePath(QStringLiteral("ttyUSB1")), QStringLiteral("Maker"),
                                        QStringLiteral("Adapter"), QStringLiteral("A1B2"), quint16(0x0403), quint16(0x6001)},
                                       {root.filePath(QStringLiteral("ttyUSB0")), {}, {}, {}, {}, {}}};
        };
        sources.access = {[](const QString&) { return 0; }, {}};
    }

    static void touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString byId(const QString& name) const { return root.filePath(QStringLiteral("by-id/") + name); }
    QString mapFile() const { return root.filePath(QStringLiteral("SerialPorts.ini")); }
    QByteArray mapBytes() const
    {
        QFile file(mapFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir root;
    DeviceSources sources;
};

TEST_F(PortMapTest, ListsStableNamesPortsAndDevicesOnlyTheMapNames)
{
    const QString stable = byId(QStringLiteral("usb-Maker_Adapter_A1B2-if00"));
    const PortMap map{{1, stable}, {2, root.filePath(QStringLiteral("ttyUSB0"))}, {3, QStringLiteral("/dev/pts/999999")},
                      {4, root.filePath(QStringLiteral("ttyUSB1"))}};
    const QList<SerialDevice> devices = listSerialDevices(map, sources);
    ASSERT_EQ(devices.size(), 3);
    // The system's in port order (ttyUSB0 before ttyUSB1), then the map's others.
    EXPECT_EQ(devices[0].kernelPath, root.filePath(QStringLiteral("ttyUSB0")));
    EXPECT_TRUE(devices[0].stableName.isEmpty());
    EXPECT_EQ(devices[0].ports, QList<int>{2});
    EXPECT_EQ(devices[1].kernelPath, root.filePath(QStringLiteral("ttyUSB1")));
    EXPECT_EQ(devices[1].stableName, stable);
    EXPECT_EQ(devices[1].mapName(), stable);
    EXPECT_EQ(devices[1].usbId(), QStringLiteral("0403:6001"));
    EXPECT_EQ(devices[1].ports, (QList<int>{1, 4})); // by its stable name and by its kernel name
    EXPECT_EQ(devices[1].access.state, DeviceAccess::Usable);
    EXPECT_EQ(devices[2].kernelPath, QStringLiteral("/dev/pts/999999"));
    EXPECT_EQ(devices[2].ports, QList<int>{3});
    EXPECT_EQ(devices[2].access.state, DeviceAccess::Missing);

    // A typed kernel name finds its stable name, which is what gets mapped.
    const SerialDevice typed = describeDevice(root.filePath(QStringLiteral("ttyUSB1")), map, sources);
    EXPECT_EQ(typed.mapName(), stable);
}

TEST_F(PortMapTest, EditKeepsEveryOtherLineAndRemovesOne)
{
    {
        QFile file(mapFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("; lab bench 2\r\n[Ports]\r\nCOM1=/dev/ttyUSB0\r\nCOM2=/dev/ttyUSB1\r\n[Other]\r\nkey=value\r\n");
    }
    ASSERT_TRUE(writePortMapEntry(2, QStringLiteral("/dev/serial/by-id/usb-X-if00"), mapFile()));
    ASSERT_TRUE(writePortMapEntry(5, QStringLiteral("/dev/pts/4"), mapFile()));
    EXPECT_EQ(mapBytes(), QByteArray("; lab bench 2\r\n[Ports]\r\nCOM1=/dev/ttyUSB0\r\nCOM2=/dev/serial/by-id/usb-X-if00\r\n"
                                     "COM5=/dev/pts/4\r\n[Other]\r\nkey=value\r\n"));
    EXPECT_EQ(readPortMap(mapFile()), (PortMap{{1, QStringLiteral("/dev/ttyUSB0")},
                                               {2, QStringLiteral("/dev/serial/by-id/usb-X-if00")},
                                               {5, QStringLiteral("/dev/pts/4")}}));
    ASSERT_TRUE(writePortMapEntry(1, QString(), mapFile()));
    EXPECT_EQ(readPortMap(mapFile()).keys(), (QList<int>{2, 5}));
    EXPECT_TRUE(mapBytes().startsWith("; lab bench 2\r\n[Ports]\r\nCOM2="));
    // Nothing of an interrupted write is left beside it.
    EXPECT_EQ(QDir(root.path()).entryList({QStringLiteral("SerialPorts.ini.tmp-*")}, QDir::Files).size(), 0);
}

} // namespace
} // namespace orvane::commissioning
