/*
 * Runs a dry run in a fixed order: the travel-range check, then the closed-form estimate, then a
 * rehearsal against the simulator, but only when the check did not refuse. planRehearsal sets the
 * rehearsal's speed-up and scope from the estimate and the budget. The estimate is announced
 * through estimated before the rehearsal starts, and the rehearsal's progress is passed on through
 * progressed.
 */
#include "dryrun.h"

#include "projectcheck.h"

#include <algorithm>

namespace orvane::dryrun {

using namespace autorun;

RehearsalPlan planRehearsal(const Estimate& estimate, double budgetSeconds)
{
    const double waits = estimate.duration.motionSeconds() + estimate.duration.delaySeconds();
    RehearsalPlan plan;
    // For example, 200 s of motions and delays gives 200 / 20 = 10, which is clamped up to 1000,
    // so the rehearsal waits only 0.2 s for them.
    plan.timeScale = std::clamp(waits / kRehearsedSeconds, kLowestTimeScale, kHighestTimeScale);
    const double predicted = double(estimate.commands) * kRehearsalSecondsPerCommand + waits / plan.timeScale;
    // For example, 1,000,000 commands predict 500 s plus the scaled waits, which is over a 60 s
    // budget, so only the first cycle is rehearsed.
    plan.firstCycleOnly = predicted > budgetSeconds;
    return plan;
}

DryRun::DryRun(QString simulatorProgram, QObject* parent) : QObject(parent), m_program(std::move(simulatorProgram))
{
    connect(&m_rehearsal, &Rehearsal::progressed, this, &DryRun::progressed);
}

DryRunReport DryRun::run(const DryRunRequest& request)
{
    DryRunReport report;
    report.device = request.device;
    TravelInput travel;
    travel.axes = request.device.axes;
    travel.startBoxes = request.startBoxes;
    travel.rowAxisCells = request.rowAxisCells;
    report.rangeRefusal = CheckTravelRange(request.record, travel, request.language);
    report.estimate = estimateRun(planRun(request.record, stateOf(request.device)));
    // Emitted even when the check refused, so listeners always get the estimate; the rehearsal
    // then stays empty.
    emit estimated(report);
    if (report.rangeRefusal)
        return report;

    const RehearsalPlan plan = planRehearsal(report.estimate, m_budget);
    RehearsalSetup setup;
    setup.record = request.record;
    setup.device = request.device;
    setup.startBoxes = request.startBoxes;
    setup.rowAxisCells = request.rowAxisCells;
    setup.language = request.language;
    setup.simulatorProgram = m_program;
    setup.timeScale = plan.timeScale;
    setup.firstCycleOnly = plan.firstCycleOnly;
    setup.budgetSeconds = m_budget;
    report.rehearsal = m_rehearsal.run(setup);
    return report;
}

} // namespace orvane::dryrun
