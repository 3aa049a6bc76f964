// brellsim --demo-parameters: the demo parameter file the application's demo
// start writes, written by the simulator for a host of its own.

#include "demoparameterfile.h"
#include "parameterfilename.h"
#include "simulatorprocess.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tarnix::testing {
namespace {

// Both writers use the same port, so their parameter files have the same name and can be compared.
constexpr int kPort = 9;

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DemoParameters, WrittenForAPortWithoutParameterFileAndLikeTheApplicationsOne)
{
    QTemporaryDir reference;
    ASSERT_TRUE(writeDemoParameterFile(reference.path(), kPort));

    // Without registerIn, the simulator uses a folder of its own where no parameter file exists
    // yet.
    SimulatorProcess simulator(kPort, {QStringLiteral("--demo-parameters")});
    QString error;
    ASSERT_TRUE(simulator.start(&error)) << error.toStdString();
    const QByteArray written = contents(parameterFilePath(simulator.folder(), kPort));
    EXPECT_FALSE(written.isEmpty());
    // The file must match the reference written in-process byte for byte.
    EXPECT_EQ(written, contents(parameterFilePath(reference.path(), kPort)));
}

TEST(DemoParameters, AnExistingParameterFileStaysAsItIs)
{
    QTemporaryDir folder;
    const QString path = parameterFilePath(folder.path(), kPort);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Dimension1]\r\nType=4\r\n");
    file.close();

    SimulatorProcess simulator(kPort, {QStringLiteral("--demo-parameters")});
    // The simulator is registered in the folder that already holds the file, so it sees the file
    // there and must not replace it.
    simulator.registerIn(folder.path());
    QString error;
    ASSERT_TRUE(simulator.start(&error)) << error.toStdString();
    EXPECT_EQ(contents(path), QByteArray("[Dimension1]\r\nType=4\r\n"));
}

} // namespace
} // namespace tarnix::testing
