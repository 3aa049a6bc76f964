#pragma once
// Follows the motion requests in progress and reports each when it ends. A
// request is opened by whatever asks for a motion (a manual page's button, a
// host's RunStep, RunPos or RunZero); the calls a request makes on its way
// (a target button's RunPos, RunPos's RunStep, a homing's move back) join
// it, so one request gives one report. A call that arrives while a request
// waits for the controller (a host's call from an event handler) is a request
// of its own, reported on its own. The sequences tell the tracker what
// happened to the request on top: a message shown instead of a motion, a
// command sent, a stop, the motion's answer, a failure, the position read
// back.

#include "logic/axes/axisrecord.h"
#include "controllerlimits.h"

#include <tarnix/messagepresenter.h>
#include <tarnix/motionreport.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace tarnix {

class ControllerError;

class MotionTracker {
public:
    using Announce = std::function<void(const MotionReport&)>;

    explicit MotionTracker(const std::array<AxisRecord, kAxisCount>& axes) : m_axes(axes) { }

    // Called when a motion's command goes out (the first one of a request)
    // and when a request ends with something to report.
    void setAnnouncers(Announce started, Announce ended);

    // The source of requests that do not name one (a host's calls).
    void setHostSource(const QString& source) { m_hostSource = source; }
    QString hostSource() const { return m_hostSource.isEmpty() ? QString::fromLatin1(kHostSource) : m_hostSource; }

    // Where a request comes from and what it finds.
    struct Origin {
        std::int16_t port = 0;  // intCurrentPort
        std::int16_t speed = 0; // the speed number in force
        QString source;         // empty: the host's source
        bool duringWait = false; // called while the link waits: a request of its own
    };

    // Held for the life of a request.
    class Request {
    public:
        Request(MotionTracker& tracker, int axis, MotionKind kind, const Origin& origin);
        ~Request();
        Request(const Request&) = delete;
        Request& operator=(const Request&) = delete;

    private:
        MotionTracker& m_tracker;
        bool m_opened;
    };

    // Any message of the component: one that is no question, shown while a
    // request has sent nothing yet, is the request's refusal.
    void messageShown(const Message& message);
    // The request was ignored because a sequence was running.
    void refusedBusy();
    // The motion's command was written.
    void sent(std::int32_t requested, std::int16_t speed);
    // Before its first command: the move of `requested` steps runs in two
    // legs, the first going `overshoot` steps past the target.
    void compensating(std::int32_t requested, std::int32_t overshoot);
    // A stop was requested while the request runs.
    void stopRequested();
    // The device went away: a failure of any open request is its loss.
    void deviceLost(const QString& reason);
    // The motion's wait has ended: with the reply (`replyDone`) or without.
    void motionAnswered(bool replyDone, const QString& reply);
    // The request's sequence failed with this error.
    void failed(const ControllerError& error);
    // The axis's position was read back from the controller.
    void positionRead(int axis);

private:
    struct Open {
        MotionReport report;
        bool sent = false;
        bool compensated = false;
        bool stopRequested = false;
        bool busy = false;
        std::optional<QString> refusal;
        QString lostReason;
        bool lost = false;
    };

    void begin(int axis, MotionKind kind, const Origin& origin);
    void finish();
    Open* top() { return m_open.empty() ? nullptr : &m_open.back(); }
    void settle(Open& open, MotionOutcome outcome, MotionCause cause, const QString& detail = {});
    bool validAxis(int axis) const { return axis >= 0 && axis < kAxisCount; }

    const std::array<AxisRecord, kAxisCount>& m_axes;
    Announce m_started;
    Announce m_ended;
    QString m_hostSource;
    // The open requests; the last one is the one the sequences speak of.
    std::vector<Open> m_open;
};

} // namespace tarnix
