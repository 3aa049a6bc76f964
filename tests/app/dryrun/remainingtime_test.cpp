// The remaining time and the expected end of a real run, on clocks the test
// turns, with the run engine's observer calls made by hand.

#include "dryruntexts.h"
#include "fakedevice.h"
#include "remainingtime.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::dryrun {
namespace {

using namespace std::chrono_literals;

class RemainingTimeTest : public ::testing::Test {
protected:
    RemainingTimeTest()
    {
        // X in steps where it stands, speed 100 in force: three times X+1500
        // at speed 100, each followed by one second.
        record.strAxisFlags = QStringLiteral("100000");
        for (int i = 0; i < kAxisCount; ++i) {
            record.strUnit[std::size_t(i)] = QLatin1String(i == 0 ? "2" : "0");
            record.strStartPos[std::size_t(i)] = QStringLiteral("0");
        }
        record.strTotalCycles = QStringLiteral("1");
        record.strStepCount = QStringLiteral("1");
        record.resizeSteps(1);
        const char* step[] = {"0", "1500", "100", "1", "3"};
        for (int f = 0; f < autorun::kStepFields; ++f)
            record.strSteps[std::size_t(f)][0] = QLatin1String(step[f]);
        device.speed = 100;
    }

    QStringList lastShown() const { return shown.isEmpty() ? QStringList{} : QStringList{shown.last()[0].toString(), shown.last()[1].toString()}; }

    autorun::AutoRunProject record;
    autorun::testing::FakeDevice device;
    bool paused = false;
    std::chrono::steady_clock::time_point now{};
    QDateTime wall{QDate(2025, 3, 1), QTime(23, 59, 50)};
    RemainingTime display{record, device, [this] { return paused; }, [] { return 1; },
                          DisplayClock{[this] { return now; }, [this] { return wall; }}};
    QSignalSpy shown{&display, &RemainingTime::shown};
    QSignalSpy hidden{&display, &RemainingTime::hidden};
};

TEST_F(RemainingTimeTest, ShowsNothingWhileNoRunGoes)
{
    display.refresh();
    display.repetitionStarting(1, 1, 1);
    display.runEnded();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(hidden.isEmpty());
    EXPECT_FALSE(display.running());
}

TEST_F(RemainingTimeTest, CountsDownFromTheEstimateHoldsWhilePausedAndEndsWithTheRun)
{
    // Each repetition: 21 character times, 1500 steps at 3086.1 steps/s, 1 s.
    display.runStarting();
    EXPECT_EQ(lastShown(), QStringList({"Remaining 0:00:05", "Expected end 23:59:55"}));

    now += 2s;
    wall = wall.addSecs(2);
    display.refresh();
    EXPECT_EQ(lastShown(), QStringList({"Remaining 0:00:03", "Expected end 23:59:55"}));

    paused = true;
    now += 7s;
    wall = wall.addSecs(7);
    display.refresh();
    EXPECT_EQ(lastShown(), QStringList({"Remaining 0:00:03", "Expected end 2025-03-02 00:00:02"}));
    paused = false;

    // The last repetition: what is left is exactly its own time, 1.51 s.
    display.repetitionStarting(1, 1, 3);
    EXPECT_EQ(lastShown()[0], "Remaining 0:00:02");
    now += 5s;
    display.refresh();
    EXPECT_EQ(lastShown()[0], "Remaining 0:00:00");

    display.runEnded();
    EXPECT_EQ(hidden.size(), 1);
    const qsizetype before = shown.size();
    display.refresh();
    EXPECT_EQ(shown.size(), before);
}

TEST(RemainingTimeTexts, BothLanguagesAndEndsFarAway)
{
    const QDateTime noon(QDate(2025, 3, 1), QTime(12, 0));
    EXPECT_EQ(remainingText(3725, 1), "Remaining 1:02:05");
    EXPECT_EQ(remainingText(3725, 0), "剩余时间 1:02:05");
    EXPECT_EQ(expectedEndText(noon, 59, 0), "预计结束 12:00:59");
    EXPECT_EQ(expectedEndText(noon, 86400, 1), "Expected end 2025-03-02 12:00:00");
    EXPECT_EQ(expectedEndText(noon, Count(1) << 80, 1), "Expected end after the year 9999");
}

} // namespace
} // namespace orvane::dryrun
