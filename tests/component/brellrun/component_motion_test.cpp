// Moves, stops, speed changes and homing against the controller simulator:
// the commands it receives and the positions read back.

#include "componentfixture.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

namespace tarnix::testing {
namespace {

using MotionTest = SimulatorTest;

// X translation stage in mm at step 1200, Y lab jack in steps, R goniometer
// in degrees with reference zero 1000 at step 7000.
const QStringList kPositions{"--position", "X:1200", "--position", "r:7000"};
const std::vector<std::pair<int, AxisKeys>> kStages{
    {0, translationStageInMillimetres()}, {1, labJackInSteps()}, {3, goniometerInDegrees(1000)}};

TEST_F(MotionTest, MovesInStepsAndUnitsReadThePositionBack)
{
    startSimulator(QStringList{"--time-scale", "50"} + kPositions);
    connectWith(kStages);
    newCommands();
    struct Case {
        const char* name;
        std::function<void()> move;
        QString command;
        std::int16_t axis;
        std::int32_t step;
        double pos;
        QString shown;
    };
    const Case cases[] = {
        {"steps", [this] { component.RunStep(0, 4000); }, "X+4000", 0, 5200, 13.0, "13.000"},
        {"back", [this] { component.RunStep(0, -5200); }, "X-5200", 0, 0, 0.0, "0.000"},
        {"1 mm", [this] { component.RunPos(0, 1.0); }, "X+400", 0, 400, 1.0, "1.000"},
        {"-0.5 degree", [this] { component.RunPos(3, -0.5); }, "r-400", 3, 6600, 7.0, "7.00000"},
        {"step unit", [this] { component.RunStep(1, 1200); }, "Y+1200", 1, 1200, 1200.0 / 6 / 1600, "001200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.move();
        EXPECT_EQ(newCommands(), QStringList({c.command, QStringLiteral("?") + c.command[0]}));
        EXPECT_EQ(component.lngStep(c.axis), c.step);
        EXPECT_DOUBLE_EQ(component.dblPos(c.axis), c.pos);
        EXPECT_EQ(text(QStringLiteral("TxtPosDisplay_%1").arg(c.axis)), c.shown);
        EXPECT_FALSE(component.blnBusyStatus());
    }
}

TEST_F(MotionTest, StopRunEndsTheMoveWhereTheAxisStopped)
{
    // Real time: 100000 steps at speed 100 would take half a minute.
    startSimulator(kPositions);
    connectWith(kStages);
    newCommands();
    bool busyAfterStop = true;
    QTimer::singleShot(300, &component, [&] {
        component.StopRun();
        busyAfterStop = component.blnBusyStatus();
    });
    QElapsedTimer clock;
    clock.start();
    component.RunStep(0, 100000);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(busyAfterStop);
    EXPECT_FALSE(component.blnBusyStatus());
    EXPECT_EQ(newCommands(), QStringList({"X+100000", "S", "?X"}));
    EXPECT_GT(component.lngStep(0), 1200);
    EXPECT_LT(component.lngStep(0), 101200);

    // Stopped for good: the position does not change any more.
    const std::int32_t stoppedAt = component.lngStep(0);
    component.RunStep(0, 0);
    EXPECT_EQ(component.lngStep(0), stoppedAt);
}

TEST_F(MotionTest, StopDelayReturnsWhileTheAxisKeepsMoving)
{
    startSimulator(kPositions);
    connectWith(kStages);
    newCommands();
    QTimer::singleShot(300, &component, [&] { component.StopDelay(); });
    component.RunStep(0, 100000);
    EXPECT_FALSE(component.blnBusyStatus());
    EXPECT_EQ(newCommands(), QStringList({"X+100000", "?X"}));
    const std::int32_t first = component.lngStep(0);
    EXPECT_GT(first, 1200);
    EXPECT_LT(first, 101200);

    // The controller refuses another move while the axis runs; the read-back shows it farther on.
    // A step takes a third of a millisecond, about what the two exchanges
    // of a call can take: call again until a step has passed.
    const QDeadlineTimer guard(30000);
    do
        component.RunStep(0, 0);
    while (component.lngStep(0) == first && !guard.hasExpired());
    EXPECT_GT(component.lngStep(0), first);
}

TEST_F(MotionTest, ChangeSpeedSetsTheNumberAndEveryAxisSpeed)
{
    startSimulator(QStringList{"--speed", "20"} + kPositions);
    connectWith(kStages);
    newCommands();
    const QString unconfiguredLabel = labelText(QStringLiteral("lblSpeedDisplay_2"));
    struct Case {
        std::int16_t number;
        QStringList labels; // X, Y, R
    };
    const Case cases[] = {
        {100, {"007.715\r\nmm/s", "3086.111\r\nStep/s", "003.858\r\n°/s"}},
        {255, {"019.556\r\nmm/s", "7822.222\r\nStep/s", "009.778\r\n°/s"}},
        {0, {"000.076\r\nmm/s", "030.556\r\nStep/s", "000.038\r\n°/s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        component.ChangeSpeed(c.number);
        EXPECT_EQ(newCommands(), QStringList({QStringLiteral("V%1").arg(c.number), "?V"}));
        EXPECT_EQ(component.intSpeed(), c.number);
        EXPECT_FALSE(component.blnBusyStatus());
        const double stepsPerSecond = (c.number + 1) * 22000.0 / 720;
        EXPECT_DOUBLE_EQ(component.dblSpeed(0), stepsPerSecond * 0.0025);
        EXPECT_DOUBLE_EQ(component.dblSpeed(1), stepsPerSecond);
        EXPECT_DOUBLE_EQ(component.dblSpeed(3), stepsPerSecond * 0.00125);
        const int axes[] = {0, 1, 3};
        for (int i = 0; i < 3; ++i) {
            const QString n = QString::number(axes[i]);
            EXPECT_EQ(labelText(QStringLiteral("lblSpeedDisplay_") + n), c.labels[i]);
            EXPECT_EQ(widget<QComboBox>(QStringLiteral("cboSpeed_") + n)->currentText(), QString::number(c.number));
        }
        for (std::int16_t unconfigured : {2, 4, 5})
            EXPECT_EQ(component.dblSpeed(unconfigured), -1.0);
    }
    // An axis without a stage keeps its page as it was.
    EXPECT_EQ(widget<QComboBox>(QStringLiteral("cboSpeed_2"))->currentText(), QStringLiteral("255"));
    EXPECT_EQ(labelText(QStringLiteral("lblSpeedDisplay_2")), unconfiguredLabel);

    // Motions run at the new speed: the animation interval follows it.
    component.RunStep(0, 100);
    EXPECT_EQ(component.lngStep(0), 1300);
}

TEST_F(MotionTest, HomingSetsTheZeroFlagAndFollowsTheMode)
{
    startSimulator(QStringList{"--time-scale", "50", "--position", "Y:300"} + kPositions);
    connectWith(kStages);
    newCommands();
    for (std::int16_t axis = 0; axis < 6; ++axis)
        ASSERT_FALSE(component.blnZeroFlag(axis));
    struct Case {
        const char* name;
        std::int16_t axis;
        std::int16_t mode;
        QStringList commands;
        std::int32_t step;
        QString shown;
    };
    const Case cases[] = {
        // The controller comes back by itself in mode 1.
        {"X back", 0, 1, {"HX1", "?H", "?X"}, 1200, "3.000"},
        {"X at zero", 0, 0, {"HX0", "?H", "?X"}, 0, "0.000"},
        // The goniometer with reference zero is homed plainly; the component moves it on.
        {"R back", 3, 1, {"Hr0", "?H", "r+7000", "?r"}, 7000, "7.50000"},
        {"R to reference zero", 3, 0, {"Hr0", "?H", "r+1000", "?r"}, 1000, "0.00000"},
        {"Y at zero", 1, 0, {"HY0", "?H", "?Y"}, 0, "000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int16_t mode = c.mode;
        component.RunZero(c.axis, mode);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(newCommands(), c.commands);
        EXPECT_EQ(component.lngStep(c.axis), c.step);
        EXPECT_EQ(text(QStringLiteral("TxtPosDisplay_%1").arg(c.axis)), c.shown);
        EXPECT_TRUE(component.blnZeroFlag(c.axis));
        EXPECT_FALSE(component.blnBusyStatus());
    }
    EXPECT_FALSE(component.blnZeroFlag(2));
    EXPECT_DOUBLE_EQ(component.dblPos(3), 0.0);
}

// The host's side of the motion settings: set, read back, in force for the
// next connection, and a soft limit named among the refusals a script meets.
TEST_F(MotionTest, AHostSetsMotionSettingsAndMeetsTheSoftLimitRefusal)
{
    startSimulator(QStringList{"--time-scale", "50"} + kPositions);
    connectWith(kStages);
    EXPECT_EQ(component.motionSettings(0), BrellRun::MotionSettings{});
    const BrellRun::MotionSettings outside{0.0, false, std::nullopt, 120.0};
    EXPECT_EQ(component.setMotionSettings(0, outside),
              QStringList({"X-Axis: the high soft limit 120 lies outside the stage's travel (0 to 100)."}));
    const BrellRun::MotionSettings settings{0.1, true, 1.0, 10.0};
    EXPECT_TRUE(component.setMotionSettings(0, settings).isEmpty());
    component.PortClose();
    connectWith(kStages);
    EXPECT_EQ(component.motionSettings(0), settings);
    EXPECT_TRUE(component.motionSettingsProblems().isEmpty());
    // The position display's tooltip names them, in the language in force.
    const auto tip = [this](int axis) {
        return component.findChild<QLineEdit*>(QStringLiteral("TxtPosDisplay_%1").arg(axis))->toolTip();
    };
    EXPECT_EQ(tip(0), QStringLiteral("Soft limits: 1 to 10 mm\nBacklash: 0.1 mm, targets reached from above"));
    EXPECT_EQ(tip(1), QString());
    component.setIntLanguage(0);
    EXPECT_EQ(tip(0), QStringLiteral("软限位：1 至 10 毫米\n反向间隙：0.1 毫米，从上方到达目标"));
    component.setIntLanguage(1);

    // At 3 mm: to 12 mm, by +8 mm, by 4000 steps, each beyond 10 mm.
    for (const auto& [amount, absolute, unit] : {std::tuple(12.0, true, 0), std::tuple(8.0, false, 0),
                                                 std::tuple(4000.0, false, 2)}) {
        const BrellRun::Refusal refusal = component.moveRefusal(0, amount, absolute, std::int16_t(unit));
        EXPECT_EQ(refusal.reason, QStringLiteral("soft-limit")) << amount;
        EXPECT_TRUE(refusal.text.contains(QStringLiteral("high soft limit (10)"))) << refusal.text.toStdString();
    }
    EXPECT_FALSE(component.moveRefusal(0, 10.0, true, 0));
    // The goniometer's targets count from its reference zero; at 7.5 degrees
    // it stands above its limits and may only come back.
    EXPECT_TRUE(component.setMotionSettings(3, {0.0, false, -1.0, 1.0}).isEmpty());
    EXPECT_FALSE(component.moveRefusal(3, 1.0, true, 1));
    EXPECT_FALSE(component.moveRefusal(3, 1.5, true, 1));
    EXPECT_EQ(component.moveRefusal(3, 8.0, true, 1).reason, QStringLiteral("soft-limit"));
    EXPECT_EQ(component.moveRefusal(3, -1.5, true, 1).reason, QStringLiteral("soft-limit"));
}

} // namespace
} // namespace tarnix::testing
