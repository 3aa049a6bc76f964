/*
 * Turns a report into one Verdict by testing the reasons in a fixed order and returning the first
 * that holds.
 */
#include "verdict.h"

namespace orvane::dryrun {

Verdict verdictOf(const DryRunReport& report)
{
    // The range refusal is tested before the pending check, so it shows even before the rehearsal
    // ends.
    if (report.rangeRefusal)
        return Verdict::RangeRefused;
    if (!report.rehearsal)
        return Verdict::Pending;
    if (report.estimate.stop)
        return Verdict::UnreadableValue;
    const RehearsalOutcome& rehearsal = *report.rehearsal;
    if (rehearsal.findingCount > 0)
        return Verdict::FaultFound;
    if (report.estimate.tooLong)
        return Verdict::MoveTooLong;
    // Only a completed rehearsal that none of the reasons above stops can run.
    switch (rehearsal.end) {
    case RehearsalOutcome::End::NotStarted:
        return Verdict::NotRehearsed;
    case RehearsalOutcome::End::Cancelled:
        return Verdict::Stopped;
    case RehearsalOutcome::End::OutOfTime:
        return Verdict::OutOfTime;
    case RehearsalOutcome::End::Completed:
        break;
    }
    return Verdict::CanRun;
}

} // namespace orvane::dryrun
