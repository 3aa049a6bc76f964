#include "logic/link/serialportmap.h"
#include "profilefile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
    const FilePlaces places = FilePlaces::inFolder(folder.path());
    const QString map = places.configPath(kPortMapFileName);
    ASSERT_TRUE(WriteIniValue("ports", "com3", " /dev/pts/77 ", map));
    EXPECT_EQ(devicePathForPort(3, places), QStringLiteral("/dev/pts/77"));
    EXPECT_EQ(places.configPath("x.ini"), folder.path() + "/x.ini");

    // Without an entry the default convention applies: beyond the machine's
    // devices a port names nothing.
    EXPECT_EQ(devicePathForPort(16, places), defaultSerialDevices().value(15));
    // The entry alone: what a reconnection may open.
    EXPECT_EQ(mappedDevicePath(3, places), QStringLiteral("/dev/pts/77"));
    EXPECT_TRUE(mappedDevicePath(16, places).isEmpty());
}

// Runs every job in a process of its own, all let go at the same moment;
// true when every one of them succeeded.
bool runAtOnce(const std::vector<std::function<bool()>>& jobs)
{
    int gate[2];
    if (pipe(gate) != 0)
        return false;
    std::vector<pid_t> children;
    for (const auto& job : jobs) {
        const pid_t child = fork();
        if (child == 0) {
            close(gate[1]);
            char none;
            static_cast<void>(read(gate[0], &none, 1)); // returns once the parent closes the gate
            _exit(job() ? 0 : 1);
        }
        if (child < 0)
            return false;
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);
    bool succeeded = true;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        succeeded = succeeded && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return succeeded;
}

// Simulators register their ports in one SerialPorts.ini and remove them
// when they leave, as brellsim does; several of them at once lose no entry
// and bring none back.
TEST(SerialPortMap, SimulatorsRegisteringAndLeavingAtOnceLoseNoEntry)
{
    QTemporaryDir folder;
    const QString map = QDir(folder.path()).filePath(QLatin1String(kPortMapFileName));
    const QString section = QLatin1String(kPortMapSection);
    auto device = [](int port) { return QStringLiteral("/dev/pts/%1").arg(100 + port); };
    auto registering = [&](int port) {
        return std::function<bool()>([=] { return WriteIniValue(section, portMapKey(port), device(port), map); });
    };
    auto leaving = [&](int port) {
        return std::function<bool()>([=] { return RemoveIniValue(section, portMapKey(port), map); });
    };

    std::vector<std::function<bool()>> jobs;
    for (int port = 1; port <= 8; ++port)
        jobs.push_back(registering(port));
    ASSERT_TRUE(runAtOnce(jobs));
    const ProfileSnapshot registered = ProfileSnapshot::read(map);
    for (int port = 1; port <= 8; ++port)
        EXPECT_EQ(registered.value(section, portMapKey(port)), device(port)) << port;

    // Ports 1 to 4 leave while 9 to 12 come.
    jobs.clear();
    for (int port = 1; port <= 4; ++port) {
        jobs.push_back(leaving(port));
        jobs.push_back(registering(port + 8));
    }
    ASSERT_TRUE(runAtOnce(jobs));
    const ProfileSnapshot after = ProfileSnapshot::read(map);
    for (int port = 1; port <= 12; ++port)
        EXPECT_EQ(after.value(section, portMapKey(port)), port <= 4 ? QString() : device(port)) << port;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QLatin1String(kPortMapFileName)});
}

} // namespace
