/*
 * Keeps a stack of open motion requests and builds each one's MotionReport from the events the
 * sequences pass in. A Request pushes an entry only when none is open or when it arrives during a
 * wait, so nested calls join the outer report, and its destructor pops the entry and reports it.
 * Every event acts on the top entry, except deviceLost, which marks them all. sent announces the
 * start once per request, and settle keeps the first outcome and lets a later one only make it
 * worse.
 */
#include "logic/controller/motiontracker.h"

#include "logic/link/controllerlink.h"
#include "logic/link/protocol.h"
#include "logic/controller/sequencescopes.h"

#include <QDateTime>

namespace tarnix {
namespace {

qint64 utcNowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// The worse of two outcomes: a failure outweighs a stop, a stop a success.
int severity(MotionOutcome outcome)
{
    // Refused ranks with Failed as the worst outcome.
    switch (outcome) {
    case MotionOutcome::Done:
        return 0;
    case MotionOutcome::Stopped:
        return 1;
    case MotionOutcome::Failed:
    case MotionOutcome::Refused:
        break;
    }
    return 2;
}

} // namespace

void MotionTracker::setAnnouncers(Announce started, Announce ended)
{
    m_started = std::move(started);
    m_ended = std::move(ended);
}

MotionTracker::Request::Request(MotionTracker& tracker, int axis, MotionKind kind, const Origin& origin)
    : m_tracker(tracker), m_opened(tracker.m_open.empty() || origin.duringWait)
{
    if (m_opened)
        m_tracker.begin(axis, kind, origin);
}

MotionTracker::Request::~Request()
{
    if (m_opened)
        m_tracker.finish();
}

void MotionTracker::begin(int axis, MotionKind kind, const Origin& origin)
{
    Open open;
    MotionReport& report = open.report;
    // The start time is set again when the first command goes out, so a sent request reports the
    // time of its command.
    report.startedMs = utcNowMs();
    report.port = origin.port;
    report.speed = origin.speed;
    report.axis = std::int16_t(axis);
    report.kind = kind;
    report.source = origin.source.isEmpty() ? hostSource() : origin.source;
    if (validAxis(axis)) {
        const AxisRecord& record = m_axes[std::size_t(axis)];
        report.stepsBefore = record.lngStep;
        report.positionBefore = record.dblPos;
        report.stageType = record.intObjectType;
    }
    m_open.push_back(std::move(open));
}

void MotionTracker::finish()
{
    Open open = std::move(m_open.back());
    m_open.pop_back();
    MotionReport& report = open.report;
    // A refusal message wins over busy as the cause when both were seen.
    if (!open.sent) {
        if (!open.refusal && !open.busy)
            return; // nothing sent, nothing refused: no motion to report
        report.outcome = MotionOutcome::Refused;
        report.cause = open.refusal ? MotionCause::Message : MotionCause::Busy;
        report.detail = open.refusal.value_or(QString());
    }
    report.endedMs = utcNowMs();
    // The position after the request equals the position before, unless a command went out on a
    // valid axis.
    report.stepsAfter = report.stepsBefore;
    report.positionAfter = report.positionBefore;
    if (open.sent && validAxis(report.axis)) {
        const AxisRecord& record = m_axes[std::size_t(report.axis)];
        report.stepsAfter = record.lngStep;
        report.positionAfter = record.dblPos;
    }
    if (m_ended)
        m_ended(report);
}

void MotionTracker::messageShown(const Message& message)
{
    Open* open = top();
    if (open && !open->sent && !open->refusal && message.buttons == MessageButtons::Ok)
        open->refusal = message.text;
}

void MotionTracker::refusedBusy()
{
    if (Open* open = top(); open && !open->sent)
        open->busy = true;
}

void MotionTracker::sent(std::int32_t requested, std::int16_t speed)
{
    Open* open = top();
    if (!open)
        return;
    // A homing's move back is part of the homing: the first command starts it.
    open->report.positionRead = false;
    if (open->sent)
        return;
    open->sent = true;
    MotionReport& report = open->report;
    report.startedMs = utcNowMs();
    // After compensating, the reported count stays the target's count rather than the first leg's:
    // compensating(1000, 50) followed by sent keeps 1000.
    if (!open->compensated)
        report.requested = requested;
    report.speed = speed;
    if (m_started)
        m_started(report);
}

void MotionTracker::compensating(std::int32_t requested, std::int32_t overshoot)
{
    Open* open = top();
    if (!open || open->sent)
        return;
    open->compensated = true;
    open->report.requested = requested;
    open->report.compensation = overshoot;
}

void MotionTracker::stopRequested()
{
    if (Open* open = top())
        open->stopRequested = true;
}

void MotionTracker::deviceLost(const QString& reason)
{
    for (Open& open : m_open) {
        open.lost = true;
        open.lostReason = reason;
    }
}

void MotionTracker::motionAnswered(bool replyDone, const QString& reply)
{
    Open* open = top();
    if (!open)
        return;
    const QString error = replyDone ? protocol::motionErrorOf(reply) : QString();
    // A requested stop wins over a controller error and over a missing reply.
    if (open->stopRequested)
        settle(*open, MotionOutcome::Stopped, MotionCause::None);
    else if (!error.isEmpty())
        settle(*open, MotionOutcome::Failed, MotionCause::ControllerError, error);
    else if (replyDone)
        settle(*open, MotionOutcome::Done, MotionCause::None);
    else
        settle(*open, MotionOutcome::Failed, MotionCause::NoAnswer);
}

void MotionTracker::failed(const ControllerError& error)
{
    Open* open = top();
    if (!open)
        return;
    // The cause says what happened in words of the host's language; only the
    // system's own words about a lost device go along as they are.
    if (!open->sent) {
        // Nothing went out: the command itself could not be written.
        open->sent = true;
        settle(*open, MotionOutcome::Failed, MotionCause::NotSent);
    } else if (open->lost) {
        settle(*open, MotionOutcome::Failed, MotionCause::DeviceLost, open->lostReason);
    } else if (dynamic_cast<const SequenceError*>(&error)) {
        settle(*open, MotionOutcome::Failed, MotionCause::UnreadableAnswer);
    } else {
        settle(*open, MotionOutcome::Failed, MotionCause::LinkFailed);
    }
    open->report.positionRead = false;
}

void MotionTracker::positionRead(int axis)
{
    if (Open* open = top(); open && axis == open->report.axis)
        open->report.positionRead = true;
}

void MotionTracker::settle(Open& open, MotionOutcome outcome, MotionCause cause, const QString& detail)
{
    MotionReport& report = open.report;
    // The first motion settles the report; a later part only makes it worse.
    const bool first = report.outcome == MotionOutcome::Done && report.cause == MotionCause::None;
    if (!first && severity(outcome) <= severity(report.outcome))
        return;
    report.outcome = outcome;
    report.cause = cause;
    report.detail = detail;
}

} // namespace tarnix
