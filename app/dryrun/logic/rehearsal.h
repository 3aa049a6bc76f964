#pragma once
// The rehearsal: the project run through the run engine against a
// controller simulator started for it — at the controller's positions and
// speed number, with hardware limits from the axes' travel, its motions and
// the delays sped up — over a link of its own in a folder of its own. The
// window's component, its port and its files are never touched. What the
// controller refuses or answers with an error, a move that stops short and
// every message the engine shows are findings.

#include "devicesnapshot.h"
#include "exactcount.h"

#include "autorunproject.h"

#include <QObject>
#include <QString>
#include <array>
#include <vector>

namespace orvane::dryrun {

// A point of a run: cycle 0 is the move to the initial positions.
struct RunPoint {
    int cycle = 0;
    int step = 0;
    int repetition = 0;
    int axis = 0; // the axis moving there

    bool operator==(const RunPoint&) const = default;
};

struct Finding {
    enum Kind {
        ErrorAnswer,   // the controller answered "ERR" and a code (1: a hardware limit)
        MoveShort,     // the axis read back elsewhere than the move should take it
        NoAnswer,      // ... and the move's answer did not come in time
        SpeedNotTaken, // the speed read back is not the one set
        EngineMessage, // the run engine stopped with a message
    } kind = ErrorAnswer;
    RunPoint where;
    int errorCode = 0;
    std::int64_t expected = 0;
    std::int64_t reached = 0;
    QString message;
};

struct RehearsalSetup {
    autorun::AutoRunProject record; // as the project check filled it
    DeviceSnapshot device;
    std::array<QString, kAxisCount> startBoxes;
    std::vector<QString> rowAxisCells;
    int language = 1;
    QString simulatorProgram;
    double timeScale = 1000;
    bool firstCycleOnly = false;
    double budgetSeconds = 60;
};

struct RehearsalOutcome {
    enum class End { Completed, OutOfTime, Cancelled, NotStarted } end = End::NotStarted;
    bool firstCycleOnly = false;
    double timeScale = 1;
    QString notStartedReason;
    RunPoint reached;
    std::vector<Finding> findings; // the first ones
    Count findingCount = 0;
    double seconds = 0;
};

class Rehearsal : public QObject {
    Q_OBJECT
public:
    // Blocks while events go on, until the run ends, the budget is spent or cancel().
    RehearsalOutcome run(const RehearsalSetup& setup);
    void cancel();

    // The shortest wait for a move's answer, whatever the time scale.
    static constexpr double kShortestMotionWait = 1.0;
    static constexpr std::size_t kFindingsKept = 5;

signals:
    void progressed(const orvane::dryrun::RunPoint& point);

private:
    class Run;
    Run* m_run = nullptr;
    bool m_running = false;
    bool m_cancelAsked = false;
};

// The record as the rehearsal runs it: its delays shortened by the time
// scale, and a single cycle when asked.
autorun::AutoRunProject rehearsedRecord(const autorun::AutoRunProject& record, double timeScale, bool firstCycleOnly);

} // namespace orvane::dryrun
