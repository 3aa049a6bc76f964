// Info.ini, the connect command's decisions and the panel placement figures,
// without a window.

#include "shellfixture.h"

#include "profilefile.h"
#include "shell/connectcommand.h"
#include "shell/panelplacement.h"
#include "shell/settingsfile.h"
#include "shell/simulatorstart.h"
#include "shell/startoptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace orvane {
namespace {

// An empty optional leaves that key out of Info.ini altogether, which is a different case from an
// empty or unreadable value.
struct SettingsCase {
    const char* name;
    std::optional<const char*> language;
    std::optional<const char*> com;
    int expectedLanguage;
    int expectedPort;
};

class LoadSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(LoadSettingsTest, ReadsLanguageThenPort)
{
    const SettingsCase& c = GetParam();
    QTemporaryDir folder;
    const QString file = settingsFilePath(folder.path());
    // Only the keys a case gives are written, and the first write creates the file; the
    // MissingFile case writes nothing, so LoadSettings reads a file that does not exist.
    if (c.language) {
        ASSERT_TRUE(tarnix::WriteIniValue("Set Language", "Language", *c.language, file));
    }
    if (c.com) {
        ASSERT_TRUE(tarnix::WriteIniValue("Port", "Com", *c.com, file));
    }
    const ShellSettings settings = LoadSettings(file);
    EXPECT_EQ(settings.intAppLanguage, c.expectedLanguage);
    EXPECT_EQ(settings.intComPort, c.expectedPort);
}

// The cases show that the two values are taken together: a missing, non-numeric, empty or
// over-16-bit value in either key gives 0 for both. So language 1 with no port reads as 0, 0. Any
// language value that fits is kept (7), and "2.5" rounds to the even 2.
INSTANTIATE_TEST_SUITE_P(Cases, LoadSettingsTest,
    ::testing::Values(SettingsCase{"MissingFile", std::nullopt, std::nullopt, 0, 0},
                      SettingsCase{"EnglishWithoutPort", "1", std::nullopt, 0, 0},
                      SettingsCase{"EnglishPortThree", "1", "3", 1, 3},
                      SettingsCase{"ChinesePortSixteen", "0", "16", 0, 16},
                      SettingsCase{"LanguageNotANumber", "en", "3", 0, 0},
                      SettingsCase{"PortNotANumber", "1", "COM3", 0, 0},
                      SettingsCase{"LanguageBeyond16Bits", "40000", "3", 0, 0},
                      SettingsCase{"PortBeyond16Bits", "1", "-40000", 0, 0},
                      SettingsCase{"HalvesRoundToEven", "1", "2.5", 1, 2},
                      SettingsCase{"OtherLanguageValueKept", "7", "0", 7, 0},
                      SettingsCase{"EmptyLanguage", "", "3", 0, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SaveSettings, WritesBothKeysAndReadsBack)
{
    QTemporaryDir folder;
    const QString file = settingsFilePath(folder.path());
    // The braces give language first, then port, as the read-back below checks.
    ASSERT_TRUE(SaveSettings(file, {1, 12}));
    EXPECT_EQ(tarnix::ReadIniValue("Set Language", "Language", file), "1");
    EXPECT_EQ(tarnix::ReadIniValue("Port", "Com", file), "12");
    const ShellSettings back = LoadSettings(file);
    EXPECT_EQ(back.intAppLanguage, 1);
    EXPECT_EQ(back.intComPort, 12);
}

// Saving must write the file even when it already holds these values. Backdating makes a skipped
// write visible, because the modification time would stay at the backdated day.
TEST(SaveSettings, RewritesAFileThatHoldsTheSameValues)
{
    QTemporaryDir folder;
    const QString file = settingsFilePath(folder.path());
    ASSERT_TRUE(SaveSettings(file, {0, 3}));
    const QDateTime longAgo = testing::backdate(file);
    ASSERT_TRUE(SaveSettings(file, {0, 3}));
    EXPECT_NE(QFileInfo(file).lastModified(), longAgo);
    EXPECT_EQ(LoadSettings(file).intComPort, 3);
}

TEST(SaveSettings, FailureIsReportedToTheCallerWithTheSystemsReason)
{
    // Writing inside /proc cannot succeed. The result converts to false and carries the system's
    // reason as text.
    const tarnix::FileWrite written = SaveSettings("/proc/no-such-folder/Info.ini", {0, 1});
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.failure.isEmpty());
}

TEST(ConnectCommand, DecidesEveryBranch)
{
    struct Case {
        LinkState state;
        int port;
        ConnectAction expected;
    };
    // The fields are connected, busy, auto-running and the connected port. Unconnected, only busy
    // refuses; a run without a link still connects. Connected, busy or running refuses first, even
    // when the port differs. Only then does the port decide between disconnecting (same port) and
    // refusing the change (another port).
    const Case cases[] = {
        {{false, false, false, 0}, 3, ConnectAction::Connect},
        {{false, true, false, 0}, 3, ConnectAction::RefuseWhileConnecting},
        {{false, false, true, 0}, 3, ConnectAction::Connect}, // a run without a link cannot move anything
        {{true, false, false, 1}, 1, ConnectAction::Disconnect},
        {{true, false, false, 1}, 2, ConnectAction::RefuseChangeOfPort},
        {{true, true, false, 1}, 1, ConnectAction::RefuseDisconnectWhileRunning},
        {{true, false, true, 1}, 2, ConnectAction::RefuseDisconnectWhileRunning},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decideConnect(c.state, c.port), c.expected)
            << "connected " << c.state.connected << " busy " << c.state.busy << " running " << c.state.autoRunning
            << " port " << c.port;
}

TEST(PanelPlacement, FiguresAtTheInitialWindowSize)
{
    // The fields are window width and height, two offsets, then panel width and height. All three
    // lefts fit (window width − panel width)/2 − 100, for example (17550 − 6420)/2 − 100 = 5465.
    // The two tops differ by 690, which is half the difference of the panel heights (7875 − 6495).
    const PanelPlace manual = placePanel({17550, 9915, 0, 630, 6420, 6495});
    EXPECT_EQ(manual.top, 1425.0f);
    EXPECT_EQ(manual.left, 5465.0f);
    const PanelPlace autoRun = placePanel({17550, 9915, 0, 630, 14055, 7875});
    EXPECT_EQ(autoRun.top, 735.0f);
    EXPECT_EQ(autoRun.left, 1647.5f);
    // A window smaller than the panel places it partly outside, as computed.
    const PanelPlace small = placePanel({6000, 4000, 0, 630, 14055, 7875});
    EXPECT_EQ(small.left, -4127.5f);
}

TEST(Demo, PlansFromTheFolderAndWritesAParameterFileOfThreeStages)
{
    QTemporaryDir folder;
    // Nothing saved: port 1, English, simulator and parameter file.
    DemoPlan plan = planDemo(folder.path());
    EXPECT_EQ(plan.port, 1);
    EXPECT_TRUE(plan.writeSettings);
    EXPECT_EQ(plan.language, 1);
    EXPECT_TRUE(plan.startSimulator);
    EXPECT_TRUE(plan.writeParameters);

    // A saved port with a parameter file: the file is kept.
    ASSERT_TRUE(SaveSettings(settingsFilePath(folder.path()), {0, 4}));
    ASSERT_TRUE(writeDemoParameterFile(folder.path(), 4));
    plan = planDemo(folder.path());
    EXPECT_EQ(plan.port, 4);
    EXPECT_FALSE(plan.writeSettings);
    EXPECT_TRUE(plan.startSimulator);
    EXPECT_FALSE(plan.writeParameters);
    const QString file = QDir(folder.path()).filePath("BrellParameter4.ini");
    // The file holds stages on the first three dimensions only; the fourth reads empty.
    EXPECT_EQ(tarnix::ReadIniValue("Dimension1", "Type", file), "1");
    EXPECT_EQ(tarnix::ReadIniValue("Dimension2", "Type", file), "2");
    EXPECT_EQ(tarnix::ReadIniValue("Dimension3", "Type", file), "3");
    EXPECT_EQ(tarnix::ReadIniValue("Dimension4", "Type", file), "");

    // A port mapped to a real device is configured; one left to a
    // pseudo-terminal of an earlier simulator is not.
    const QString map = QDir(folder.path()).filePath("SerialPorts.ini");
    // A port mapped to a device path counts as configured, so no simulator is planned for it.
    ASSERT_TRUE(tarnix::WriteIniValue("Ports", "COM4", "/dev/null", map));
    EXPECT_FALSE(planDemo(folder.path()).startSimulator);
    ASSERT_TRUE(tarnix::WriteIniValue("Ports", "COM4", "/dev/pts/0", map));
    // A pseudo-terminal mapping is treated as left over from an earlier simulator, so the port
    // counts as unconfigured again.
    EXPECT_TRUE(portIsConfigured(folder.path(), 4) == false);

    // A port for this run replaces the saved one; Info.ini is left alone.
    plan = planDemo(folder.path(), 7);
    EXPECT_EQ(plan.port, 7);
    EXPECT_FALSE(plan.writeSettings);
    EXPECT_TRUE(plan.startSimulator);
}

TEST(StartOptions, TakesThePortAndTheSocketOfThisRunAndSaysWhatItCannotTake)
{
    struct Case {
        QStringList arguments;
        int port;
        const char* socket;
        // An empty problem means the options must parse without any complaint.
        const char* problem; // a part of it, in English
    };
    const Case cases[] = {
        {{}, 0, "", ""},
        {{"--port", "3"}, 3, "", ""},
        {{"--port=16", "--remote-socket", "/run/a b.sock"}, 16, "/run/a b.sock", ""},
        {{"--remote-socket=s.sock", "--demo"}, 0, "s.sock", ""},
        {{"--port", "0"}, 0, "", "from 1 to 16, not \"0\""},
        {{"--port", "17"}, 0, "", "not \"17\""},
        {{"--port", "x"}, 0, "", "not \"x\""},
        {{"--port"}, 0, "", "--port needs a value"},
        {{"--remote-socket="}, 0, "", "--remote-socket needs a value"},
    };
    for (const Case& c : cases) {
        // The program name is put first because the parser skips argument zero. The true argument
        // selects English messages; false gives the Chinese one checked at the end.
        const StartOptions options = parseStartOptions(QStringList{"Orvane"} + c.arguments, true);
        const std::string line = c.arguments.join(' ').toStdString();
        EXPECT_EQ(options.port, c.port) << line;
        EXPECT_EQ(options.remoteSocket, QString::fromUtf8(c.socket)) << line;
        // Every string contains the empty string, so the next check is the one that requires no
        // problem when none is expected.
        EXPECT_TRUE(options.problem.contains(QString::fromUtf8(c.problem))) << options.problem.toStdString();
        EXPECT_EQ(options.problem.isEmpty(), *c.problem == '\0') << line;
    }
    // Flags the parser does not own, such as Qt's -platform and its value, raise no problem.
    const StartOptions both = parseStartOptions({"Orvane", "--remote", "--demo", "-platform", "offscreen"}, true);
    EXPECT_TRUE(both.remote && both.demo && both.problem.isEmpty());
    EXPECT_EQ(parseStartOptions({"Orvane", "--port", "99"}, false).problem, QString::fromUtf8("--port 需要 1 到 16 之间的串口号，而不是“99”。"));
}

} // namespace
} // namespace orvane
