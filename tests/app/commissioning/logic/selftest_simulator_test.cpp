// The self test on the simulator through the component: on a controller that
// moves at the speed it is told it passes, and every move is reported with
// the source "self-test"; on one that moves ten times too fast or four times
// too slow every move is flagged.

#include "../commissioningtesting.h"

#include "commissioning/logic/selftest.h"

#include "brellrundevice.h"
#include "parameterfiles.h"
#include "recordingpresenter.h"
#include "simulatorprocess.h"

#include <tarnix/brellrun.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::commissioning {
namespace {

constexpr int kPort = 6;
constexpr std::int16_t kStepUnit = 2;

class SelfTestOnSimulator : public ::testing::Test {
protected:
    void TearDown() override
    {
        component.PortClose();
        simulator.reset();
        QFile::remove(QDir(folder).filePath(QStringLiteral("BrellParameter%1.ini").arg(kPort)));
    }

    void connectWith(const QStringList& options)
    {
        QFile::remove(QDir(folder).filePath(QStringLiteral("BrellParameter%1.ini").arg(kPort)));
        tarnix::testing::writeAxisParameters(folder, kPort, 0, tarnix::testing::translationStageInMillimetres());
        tarnix::testing::writeAxisParameters(folder, kPort, 1, tarnix::testing::goniometerInDegrees(0));
        simulator = std::make_unique<tarnix::testing::SimulatorProcess>(
            kPort, QStringList{QStringLiteral("--pace"), QStringLiteral("--position"), QStringLiteral("X:8000"),
                               QStringLiteral("--position"), QStringLiteral("Y:8000")}
                       + options);
        simulator->registerIn(folder);
        QString reason;
        ASSERT_TRUE(simulator->start(&reason)) << reason.toStdString();
        component.setMessagePresenter(&presenter);
        component.PortOpen(kPort);
        ASSERT_TRUE(component.blnConnectStatus()) << component.lastConnectionError().toStdString();
    }

    // 5 mm and 2.5°: long enough that a loaded machine's delays stay far below half the model's time.
    SelfTest& run()
    {
        const auto plan = planSelfTest(device, {{0, 5.0}, {1, 2.5}}, host, true);
        EXPECT_TRUE(std::holds_alternative<QList<AxisPlan>>(plan));
        QObject::connect(&component, &tarnix::BrellRun::motionEnded,
                         [this](const tarnix::MotionReport& report) { reports << report; });
        QSignalSpy finished(&test, &SelfTest::finished);
        test.start(std::get<QList<AxisPlan>>(plan), true);
        EXPECT_TRUE(finished.wait(60000));
        return test;
    }

    const QString folder = QCoreApplication::applicationDirPath();
    std::unique_ptr<tarnix::testing::SimulatorProcess> simulator;
    tarnix::testing::RecordingPresenter presenter;
    tarnix::BrellRun component;
    autorun::BrellRunDevice device{component};
    SelfTestHost host{[](bool) { return QString(); },
                      [this](int axis, std::int32_t steps) {
                          return component.moveRefusal(std::int16_t(axis), double(steps), false, kStepUnit).text;
                      }};
    SelfTest test{device, host};
    QList<tarnix::MotionReport> reports;
};

TEST_F(SelfTestOnSimulator, PassesAndJournalsEveryMoveAsSelfTest)
{
    connectWith({});
    run();
    ASSERT_EQ(test.rows().size(), 5) << test.resultText(true).toStdString();
    EXPECT_TRUE(test.passed()) << test.resultText(true).toStdString();
    EXPECT_EQ(test.rows()[1].commanded, 2000);
    EXPECT_EQ(test.rows()[3].commanded, 2000);
    EXPECT_EQ(component.lngStep(0), 8000);
    EXPECT_EQ(component.lngStep(1), 8000);
    ASSERT_EQ(reports.size(), 4);
    for (const tarnix::MotionReport& report : reports)
        EXPECT_EQ(report.source, QStringLiteral("self-test"));
    // Moves after the test are the host's again.
    EXPECT_EQ(component.motionSource(), QLatin1String(tarnix::kHostSource));
    // The controller heard the speed set to what it was and read back, then the moves.
    const QStringList commands = simulator->loggedCommands();
    EXPECT_EQ(commands.mid(commands.indexOf(QStringLiteral("V100"))),
              (QStringList{"V100", "?V", "X+2000", "?X", "X-2000", "?X", "Y+2000", "?Y", "Y-2000", "?Y"}));
}

TEST_F(SelfTestOnSimulator, FlagsAControllerAtTheWrongSpeed)
{
    for (const auto& [scale, check] : {std::pair{"10", SelfTestRow::Faster}, std::pair{"0.25", SelfTestRow::Slower}}) {
        SCOPED_TRACE(scale);
        connectWith({QStringLiteral("--time-scale"), QLatin1String(scale)});
        run();
        ASSERT_EQ(test.rows().size(), 5);
        for (const SelfTestRow& row : test.rows().mid(1))
            EXPECT_EQ(row.check, check) << test.resultText(true).toStdString();
        EXPECT_FALSE(test.passed());
        TearDown();
        reports.clear();
    }
}

} // namespace
} // namespace orvane::commissioning
