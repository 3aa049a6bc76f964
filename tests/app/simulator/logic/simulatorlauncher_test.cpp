#include "simulatorlauncher.h"
#include "simulatorprocess.h"

#include "profilefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvane::SimulatorLauncher;
constexpr int kLongWaitMs = 30000;

// A shell script as a stand-in for the simulator.
class StandIn {
public:
    explicit StandIn(const QByteArray& body)
    {
        QFile file(path());
        if (file.open(QIODevice::WriteOnly))
            file.write("#!/bin/sh\n" + body + '\n');
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return m_folder.filePath(QStringLiteral("stand-in")); }

private:
    QTemporaryDir m_folder;
};

// Names a device, then ignores the stop signal until it is killed.
const QByteArray kStubborn = "trap '' TERM\necho 'DEVICE /dev/null'\nexec sleep 600";

QString portEntry(const QString& folder, int port)
{
    return tarnix::ReadIniValue(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port),
                                QDir(folder).filePath(QStringLiteral("SerialPorts.ini")));
}

TEST(SimulatorLauncher, StartsTheSimulatorInAFolderOfItsOwnAndStopsIt)
{
    SimulatorLauncher launcher;
    QString error;
    ASSERT_TRUE(launcher.start(tarnix::testing::SimulatorProcess::executablePath(), 3, {}, {}, &error, kLongWaitMs))
        << error.toStdString();
    EXPECT_TRUE(launcher.devicePath().startsWith(QStringLiteral("/dev/")));
    const QString folder = launcher.folder();
    EXPECT_EQ(portEntry(folder, 3), launcher.devicePath());
    launcher.stop();
    ASSERT_TRUE(launcher.waitForEnd(kLongWaitMs));
    EXPECT_TRUE(portEntry(folder, 3).isEmpty());
}

TEST(SimulatorLauncher, SaysWhyItCouldNotStart)
{
    const StandIn silent("echo 'READY'\nexec sleep 600");
    const struct {
        QString program;
        const char* reason;
    } cases[] = {
        {QStringLiteral("/nonexistent/brellsim"), "No such file"},
        {silent.path(), "the simulator did not name its device"},
    };
    for (const auto& c : cases) {
        SimulatorLauncher launcher;
        QString error;
        EXPECT_FALSE(launcher.start(c.program, 1, {}, {}, &error, kLongWaitMs));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
}

// Stopping never waits for the child to end: the event loop goes on, and a
// child that ignores the stop signal is killed once the grace period is over.
TEST(SimulatorLauncher, StoppingLeavesTheEventLoopRunningUntilTheChildHasEnded)
{
    const StandIn stubborn(kStubborn);
    SimulatorLauncher launcher;
    QString error;
    ASSERT_TRUE(launcher.start(stubborn.path(), 1, {}, {}, &error, kLongWaitMs)) << error.toStdString();
    launcher.stop();
    EXPECT_TRUE(launcher.isRunning()) << "stop() waited for the child";
    bool ticked = false;
    QTimer::singleShot(0, [&] { ticked = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ticked, kLongWaitMs);
    EXPECT_TRUE(launcher.isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!launcher.isRunning(), kLongWaitMs);
}

// A launcher that goes while its child still ends leaves the child, and the
// folder of its own, to end after it.
TEST(SimulatorLauncher, GoingLeavesTheChildToEndOnItsOwn)
{
    const StandIn stubborn(kStubborn);
    auto launcher = std::make_unique<SimulatorLauncher>();
    QString error;
    ASSERT_TRUE(launcher->start(stubborn.path(), 1, {}, {}, &error, kLongWaitMs)) << error.toStdString();
    const QString folder = launcher->folder();
    launcher.reset();
    EXPECT_TRUE(QDir(folder).exists()) << "the launcher waited for its child";
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(folder).exists(), kLongWaitMs);
}

} // namespace
