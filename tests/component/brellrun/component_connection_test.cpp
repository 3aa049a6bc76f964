// Connecting to the controller simulator: what the component publishes and
// shows after a connection, the unconfigured port, and ports where no
// controller answers.

#include "componentfixture.h"

#include "logic/link/serialportmap.h"
#include "profilefile.h"

#include <QComboBox>
#include <QDir>
#include <QTabWidget>

namespace tarnix::testing {
namespace {

using ConnectionTest = SimulatorTest;

// X translation stage in mm, Y lab jack in steps, R goniometer in degrees
// with its reference zero at step 1000; Z, T1 and T2 without a stage.
const std::vector<std::pair<int, AxisKeys>> kThreeStages{
    {0, translationStageInMillimetres()}, {1, labJackInSteps()}, {3, goniometerInDegrees(1000)}};

// Texts expected on each axis page for one language code, given in the order of the configured
// axes X, Y and R.
struct PageTexts {
    std::int16_t language;
    QStringList units;  // X, Y, R
    QStringList speeds; // X, Y, R
};

class ConfiguredConnectionTest : public SimulatorTest, public ::testing::WithParamInterface<PageTexts> {};

TEST_P(ConfiguredConnectionTest, PublishesTheAxesAndFillsThePages)
{
    const PageTexts& page = GetParam();
    component.setIntLanguage(page.language);
    // The simulator starts at speed 100. X starts at step 1200, Y at -12, and R, addressed with
    // the lower-case "r", at 7000.
    startSimulator({"--speed", "100", "--position", "X:1200", "--position", "Y:-12", "--position", "r:7000"});
    connectWith(kThreeStages);

    // One query for each configured axis comes between ?V and ?H, in axis order; axis 3 is asked
    // with "?r".
    EXPECT_EQ(newCommands(), QStringList({"?R", "?V", "?X", "?Y", "?r", "?H"}));
    EXPECT_TRUE(component.blnParameterFlag());
    EXPECT_FALSE(component.blnBusyStatus());
    EXPECT_EQ(component.intCurrentPort(), kSimulatorPort);
    EXPECT_EQ(component.intSpeed(), 100);
    EXPECT_TRUE(component.lastConnectionError().isEmpty());

    // The expected rate is 101 × 22000 / 720 ≈ 3086.1 steps a second. The lab jack shows it as
    // "003086 Step/s". X times 0.0025 gives 7.715 mm/s, and R times 0.00125 gives 3.858 °/s.
    const double stepsPerSecond = 101 * 22000.0 / 720;
    struct Axis {
        std::int16_t index;
        std::int16_t type;
        std::int16_t unit;
        double minDisplace;
        double travel;
        std::int32_t step;
        double pos;
        QString shown;
    };
    // Positions come from steps times the smallest displacement: X 1200 × 0.0025 = 3 mm. R counts
    // from its zero at step 1000, so (7000 − 1000) × 0.00125 = 7.5 degrees. Y stays in steps and
    // is shown as a signed count padded with zeros.
    const Axis axes[] = {
        {0, 1, 0, 0.0025, 100, 1200, 3.0, QStringLiteral("3.000")},
        {1, 4, 2, 1.0 / 6 / 1600, 50, -12, -12.0 / 6 / 1600, QStringLiteral("-000012")},
        {3, 3, 1, 0.00125, 25, 7000, 7.5, QStringLiteral("7.50000")},
    };
    for (int i = 0; i < 3; ++i) {
        const Axis& a = axes[i];
        SCOPED_TRACE(a.index);
        const QString n = QString::number(a.index);
        EXPECT_EQ(component.intObjectType(a.index), a.type);
        EXPECT_EQ(component.intRunUnit(a.index), a.unit);
        EXPECT_DOUBLE_EQ(component.dblMinDisplace(a.index), a.minDisplace);
        EXPECT_EQ(component.dblTravel(a.index), a.travel);
        EXPECT_EQ(component.lngStep(a.index), a.step);
        EXPECT_DOUBLE_EQ(component.dblPos(a.index), a.pos);
        EXPECT_DOUBLE_EQ(component.dblSpeed(a.index), a.unit == 2 ? stepsPerSecond : stepsPerSecond * a.minDisplace);
        EXPECT_FALSE(component.blnZeroFlag(a.index));
        EXPECT_TRUE(widget<QTabWidget>(QStringLiteral("SSTab1"))->isTabEnabled(a.index));
        EXPECT_EQ(widget<QComboBox>(QStringLiteral("cboSpeed_") + n)->currentText(), QStringLiteral("100"));
        EXPECT_EQ(text(QStringLiteral("TxtPosDisplay_") + n), a.shown);
        EXPECT_EQ(text(QStringLiteral("TxtPosUnit_") + n), page.units[i]);
        EXPECT_EQ(labelText(QStringLiteral("lblRelativeUnit_") + n), page.units[i]);
        EXPECT_EQ(labelText(QStringLiteral("lblAbsoluteUnit_") + n), page.units[i]);
        EXPECT_EQ(labelText(QStringLiteral("lblSpeedDisplay_") + n), page.speeds[i]);
    }
    EXPECT_EQ(component.lngZeroPos(3), 1000);
    EXPECT_EQ(component.lngLowTravel(3), 10);
    EXPECT_EQ(component.lngHighTravel(3), 15);

    // An axis without a stage has type 0, smallest displacement -1, and a disabled page.
    for (std::int16_t unconfigured : {2, 4, 5}) {
        EXPECT_EQ(component.intObjectType(unconfigured), 0);
        EXPECT_EQ(component.dblMinDisplace(unconfigured), -1.0);
        EXPECT_FALSE(widget<QTabWidget>(QStringLiteral("SSTab1"))->isTabEnabled(unconfigured));
    }
    auto* manual = widget<QTabWidget>(QStringLiteral("SSTab1"));
    EXPECT_FALSE(manual->isHidden());
    EXPECT_EQ(manual->currentIndex(), 0);
    EXPECT_TRUE(widget<QTabWidget>(QStringLiteral("SSTab2"))->isHidden());
}

// Language 1 expects the English unit texts; language 0 expects the Chinese ones.
INSTANTIATE_TEST_SUITE_P(
    Languages, ConfiguredConnectionTest,
    ::testing::Values(
        PageTexts{1, {"mm", "Step", "Degree"}, {"007.715 mm/s", "003086 Step/s", "003.858 °/s"}},
        PageTexts{0, {"毫米", "步", "度"}, {"007.715 毫米/秒", "003086 步/秒", "003.858 度/秒"}}));

TEST_F(ConnectionTest, FirstConfiguredAxisPageIsShown)
{
    // Axes 1 and 4 configured: only their pages can be chosen, axis 1 shown.
    startSimulator({});
    connectWith({{1, translationStageInMillimetres()}, {4, goniometerInDegrees(0)}});
    auto* manual = widget<QTabWidget>(QStringLiteral("SSTab1"));
    EXPECT_EQ(manual->currentIndex(), 1);
    for (int axis = 0; axis < 6; ++axis)
        EXPECT_EQ(manual->isTabEnabled(axis), axis == 1 || axis == 4) << axis;
    // Only axes 1 and 4 are queried, axis 4 as "?t".
    EXPECT_EQ(newCommands(), QStringList({"?R", "?V", "?Y", "?t", "?H"}));
}

TEST_F(ConnectionTest, UnconfiguredPortConnectsAndAsksForParameters)
{
    struct Case {
        std::int16_t language;
        Message prompt;
    };
    // Language 1 uses the fixture's prompt; language 0 spells out the expected Chinese message.
    const Case cases[] = {
        {1, setUpParametersMessage()},
        {0, Message{QStringLiteral("请先设置电移台参数!"), QStringLiteral("信息:"), MessageIcon::None, MessageButtons::Ok}},
    };
    startSimulator({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        component.setIntLanguage(c.language);
        component.PortOpen(kSimulatorPort);
        expectMessages({c.prompt});
        EXPECT_TRUE(component.blnConnectStatus());
        EXPECT_FALSE(component.blnParameterFlag());
        EXPECT_FALSE(component.blnBusyStatus());
        EXPECT_EQ(component.intCurrentPort(), kSimulatorPort);
        auto* settings = widget<QTabWidget>(QStringLiteral("SSTab2"));
        EXPECT_FALSE(settings->isHidden());
        EXPECT_EQ(settings->currentIndex(), 0);
        EXPECT_EQ(settings->pos(), QPoint(0, 0));
        EXPECT_TRUE(widget<QTabWidget>(QStringLiteral("SSTab1"))->isHidden());
        for (std::int16_t axis = 0; axis < 6; ++axis)
            EXPECT_EQ(component.dblMinDisplace(axis), -1.0) << axis;
        // With no stage configured, the connection sends only ?R, ?V and ?H, with no axis query.
        // The settings tabs are shown at the origin in place of the manual tabs.
        EXPECT_EQ(newCommands(), QStringList({"?R", "?V", "?H"}));
    }
}

TEST_F(ConnectionTest, NoControllerAnsweringGivesTheConnectionMessage)
{
    // First a good connection, so that what must be kept can be seen kept.
    startSimulator({"--position", "X:800"});
    connectWith({{0, translationStageInMillimetres()}});

    // A folder whose port map sends port 9 to a device path that does not exist, for the case with
    // no simulator at all.
    const QString deadFolder = QDir(simulator->folder()).filePath(QStringLiteral("dead"));
    ASSERT_TRUE(QDir().mkpath(deadFolder));
    ASSERT_TRUE(WriteIniValue(QLatin1String(kPortMapSection), portMapKey(9), QStringLiteral("/dev/no-such-serial-device"),
                  QDir(deadFolder).filePath(QLatin1String(kPortMapFileName))));

    struct Case {
        const char* name;
        QStringList options; // simulator options; empty: port 9 mapped to nothing
        std::int16_t language;
        Message message;
    };
    const Message chinese{QStringLiteral("无法与串口 9通讯!"), QStringLiteral("信息"), MessageIcon::None,
                          MessageButtons::Ok};
    const Case cases[] = {
        {"bad handshake", {"--fault", "bad-handshake"}, 1, connectionMessage(kSimulatorPort)},
        {"silent", {"--fault", "silent"}, 1, connectionMessage(kSimulatorPort)},
        {"no device", {}, 1, connectionMessage(9)},
        {"no device, Chinese", {}, 0, chinese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        component.setIntLanguage(c.language);
        // An empty option list switches the component to the dead folder and opens port 9.
        // Otherwise a new simulator with the given fault takes over the simulator port.
        if (c.options.isEmpty()) {
            component.setFileFolder(deadFolder);
            component.PortOpen(9);
        } else {
            startSimulator(c.options);
            component.PortOpen(kSimulatorPort);
        }
        expectMessages({c.message});
        EXPECT_FALSE(component.blnConnectStatus());
        EXPECT_FALSE(component.blnBusyStatus());
        EXPECT_FALSE(component.lastConnectionError().isEmpty());
        // HandShake() returning false shows that the failed port was closed.
        EXPECT_FALSE(component.HandShake()); // the port was closed
        // The earlier connection's port and records stay.
        EXPECT_EQ(component.intCurrentPort(), kSimulatorPort);
        EXPECT_EQ(component.intObjectType(0), 1);
        EXPECT_EQ(component.lngStep(0), 800);
        // Every failure is reported through the one expected message and never through the
        // presenter.
        EXPECT_TRUE(presenter.shown.isEmpty());
    }
}

TEST_F(ConnectionTest, ReconnectingAfterCloseReadsTheControllerAgain)
{
    // Distinct start values make it visible that the reconnection reads the controller again
    // instead of keeping what it had.
    startSimulator({"--position", "X:400", "--speed", "7"});
    connectWith({{0, translationStageInMillimetres()}});
    component.PortClose();
    EXPECT_FALSE(component.blnConnectStatus());
    EXPECT_FALSE(component.HandShake());
    // Clears the commands sent so far, so the check at 885 sees only those from the reconnection.
    newCommands();
    component.PortOpen(kSimulatorPort);
    ASSERT_TRUE(component.blnConnectStatus());
    EXPECT_TRUE(component.HandShake());
    // The list matches a first connection of one axis, plus one more ?R after the ?H; HandShake is
    // the only call made after PortOpen.
    EXPECT_EQ(newCommands(), QStringList({"?R", "?V", "?X", "?H", "?R"}));
    EXPECT_EQ(component.intSpeed(), 7);
    EXPECT_EQ(component.lngStep(0), 400);
}

} // namespace
} // namespace tarnix::testing
