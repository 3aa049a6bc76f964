// Where the program keeps its files, and what the window says of a place it
// cannot write.

#include "shellfixture.h"

#include "profilefile.h"
#include "shell/programplaces.h"
#include "shell/simulatorstart.h"

#include <QDir>
#include <QFile>
#include <QLabel>

namespace orvane::testing {
namespace {

// A user whose XDG folders lie in a temporary folder.
class ProgramPlacesTest : public ShellTest {
protected:
    // The four variables are saved before they are overwritten, so TearDown can put back what the
    // process had. Each one is then pointed into the temporary home.
    void SetUp() override
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CONFIG_DIRS"})
            saved.emplace_back(name, qgetenv(name));
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
        qputenv("XDG_STATE_HOME", home.filePath("state").toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", home.filePath("system").toLocal8Bit());
    }
    // The environment is restored before the shell fixture's own teardown runs.
    void TearDown() override
    {
        for (const auto& [name, value] : saved)
            qputenv(name, value);
        ShellTest::TearDown();
    }

    QTemporaryDir home;
    // No Orvane.portable marker is in this folder, so ProgramPlaces::of treats it as installed
    // until a test creates one.
    QTemporaryDir program; // no marker: installed
    std::vector<std::pair<const char*, QByteArray>> saved;
};

TEST_F(ProgramPlacesTest, InstalledProgramKeepsEachFileInTheUsersFolders)
{
    // Installed, the settings and trust files go under XDG_CONFIG_HOME/orvane, the logs under
    // XDG_STATE_HOME/orvane/logs, and the component's configuration under XDG_CONFIG_HOME/tarnix.
    // No component folder is named.
    const ProgramPlaces places = ProgramPlaces::of(program.path());
    EXPECT_FALSE(places.application.portable);
    EXPECT_EQ(places.settingsFile(nullptr), home.filePath("config") + "/orvane/Info.ini");
    EXPECT_EQ(places.trustFile(), home.filePath("config") + "/orvane/PositionTrust.ini");
    EXPECT_EQ(places.logFolder(), home.filePath("state") + "/orvane/logs");
    EXPECT_EQ(places.component.configFolder, home.filePath("config") + "/tarnix");
    EXPECT_EQ(places.componentFolder(), QString()) << "the component keeps its own default";
    EXPECT_TRUE(places.writeProblems().isEmpty());
    EXPECT_TRUE(places.describe().contains("mode: installed"));

    // Creating the marker in the same folder switches to portable mode, and every path then lies
    // in the program folder.
    QFile marker(QDir(program.path()).filePath("Orvane.portable"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    const ProgramPlaces portable = ProgramPlaces::of(program.path());
    EXPECT_EQ(portable.settingsFile(nullptr), program.path() + "/Info.ini");
    EXPECT_EQ(portable.logFolder(), program.path() + "/logs");
    EXPECT_EQ(portable.componentFolder(), program.path());
}

TEST_F(ProgramPlacesTest, AdministratorsFilesAreReadUntilTheUserHasOwnOnes)
{
    const QString shared = home.filePath("system") + "/orvane/Info.ini";
    ASSERT_TRUE(QDir().mkpath(home.filePath("system/orvane")) && QDir().mkpath(home.filePath("system/tarnix")));
    // The file is written under the XDG_CONFIG_DIRS folder, acting as the administrator's copy.
    // Its second value is the port, as the reads below show.
    ASSERT_TRUE(SaveSettings(shared, {1, 7}));
    // The lab's port map names COM7, and the test expects the demo plan to take port 7 without
    // starting the simulator.
    ASSERT_TRUE(tarnix::WriteIniValue("Ports", "COM7", "/dev/null", home.filePath("system") + "/tarnix/SerialPorts.ini"));
    const ProgramPlaces places = ProgramPlaces::of(program.path());

    // The demo start reads both: port 7, configured by the lab's port map.
    const QString settings = places.settingsFile(nullptr);
    const DemoPlan plan = planDemo(settings, places.component);
    EXPECT_EQ(plan.port, 7);
    EXPECT_FALSE(plan.startSimulator);
    // The user's settings start as a copy; the lab's file stays as it was.
    ASSERT_TRUE(SaveSettings(settings, {1, 3}));
    EXPECT_EQ(tarnix::ReadIniValue("Port", "Com", shared), "7");
    EXPECT_EQ(LoadSettings(settings).intComPort, 3);
}

TEST_F(ProgramPlacesTest, PlaceThatCannotBeWrittenIsSaidInTheStatusBarInBothLanguages)
{
    // A file where the user's settings folder should be.
    QFile blocker(home.filePath("config"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ProgramPlaces places = ProgramPlaces::of(program.path());
    QStringList problems = places.writeProblems();
    places.settingsFile(&problems);
    // The same place can be reported both by writeProblems and by settingsFile, hence the
    // duplicates are removed.
    problems.removeDuplicates();
    const QString problem = home.filePath("config") + "/orvane: Not a directory";
    ASSERT_TRUE(problems.contains(problem)) << problems.join(" | ").toStdString();

    writeEnglishWithoutPort();
    FrmMain& shown = createWindow();
    auto* label = shown.findChild<QLabel*>("StorageProblem");
    ASSERT_NE(label, nullptr);
    // The label stays hidden until problems are handed to the window.
    EXPECT_FALSE(label->isVisibleTo(&shown));
    shown.setStorageProblems({problem});
    EXPECT_TRUE(label->isVisibleTo(&shown));
    EXPECT_EQ(label->text(), "Cannot write " + problem + ". What belongs there is not kept.");
    // The language command rewrites the label in Chinese with the same path.
    shown.languageCommand(0);
    EXPECT_EQ(label->text(), "无法写入 " + problem + "，应保存在那里的内容不会被保留。");
    expectMessages({});
}

using SettingsWriteTest = ShellTest;

TEST_F(SettingsWriteTest, SettingsThatCannotBeSavedAreSaidInTheStatusBarUntilTheyCanBe)
{
    writeEnglishWithoutPort();
    FrmMain& shown = createWindow();
    auto* label = shown.findChild<QLabel*>("StorageProblem");
    ASSERT_NE(label, nullptr);
    // A folder where Info.ini goes: no write gets through, for an administrator too.
    ASSERT_TRUE(QFile::remove(infoPath()) && QDir().mkdir(infoPath()));
    shown.languageCommand(0);
    EXPECT_TRUE(label->isVisibleTo(&shown));
    const QString said = label->text();
    EXPECT_TRUE(said.startsWith("无法写入 " + infoPath() + ": ")) << said.toStdString();
    // The label must be longer than the bare sentence, which proves that the system's reason
    // follows the path.
    EXPECT_GT(said.size(), QString("无法写入 " + infoPath() + ": ，应保存在那里的内容不会被保留。").size())
        << "the system's reason";
    shown.languageCommand(1);
    EXPECT_TRUE(label->text().startsWith("Cannot write " + infoPath() + ": ")) << label->text().toStdString();

    // Once the folder is gone the next save succeeds. That hides the label and writes the language
    // to Info.ini.
    ASSERT_TRUE(QDir().rmdir(infoPath()));
    shown.languageCommand(1);
    EXPECT_FALSE(label->isVisibleTo(&shown));
    EXPECT_EQ(readInfo("Set Language", "Language"), "1");
    expectMessages({});
}

} // namespace
} // namespace orvane::testing
