#pragma once
// What a dry run's report concludes, before it is put into words: the first
// of the reasons that stop a run, or that it can run. The dialog's verdict
// and a script's answer both say this one conclusion.

#include "dryrun.h"

namespace orvane::dryrun {

// In the order they are judged: the first that holds is the verdict.
enum class Verdict {
    Pending,         // the rehearsal has not ended yet
    RangeRefused,    // the travel-range check refuses the project
    UnreadableValue, // the run would stop on a value it cannot read
    FaultFound,      // the rehearsal found a fault
    MoveTooLong,     // a move outlasts the component's wait for its answer
    NotRehearsed,    // the simulator could not be started
    Stopped,         // the rehearsal was stopped before its end
    OutOfTime,       // the rehearsal's time ran out before its end
    CanRun,
};

Verdict verdictOf(const DryRunReport& report);

} // namespace orvane::dryrun
