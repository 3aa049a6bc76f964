#pragma once
// Every sequence that talks to the controller against every way the
// controller can fail it, on the real simulator and a real pseudo-terminal.
// One place holds the table: which cells apply, how each is staged (fault,
// the commands it strikes, time-outs, motion speed) and what each must leave
// behind. The test checks the cells, the benchmark measures their waits.

#include <tarnix/linktimeouts.h>
#include <tarnix/messagepresenter.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace tarnix::faults {

// The sequences, each through the component's published members or its
// manual page's widgets, or through the auto-run engine.
enum class Row {
    PortOpen,
    HandShake,
    RunStep,
    RunPos,
    StopRun,     // during a long move
    ChangeSpeed,
    RunZeroHome, // mode 0 on a goniometer stage with a reference zero: homing, then the move to the zero
    RunZeroBack, // mode 1 on a translation stage: homing and back
    Jog,         // press and release of the Up button
    TargetMove,  // the target box and its button
    AutoRun,     // a run of one step through the engine and the device adapter
};

enum class Fault {
    Silent,         // no answer
    Late,           // every answer later than a line reply may take
    Split,          // answers in single characters
    Garbage,        // stray characters before every answer
    BadHandshake,   // "?R" answered wrongly
    Err1,           // answered "ERR1" and not carried out
    Err5,
    Babble,         // characters without a line end, for ever
    HangupInMotion, // the device goes away halfway through a motion
    DeviceGone,     // the simulator is stopped right before the call
    GoneNoticed,    // stopped before the call, and the component has noticed
};

inline constexpr Row kRows[] = {Row::PortOpen, Row::HandShake, Row::RunStep, Row::RunPos, Row::StopRun,
    Row::ChangeSpeed, Row::RunZeroHome, Row::RunZeroBack, Row::Jog, Row::TargetMove, Row::AutoRun};
inline constexpr Fault kFaults[] = {Fault::Silent, Fault::Late, Fault::Split, Fault::Garbage, Fault::BadHandshake,
    Fault::Err1, Fault::Err5, Fault::Babble, Fault::HangupInMotion, Fault::DeviceGone, Fault::GoneNoticed};

const char* rowName(Row row);
const char* faultName(Fault fault);

// The world of every cell: a translation stage on X (0.0025 mm per step,
// 100 mm of travel) at step 1200, a goniometer stage on R (0.00125° per step)
// with the reference zero 5000 at step 7000, speed number 100.
inline constexpr int kPort = 5;
inline constexpr std::int32_t kStartX = 1200;
inline constexpr std::int32_t kStartR = 7000;
inline constexpr std::int32_t kZeroR = 5000;
inline constexpr int kStartSpeed = 100;
inline constexpr int kNewSpeed = 150;
// The moves: RunStep, RunPos (1 mm) and the auto-run step; the long move the
// StopRun row stops; the target of the target box (2 mm); the jog's end of
// travel (100 mm).
inline constexpr std::int32_t kStepMove = 400;
inline constexpr double kStepMoveMm = 1.0;
inline constexpr std::int32_t kLongMove = 38000;
inline constexpr std::int32_t kTargetSteps = 800;
inline constexpr char kTargetText[] = "2";
inline constexpr std::int32_t kTravelEndX = 40000;

// The simulator options of that world, with motions `timeScale` times
// faster than real; a sound controller runs them at the fast scale.
inline constexpr int kFastMotions = 50;
QStringList worldOptions(int timeScale = kFastMotions);

// What the position of the cell's axis must be afterwards.
struct PositionRule {
    enum Kind {
        Exact,   // `steps`
        Zero,    // a position answer that never came reads as 0
        Stopped, // stopped on the way: from `steps` up to, not including, `limit`
    };
    Kind kind = Exact;
    std::int32_t steps = 0;
    std::int32_t limit = 0;
};

struct Expectation {
    QList<Message> messages;          // exactly these, in order
    bool connected = true;            // blnConnectStatus after the call
    std::optional<PositionRule> position;
    bool positionShown = true;        // the display shows the recorded position
    std::optional<bool> handshake;    // HandShake's result
    std::optional<int> speed;         // intSpeed
    std::optional<bool> zeroFlag;     // blnZeroFlag of the axis
    std::optional<bool> historyHead;  // whether the target box's text heads its history
    std::optional<int> currentPort;   // intCurrentPort
};

struct Cell {
    Row row = Row::PortOpen;
    Fault fault = Fault::Silent;
    QString notApplicable; // why the cell does not apply; empty when it does

    // Staging.
    QStringList simulatorOptions; // --fault, --fault-on, --time-scale, ...
    LinkTimeouts timeouts;
    int axis = 0;                 // the axis whose position the row checks
    // The longest the call may take by its time-outs (a lost device ends a
    // wait at once, so those cells count no motion time-out).
    double budgetSeconds = 0;

    Expectation expected;

    bool applies() const { return notApplicable.isEmpty(); }
};

Cell cellFor(Row row, Fault fault);

// What a cell left behind.
struct Observation {
    bool staged = false;   // simulators started and the component connected as the row needs
    QString stagingError;
    double wallSeconds = 0;    // the call itself
    double cpuSeconds = 0;     // this process's user and system time during the call
    long peakRssGrowthKb = 0;  // growth of the process's peak resident size during the call
    long rssGrowthKb = 0;      // resident size after the call minus before
    bool busy = true;
    bool connected = false;
    QList<Message> messages;
    std::int32_t steps = 0;
    double position = 0;
    QString positionShown;     // the axis's position display
    QString positionExpectedShown; // the display the recorded position calls for
    std::int16_t currentPort = 0;
    std::optional<bool> handshake;
    int speed = 0;
    QString speedShown;        // the speed list of X
    bool zeroFlag = false;
    bool historyHead = false;
    bool autoRunning = false;
    QStringList commands;      // what the faulty controller received
    // Afterwards, with a sound controller in its place: reconnected and moved.
    bool recovered = false;
    QString recoveryError;
};

// Runs one applicable cell: stages it, makes the call, observes, and checks
// that the component works again with a sound controller.
Observation runCell(const Cell& cell);

} // namespace tarnix::faults
