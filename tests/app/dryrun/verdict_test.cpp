// The verdict of a dry run: it says "can run" only when nothing stops the
// run and its rehearsal reached the end; otherwise it says why, and a
// rehearsal whose time ran out says how far it came.

#include "dryruntexts.h"
#include "verdict.h"

#include <gtest/gtest.h>

using namespace orvane::dryrun;

namespace {

DryRunReport rehearsed(RehearsalOutcome::End end, bool firstCycleOnly = false)
{
    DryRunReport report;
    report.rehearsal = RehearsalOutcome{};
    report.rehearsal->end = end;
    report.rehearsal->firstCycleOnly = firstCycleOnly;
    report.rehearsal->reached = RunPoint{1, 2, 37, 0};
    return report;
}

TEST(Verdict, OnlyARehearsalThatReachedItsEndSaysTheProjectCanRun)
{
    using End = RehearsalOutcome::End;
    const struct {
        DryRunReport report;
        Verdict verdict;
    } cases[] = {
        {rehearsed(End::Completed), Verdict::CanRun},
        {rehearsed(End::Completed, true), Verdict::CanRun}, // the first cycle, to its end
        {rehearsed(End::OutOfTime), Verdict::OutOfTime},
        {rehearsed(End::OutOfTime, true), Verdict::OutOfTime},
        {rehearsed(End::Cancelled), Verdict::Stopped},
        {rehearsed(End::NotStarted), Verdict::NotRehearsed},
        {DryRunReport{}, Verdict::Pending},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(verdictOf(c.report), c.verdict) << int(c.verdict);
        const bool canRun = c.verdict == Verdict::CanRun;
        EXPECT_EQ(reportTexts(c.report, 1).verdict.startsWith(QLatin1String("The project can run")), canRun)
            << int(c.verdict);
        EXPECT_EQ(reportTexts(c.report, 0).verdict.startsWith(QStringLiteral("方案可以运行")), canRun) << int(c.verdict);
    }
}

TEST(Verdict, ARehearsalOutOfTimeSaysHowFarItCame)
{
    const DryRunReport report = rehearsed(RehearsalOutcome::End::OutOfTime, true);
    EXPECT_EQ(reportTexts(report, 1).verdict,
              QLatin1String("The project passed the travel-range check; the rehearsal ran out of time at cycle 1, "
                            "procedure 2, running time 37, before the end, and found no fault up to there."));
    EXPECT_EQ(reportTexts(report, 0).verdict,
              QStringLiteral("方案通过了行程检查；模拟运行在第1次循环、步骤2、第37次运行时时间用完，未到结束，此前未发现问题。"));
}

} // namespace
