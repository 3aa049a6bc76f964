/*
 * Tests FilePlaces, which decides where configuration and state files live. With a marker file in
 * the program folder it is portable and uses that folder; otherwise it uses the user's XDG folders
 * and reads from system configuration folders. The fixture points HOME and the XDG variables into
 * a temporary folder and restores them afterwards. readPath prefers the user's file and falls back
 * to the system copy. writePath copies the system file into the user's folder on the first write
 * and reports why a folder cannot be made.
 */
#include "fileplaces.h"
#include "profilefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarnix {
namespace {

// A user whose XDG folders all lie in a temporary folder, with a system
// configuration folder of their own.
class FilePlacesTest : public ::testing::Test {
protected:
    // Sets the variables before each test body, so every FilePlaces built in the test sees the
    // temporary home.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        const std::pair<const char*, QString> user[] = {{"HOME", home.path()},
                                                        {"XDG_CONFIG_HOME", config()},
                                                        {"XDG_STATE_HOME", home.filePath("state")},
                                                        {"XDG_CONFIG_DIRS", system()}};
        for (const auto& [name, value] : user)
            qputenv(name, value.toLocal8Bit());
    }
    // Puts back the saved values. A variable that was unset comes back set to an empty text.
    void TearDown() override
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CONFIG_DIRS"})
            qputenv(name, saved.value(QString::fromLatin1(name)).toLocal8Bit());
    }
    QString config() const { return home.filePath("config"); }
    QString system() const { return home.filePath("system"); }
    // Makes any missing parent folders before writing.
    static void write(const QString& file, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    QTemporaryDir home;
    // Captured when the fixture is constructed, before SetUp changes any of them.
    const QHash<QString, QString> saved{{"HOME", qEnvironmentVariable("HOME")},
                                        {"XDG_CONFIG_HOME", qEnvironmentVariable("XDG_CONFIG_HOME")},
                                        {"XDG_STATE_HOME", qEnvironmentVariable("XDG_STATE_HOME")},
                                        {"XDG_CONFIG_DIRS", qEnvironmentVariable("XDG_CONFIG_DIRS")}};
};

TEST_F(FilePlacesTest, TheMarkerAloneDecidesTheMode)
{
    QTemporaryDir program;
    // Writable or not, a folder without the marker is installed.
    const FilePlaces installed = FilePlaces::forProgram(program.path(), "tarnix");
    EXPECT_FALSE(installed.portable);
    EXPECT_EQ(installed.configFolder, config() + "/tarnix");
    EXPECT_EQ(installed.systemConfigFolders, QStringList{system() + "/tarnix"});
    EXPECT_EQ(installed.stateFolder, home.filePath("state") + "/tarnix");

    // An empty marker file is enough to make the program portable.
    write(QDir(program.path()).filePath(kPortableMarkerName), {});
    const FilePlaces portable = FilePlaces::forProgram(program.path(), "tarnix");
    EXPECT_TRUE(portable.portable);
    EXPECT_EQ(portable.configFolder, program.path());
    EXPECT_EQ(portable.stateFolder, program.path());
    EXPECT_TRUE(portable.systemConfigFolders.isEmpty());
}

TEST_F(FilePlacesTest, StateFolderDefaultsToLocalStateUnderHome)
{
    // A relative XDG_STATE_HOME is ignored in favour of .local/state under HOME.
    qputenv("XDG_STATE_HOME", "relative/is/ignored");
    EXPECT_EQ(FilePlaces::installed("orvane").stateFolder, home.path() + "/.local/state/orvane");
}

TEST_F(FilePlacesTest, SystemFileIsReadUntilTheFirstWriteCopiesIt)
{
    const FilePlaces places = FilePlaces::installed("tarnix");
    const QString shared = system() + "/tarnix/SerialPorts.ini";
    const QString own = config() + "/tarnix/SerialPorts.ini";
    // With no file in either place, readPath gives the user's path.
    EXPECT_EQ(places.readPath("SerialPorts.ini"), own); // neither exists: the user's
    write(shared, "[Ports]\nCOM9=/dev/lab\n");
    EXPECT_EQ(places.readPath("SerialPorts.ini"), shared);

    // The first write goes to a copy in the user's folder, made with it.
    QString problem;
    // Returns the user's path, and the copy carries the shared COM9 line, so the added COM1 never
    // reaches the shared file.
    ASSERT_EQ(places.writePath("SerialPorts.ini", &problem), own) << problem.toStdString();
    ASSERT_TRUE(WriteIniValue("Ports", "COM1", "/dev/pts/3", own));
    EXPECT_EQ(places.readPath("SerialPorts.ini"), own);
    EXPECT_EQ(ReadIniValue("Ports", "COM9", own), "/dev/lab");
    EXPECT_EQ(ReadIniValue("Ports", "COM1", shared), "");

    // From then on the user's file is used as it is.
    write(shared, "[Ports]\nCOM9=/dev/changed\n");
    // Once the user's file exists, later changes to the shared file are not copied over it.
    EXPECT_EQ(places.writePath("SerialPorts.ini"), own);
    EXPECT_EQ(ReadIniValue("Ports", "COM9", own), "/dev/lab");
}

TEST_F(FilePlacesTest, PlaceThatCannotBeWrittenIsNamedWithTheSystemsReason)
{
    // A file where the folder should be: even root cannot make it.
    write(config(), "not a folder");
    // The config folder is a file, so config()/orvane cannot be made.
    const FilePlaces places = FilePlaces::installed("orvane");
    QString problem;
    EXPECT_TRUE(places.writePath("Info.ini", &problem).isEmpty());
    // The problem is the folder path, a colon, then the system's own reason.
    EXPECT_TRUE(problem.startsWith(config() + "/orvane: ")) << problem.toStdString();
    EXPECT_TRUE(problem.contains("Not a directory")) << problem.toStdString();

    const QString folderProblem = FilePlaces::folderProblem(places.configFolder);
    EXPECT_TRUE(folderProblem.startsWith(places.configFolder + ": ")) << folderProblem.toStdString();
    // The state folder can be made, so there is no problem, and the check creates no folder.
    EXPECT_TRUE(FilePlaces::folderProblem(places.stateFolder).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(places.stateFolder)) << "the check leaves nothing behind";
}

} // namespace
} // namespace tarnix
