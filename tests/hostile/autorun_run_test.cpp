// Run with values that pass the project check but no axis can reach: the
// travel-range check refuses them with its message before anything moves,
// and a delay of an infinite number of seconds ends with Stop. Against the
// controller simulator: X a translation stage in millimetres (travel 100,
// 0.0025 mm per step), Y a goniometer stage in degrees (travel 25).

#include "hostiletexts.h"

#include "hostilewindow.h" // prints QStrings already
#define AUTORUN_NO_QSTRING_PRINTER
#include "autoruntesting.h"
#include "oncetrue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace orvane::autorun {
namespace {

constexpr int kPort = 3;

class HostileRunTest : public HostileWindowTest {
protected:
    void SetUp() override
    {
        HostileWindowTest::SetUp();
        startSimulator(kPort, {"--time-scale", "50"});
        window->connectCommand(kPort - 1);
        ASSERT_TRUE(window->BrellRun1()->blnConnectStatus());
        for (int i = 2; i < kAxisCount; ++i)
            panel().ChkAxis[std::size_t(i)]->setChecked(false);
        presenter.shown.clear();
    }
    void chooseUnit(int axis, int unit)
    {
        QComboBox* units = panel().CboUnit[std::size_t(axis)];
        units->setCurrentIndex(unit);
        emit units->activated(unit);
    }
    QStringList moves() const
    {
        return simulators.back()->loggedCommands().filter(QRegularExpression(QStringLiteral("^[XY][+-][1-9]")));
    }
};

tarnix::Message warning(const QString& text)
{
    return tarnix::Message{text, QStringLiteral("Warning"), tarnix::MessageIcon::Warning, tarnix::MessageButtons::Ok};
}

TEST_F(HostileRunTest, NumbersBeyondEveryRangeAreRefusedBeforeAnythingMoves)
{
    const tarnix::Message beyondTheCount = orvane::testing::information(
        QStringLiteral("The data of Procedure 1 in column \"Displacement\" is out of range."));
    const struct {
        const char* name;
        const char* axis;
        int unit;
        QString displacement;
        tarnix::Message refusal;
    } cases[] = {
        // Beyond what the check can count with, or beyond a 32-bit step count: refused as such.
        {"1e308 steps", "X-Axis", UnitStep, QStringLiteral("1e308"), beyondTheCount},
        {"1e308 mm", "X-Axis", UnitMillimetre, QStringLiteral("1e308"), beyondTheCount},
        {"a displacement of 32767 digits", "X-Axis", UnitStep, QString(32767, u'7'), beyondTheCount},
        {"1e22 degrees", "Y-Axis", UnitDegree, QStringLiteral("9999999999999999999999"),
         warning("Please note that the position of Y-Axis will be exceed the travel range when it runs to 1 running "
                 "time in procedure 1 of a cycle time 1.Please reset the project.")},
    };
    panel().TxtTotalCyc->setText(QStringLiteral("1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chooseUnit(c.axis[0] == 'X' ? 0 : 1, c.unit);
        for (int column = 1; column <= 5; ++column)
            table().setCellText(0, column, QStringList{c.axis, c.displacement, "100", "0", "1"}[column - 1]);
        const qsizetype movesBefore = moves().size();
        EXPECT_LT(hostile::secondsTaken([&] { panel().CmdBeginAutoRun->click(); }), hostile::kHangSeconds);
        ASSERT_GE(presenter.shown.size(), 1);
        EXPECT_EQ(presenter.shown.first(), c.refusal);
        presenter.shown.clear();
        EXPECT_EQ(moves().size(), movesBefore);
        EXPECT_FALSE(window->autoRun().flags().blnAutoRunning);
    }
}

TEST_F(HostileRunTest, AHugeDelayWaitsUntilStopAndAnInfiniteOneIsRefused)
{
    panel().TxtTotalCyc->setText(QStringLiteral("1"));
    chooseUnit(0, UnitMillimetre);
    auto step = [&](const char* delay) {
        for (int column = 1; column <= 5; ++column)
            table().setCellText(0, column, QStringList{"X-Axis", "1", "100", delay, "1"}[column - 1]);
    };
    step("1e308");
    bool runningBeforeStop = false;
    // Once the move has ended: the run waits in its delay.
    tarnix::testing::onceTrue(
        window.get(), [&] { return !moves().isEmpty() && !window->BrellRun1()->blnBusyStatus(); },
        [&] {
            runningBeforeStop = window->autoRun().flags().blnAutoRunning;
            panel().CmdStop->click();
        });
    EXPECT_LT(hostile::secondsTaken([&] { panel().CmdBeginAutoRun->click(); }), hostile::kHangSeconds);
    EXPECT_TRUE(runningBeforeStop);
    expectMessages({orvane::testing::information("The project is completed.")});
    EXPECT_EQ(moves(), QStringList{"X+400"});

    // 1e309 is beyond a double: the project check refuses it and nothing moves.
    step("1e309");
    EXPECT_LT(hostile::secondsTaken([&] { panel().CmdBeginAutoRun->click(); }), hostile::kHangSeconds);
    expectMessages({orvane::testing::information("The data of Procedure 1 in column \"Delay(s)\" is out of range.")});
    EXPECT_EQ(moves(), QStringList{"X+400"});
    EXPECT_FALSE(window->autoRun().flags().blnAutoRunning);
}

} // namespace
} // namespace orvane::autorun
