#pragma once
// The dry run of a project: the travel-range check, the estimate, and the
// rehearsal, with what each found. It reads the component's values once,
// beforehand, and never sends it anything.

#include "devicesnapshot.h"
#include "estimate.h"
#include "rehearsal.h"

#include <tarnix/messagepresenter.h>

#include <QObject>
#include <optional>

namespace orvane::dryrun {

struct DryRunRequest {
    autorun::AutoRunProject record; // as the project check filled it
    DeviceSnapshot device;
    std::array<QString, kAxisCount> startBoxes; // the initial position boxes
    std::vector<QString> rowAxisCells;          // the axis cell of each step row
    int language = 1;
};

struct DryRunReport {
    DeviceSnapshot device;
    std::optional<tarnix::Message> rangeRefusal;
    Estimate estimate;
    // Nothing while it has not run, and when the range check refused the project.
    std::optional<RehearsalOutcome> rehearsal;
};

// How the rehearsal goes: motions and delays sped up so they take about
// kRehearsedSeconds, and only the first cycle when the whole project would
// not be rehearsed within the budget.
struct RehearsalPlan {
    double timeScale = 1;
    bool firstCycleOnly = false;
};
inline constexpr double kRehearsedSeconds = 20;
inline constexpr double kLowestTimeScale = 1000;
inline constexpr double kHighestTimeScale = 1e9;
// What one command and its reply cost the rehearsal beside the motions (measured, see bench/README.md).
inline constexpr double kRehearsalSecondsPerCommand = 0.0005;
RehearsalPlan planRehearsal(const Estimate& estimate, double budgetSeconds);

class DryRun : public QObject {
    Q_OBJECT
public:
    explicit DryRun(QString simulatorProgram, QObject* parent = nullptr);

    // Blocks while events go on. Announces the estimate before the rehearsal begins.
    DryRunReport run(const DryRunRequest& request);
    void cancel() { m_rehearsal.cancel(); }

    void setBudgetSeconds(double seconds) { m_budget = seconds; }

signals:
    void estimated(const orvane::dryrun::DryRunReport& report);
    void progressed(const orvane::dryrun::RunPoint& point);

private:
    QString m_program;
    double m_budget = 60;
    Rehearsal m_rehearsal;
};

} // namespace orvane::dryrun
