// The self test's plan and sequence over the fake motion device: refusals
// (a project or script, not connected, no axis, no room either way), the
// direction where forward would leave the travel, the distance cut to the
// travel, a read-back that differs ending the test, Stop during a move, and
// the result as text.

#include "../commissioningtesting.h"

#include "commissioning/logic/selftest.h"

#include "fakedevice.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::commissioning {
namespace {

using autorun::testing::FakeDevice;

class SelfTestTest : public ::testing::Test {
protected:
    SelfTestTest()
    {
        device.limits[0] = {1, 25.0, 0.0025, 0, 0, 10000}; // translation stage, mm
        device.limits[2] = {3, 0.5, 0.00125, 0, 0, 0};      // goniometer stage, degrees, 0.5° of travel
    }

    // Runs the plans to their end.
    void run(SelfTest& test, const QList<AxisPlan>& plans)
    {
        QSignalSpy finished(&test, &SelfTest::finished);
        test.start(plans, true);
        ASSERT_TRUE(finished.wait(10000));
    }

    FakeDevice device;
    QString hostRefusal;
    std::function<QString(int, std::int32_t)> rangeRefusal = [](int, std::int32_t) { return QString(); };
    SelfTestHost host{[this](bool) { return hostRefusal; }, [this](int a, std::int32_t s) { return rangeRefusal(a, s); }};
};

TEST_F(SelfTestTest, PlanRefusesWhatMayNotMove)
{
    const auto refusal = [&](const QList<AxisChoice>& choices) {
        const auto plan = planSelfTest(device, choices, host, true);
        return std::holds_alternative<QString>(plan) ? std::get<QString>(plan) : QString();
    };
    hostRefusal = QStringLiteral("The self test cannot run while a project runs.");
    EXPECT_EQ(refusal({{0, 1.0}}), hostRefusal);
    hostRefusal.clear();
    device.connected = false;
    EXPECT_EQ(refusal({{0, 1.0}}), QStringLiteral("Connect to the controller first."));
    device.connected = true;
    EXPECT_EQ(refusal({{1, 1.0}}), QStringLiteral("Tick at least one configured axis.")); // no stage on Y
    EXPECT_EQ(refusal({{0, 0.0}}), QStringLiteral("The distance of the X-Axis must be a number above 0."));
    rangeRefusal = [](int, std::int32_t) { return QStringLiteral("beyond the travel"); };
    EXPECT_EQ(refusal({{0, 1.0}}), QStringLiteral("The X-Axis cannot move 400 steps either way: beyond the travel"));
}

TEST_F(SelfTestTest, PlanTakesTheWayThatStaysInsideAndCutsToTheTravel)
{
    // Forward would leave the travel: back first.
    rangeRefusal = [](int, std::int32_t steps) { return steps > 0 ? QStringLiteral("beyond") : QString(); };
    const auto plan = planSelfTest(device, {{0, 1.0}, {2, 1.0}}, host, true);
    ASSERT_TRUE(std::holds_alternative<QList<AxisPlan>>(plan));
    const auto& plans = std::get<QList<AxisPlan>>(plan);
    ASSERT_EQ(plans.size(), 2);
    EXPECT_EQ(plans[0].firstSteps, -400);
    EXPECT_DOUBLE_EQ(plans[1].distance, 0.5); // 1° asked, 0.5° of travel
    EXPECT_EQ(plans[1].firstSteps, -400);

    SelfTest test(device, host);
    run(test, plans);
    EXPECT_EQ(device.moves(), (QStringList{"step 0 -400", "step 0 400", "step 2 -400", "step 2 400"}));
    EXPECT_EQ(device.calls.first(), QStringLiteral("V100")); // the speed read back first, unchanged
    ASSERT_EQ(test.rows().size(), 5);
    EXPECT_EQ(test.rows()[0].kind, SelfTestRow::Speed);
    EXPECT_EQ(test.rows()[0].check, SelfTestRow::Passed);
    for (const SelfTestRow& row : test.rows().mid(1)) {
        EXPECT_EQ(row.readBack, row.commanded);
        // The fake moves in no time: far faster than the line model allows.
        EXPECT_EQ(row.check, SelfTestRow::Faster);
        EXPECT_GT(row.modelSeconds, 0.1);
    }
    EXPECT_FALSE(test.passed());
    const QStringList lines = test.resultText(true).split(u'\n');
    EXPECT_EQ(lines[0], QStringLiteral("Axis\tMove\tCommanded\tRead back\tModel (s)\tMeasured (s)\tResult"));
    EXPECT_EQ(lines[1], QStringLiteral("\tspeed read-back\t100\t100\t\t\tpassed"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("X-Axis\tback\t-400\t-400\t"))) << lines[2].toStdString();
}

TEST_F(SelfTestTest, ReadBackThatDiffersEndsTheTest)
{
    device.duringMove = [&] { device.steps[0] += 1; }; // a lost or extra step
    SelfTest test(device, host);
    run(test, {{0, 1.0, 400}, {2, 0.5, 400}});
    EXPECT_EQ(device.moves(), QStringList{"step 0 400"});
    ASSERT_EQ(test.rows().size(), 2);
    EXPECT_EQ(test.rows()[1].readBack, 401);
    EXPECT_EQ(test.rows()[1].check, SelfTestRow::ReadBackWrong);
    EXPECT_EQ(SelfTest::checkText(SelfTestRow::ReadBackWrong, false), QStringLiteral("回读步数与指令不符"));
}

TEST_F(SelfTestTest, StopDuringAMoveStopsItAndNothingMoves)
{
    SelfTest test(device, host);
    device.duringMove = [&] { test.stop(); };
    run(test, {{0, 1.0, 400}, {2, 0.5, 400}});
    EXPECT_EQ(device.moves(), QStringList{"step 0 400"});
    EXPECT_TRUE(device.calls.contains(QStringLiteral("stop")));
    EXPECT_TRUE(test.stopped());
    EXPECT_EQ(test.rows().last().check, SelfTestRow::Stopped);
}

TEST_F(SelfTestTest, ProjectOrScriptStartingMeanwhileEndsIt)
{
    SelfTest test(device, host);
    device.duringMove = [&] { hostRefusal = QStringLiteral("The self test cannot run while a script controls the stages."); };
    run(test, {{0, 1.0, 400}});
    EXPECT_EQ(device.moves(), QStringList{"step 0 400"});
    EXPECT_EQ(test.refusal(), QStringLiteral("The self test cannot run while a script controls the stages."));
    EXPECT_FALSE(test.passed());
}

} // namespace
} // namespace orvane::commissioning
