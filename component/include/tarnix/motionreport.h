#pragma once
// One motion of the component as BrellRun announces it (motionStarted,
// motionEnded): a move or a homing that a manual page or a host asked for,
// from the request to its end, with the positions before and after, the
// speed number, who asked for it and how it ended. A host that keeps a
// journal of the motions needs nothing else.

#include <QMetaType>
#include <QString>
#include <cstdint>

namespace tarnix {

enum class MotionKind {
    Move,   // RunStep, RunPos, the jog, increment and target buttons
    Homing, // RunZero and the return-to-zero button (with the move back, if any)
};

enum class MotionOutcome {
    Done,    // the controller answered the motion and the position was read back
    Stopped, // a stop ended it early: StopRun, StopDelay or a released jog button
    Failed,  // the link or the controller failed it; `cause` says how
    Refused, // nothing was sent; `cause` says why
};

enum class MotionCause {
    None,
    // Refusals.
    Message, // a message was shown instead (`detail` holds its text)
    Busy,    // another command sequence was running
    // Failures.
    NotSent,          // the command could not be written (port closed or lost)
    DeviceLost,       // the device went away (`detail`: the system's words)
    NoAnswer,         // the controller did not answer within the motion time-out
    ControllerError,  // the controller answered an error (`detail`: "ERR1", "ERR5")
    UnreadableAnswer, // the position answer could not be read
    LinkFailed,       // another failure of the link (`detail`: its words)
};

struct MotionReport {
    // UTC, milliseconds since 1970-01-01: when the command went out (the
    // request, when nothing was sent) and when the motion ended.
    qint64 startedMs = 0;
    qint64 endedMs = 0;
    std::int16_t port = 0; // intCurrentPort
    std::int16_t axis = 0; // the index as asked, 0 to 5 unless refused for it
    MotionKind kind = MotionKind::Move;
    // A move: the signed displacement in steps that was sent; a homing: the mode.
    std::int32_t requested = 0;
    // lngStep and dblPos of the axis before the request and after the motion.
    std::int32_t stepsBefore = 0;
    std::int32_t stepsAfter = 0;
    double positionBefore = 0.0;
    double positionAfter = 0.0;
    // intObjectType of the axis, which names the unit of the positions
    // (millimetres for translation stages and lab jacks, degrees for rotary
    // and goniometer stages).
    std::int16_t stageType = 0;
    std::int16_t speed = 0; // the speed number in force
    // "manual" for the component's own pages; for a host's calls the tag it
    // set with setMotionSource, "host" when it set none.
    QString source;
    MotionOutcome outcome = MotionOutcome::Done;
    MotionCause cause = MotionCause::None;
    QString detail;
    // The controller answered the position query after the motion, so
    // stepsAfter is its own count.
    bool positionRead = false;
    // A move compensated for backlash: how far, in steps and with its sign,
    // its first leg went past the target before coming back (`requested`
    // is the whole move); 0 for every other motion.
    std::int32_t compensation = 0;

    bool operator==(const MotionReport&) const = default;
};

// The source of the component's own pages and of a host that set no tag.
inline constexpr auto kManualSource = "manual";
inline constexpr auto kHostSource = "host";

} // namespace tarnix

Q_DECLARE_METATYPE(tarnix::MotionReport)
