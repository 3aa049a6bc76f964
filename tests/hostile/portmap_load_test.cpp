// SerialPorts.ini that no program of ours wrote, read when the component
// opens a port: a mapping to the controller simulator amid binary junk still
// connects; a mapping to anything that is not a serial device is refused with
// the connection message, and nothing is written to what it names.

#include "hostiletexts.h"

#include "componentfixture.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace tarnix::testing {
namespace {

class HostilePortMapTest : public SimulatorTest {
protected:
    void SetUp() override { startSimulator({}); }

    void writePortMap(const QByteArray& bytes)
    {
        QFile out(QDir(simulator->folder()).filePath(QStringLiteral("SerialPorts.ini")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
};

TEST_F(HostilePortMapTest, AMappingAmidJunkConnectsAndOneToNoSerialDeviceIsRefused)
{
    const QByteArray device = QFile::encodeName(simulator->devicePath());
    const QString plainFile = QDir(simulator->folder()).filePath(QStringLiteral("not-a-port"));
    const QByteArray plainBytes("a file, not a port\n");
    {
        QFile out(plainFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(plainBytes);
    }
    const QByteArray fifo = QFile::encodeName(QDir(simulator->folder()).filePath(QStringLiteral("a-fifo")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    auto mapping = [](const QByteArray& value) -> QByteArray { return "[Ports]\r\nCOM5=" + value + "\r\n"; };
    // A path with a NUL is no file name: the port is not even tried, so no
    // lock file is made for the part before the NUL.
    const QString noDevice = QStringLiteral("There is no such device: serial port 5 names no serial device on this machine.");
    const QString cutLockFile = QStringLiteral("/var/lock/LCK..");
    const bool cutLockFileBefore = QFile::exists(cutLockFile);
    const struct {
        const char* name;
        QByteArray bytes;
        bool connects;
        QString error = {};
    } cases[] = {
        {"junk and a byte-order mark around the entry",
         "\xEF\xBB\xBF" + QByteArray("\0\xFF junk\r\n", 9) + mapping(device) + QByteArray("\0\xFF", 2), true},
        {"blanks around the device", mapping("   " + device + "   "), true},
        {"LF line ends", "[Ports]\nCOM5=" + device + "\n", true},
        {"a path of a megabyte", mapping(QByteArray(1 << 20, 'x')), false},
        {"binary junk as the path", mapping(QByteArray("\0\xFF\x01", 3)), false, noDevice},
        {"a folder", mapping(QFile::encodeName(simulator->folder())), false},
        {"a plain file", mapping(QFile::encodeName(plainFile)), false},
        {"/dev/null", mapping("/dev/null"), false},
        {"a named pipe nobody writes to", mapping(fifo), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writePortMap(c.bytes);
        EXPECT_LT(hostile::secondsTaken([&] { component.PortOpen(kSimulatorPort); }), hostile::kHangSeconds);
        EXPECT_EQ(component.blnConnectStatus(), c.connects);
        if (c.connects) {
            expectMessages({setUpParametersMessage()}); // the port has no parameter file
        } else {
            expectMessages({connectionMessage(kSimulatorPort)});
            EXPECT_FALSE(component.lastConnectionError().isEmpty());
            if (!c.error.isEmpty()) {
                EXPECT_EQ(component.lastConnectionError(), c.error);
            }
        }
        component.PortClose();
    }
    EXPECT_EQ(hostile::fileBytes(plainFile), plainBytes);
    EXPECT_EQ(QFile::exists(cutLockFile), cutLockFileBefore);
}

} // namespace
} // namespace tarnix::testing
