/*
 * Runs scripted stage motions as numbered operations: a request is checked and answered at once
 * with an operation id, and the motion runs later from the event loop through the device in
 * ServerContext. One operation is recorded as running (m_running); clients wait for its end with
 * op.wait or cancel it, and stops are gathered and carried out in one later turn of the loop. Each
 * end builds an op.done object that is notified to the client, answers that operation's cancels
 * and waits, and is kept for later waits among a bounded number of ended operations. A timer sends
 * estimated progress while a move runs.
 */
#include "operations.h"

#include "params.h"
#include "remotetexts.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::remote {
namespace {

// Bound for step counts passed to runStep as int32 and for operation ids named in requests.
constexpr qint64 kLargest32 = std::numeric_limits<std::int32_t>::max();
// The largest displacement a request may name: beyond it no step count fits.
constexpr double kLargestAmount = 1e12;

QString text(bool english, const RemoteText& t) { return t.in(english); }

// A position in steps comes from the step count; in any other unit from the axis's position value.
double positionIn(const AxisState& a, Unit unit)
{
    return unit == Unit::Step ? double(a.steps) : a.position;
}

// Rate used for progress estimates: the speed as is for an axis running in steps, otherwise
// divided by the smallest displacement, e.g. speed 2 at minDisplace 0.01 gives 200; a minDisplace
// that is not positive gives 0, which keeps the fraction at 0 until the end.
double stepsPerSecond(const AxisState& a)
{
    if (a.runUnit == int(Unit::Step))
        return a.speed;
    return a.minDisplace > 0 ? a.speed / a.minDisplace : 0.0;
}

} // namespace

Operations::Operations(ServerContext& context, QObject* parent) : QObject(parent), m_context(context)
{
    // The timer runs only while a move's motion is under way; runOperation starts and stops it.
    m_progress.setInterval(kProgressMilliseconds);
    connect(&m_progress, &QTimer::timeout, this, &Operations::sendProgress);
}

Operations::~Operations() = default;

std::vector<Method> Operations::methods()
{
    const auto bind = [this](void (Operations::*handler)(Call&)) {
        return [this, handler](Call& call) { (this->*handler)(call); };
    };
    // Moving, homing and setting the speed need control; waiting, cancelling and stopping are open
    // to any client.
    return {
        {QStringLiteral("axis.move"), Access::Owner, bind(&Operations::move)},
        {QStringLiteral("axis.home"), Access::Owner, bind(&Operations::home)},
        {QStringLiteral("speed.set"), Access::Owner, bind(&Operations::setSpeed)},
        {QStringLiteral("op.wait"), Access::Anyone, bind(&Operations::wait)},
        {QStringLiteral("op.cancel"), Access::Anyone, bind(&Operations::cancel)},
        {QStringLiteral("axis.stop"), Access::Anyone, bind(&Operations::stopAxis)},
        {QStringLiteral("stop.all"), Access::Anyone, bind(&Operations::stopAll)},
    };
}

// An operation of this class comes first; otherwise whatever motion the device reports as under
// way.
std::optional<int> Operations::movingAxis() const
{
    if (m_running != 0)
        return m_operations.at(m_running).axis;
    if (const auto motion = m_context.device.motionUnderWay())
        return motion->axis;
    return std::nullopt;
}

// Estimates where a moving axis stands now; an axis that is not the moving one gets no estimate.
std::optional<Estimate> Operations::estimate(int axis) const
{
    const auto moving = movingAxis();
    if (!moving || *moving != axis)
        return std::nullopt;
    const AxisState a = m_context.device.axis(axis);
    const auto motion = m_context.device.motionUnderWay();
    if (!motion || motion->axis != axis || motion->homing)
        return Estimate{double(a.steps), a.position}; // before its command went out, or a homing
    // The component's count stays where the move began until it has ended.
    const double seconds = std::chrono::duration<double>(Clock::now() - motion->began).count();
    const double distance = std::abs(motion->steps);
    // Fraction of the commanded steps covered by elapsed time at the axis rate, clamped to 0..1:
    // 1.5 s at 200 steps/s over 600 steps gives 0.5, so a 600-step move begun at 1000 steps is
    // estimated at 1300.
    const double fraction = distance > 0 ? std::clamp(seconds * stepsPerSecond(a) / distance, 0.0, 1.0) : 1.0;
    const double moved = fraction * motion->steps;
    return Estimate{a.steps + moved, a.position + moved * a.minDisplace};
}

// The data names the running operation when there is one, so a client can wait on it.
RpcError Operations::busyError() const
{
    QJsonObject data;
    if (m_running != 0)
        data.insert(QStringLiteral("op"), m_running);
    return {ErrorCode::Busy, m_context.device.busyRefusal().text, QStringLiteral("busy"), data};
}

// Checked in order: reconnecting, a project under way, then any activity; the first that applies
// answers the call, and true tells the handler to return.
bool Operations::refusedNow(const Call& call) const
{
    if (const Refusal reconnecting = m_context.reconnecting()) {
        call.reply.error(refusalError(reconnecting));
        return true;
    }
    // As the window's manual panel is disabled while a project runs.
    if (m_context.projectUnderWay()) {
        call.reply.error({ErrorCode::Busy, text(call.english, texts::kProjectUnderWay),
                          QStringLiteral("project-running"), {}});
        return true;
    }
    if (!active())
        return false;
    call.reply.error(busyError());
    return true;
}

// Ids count up from m_nextOperation; the new operation becomes the running one at once, before its
// motion starts, and listeners hear of the change through activityChanged.
Operations::Operation& Operations::create(int client, int axis)
{
    Operation& op = m_operations[m_nextOperation];
    op.id = m_nextOperation++;
    op.client = client;
    op.axis = axis;
    m_running = op.id;
    emit activityChanged();
    return op;
}

// ------------------------------------------------------------ requests

void Operations::move(Call& call)
{
    Params p(call.params, call.english);
    const auto axis = p.axis();
    // The axis must be valid before its state is read below.
    if (p.failed())
        return call.reply.error(p.error());
    const bool absolute = p.has("to");
    if (absolute == p.has("by")) { // neither or both
        p.wrongKind("by");
        return call.reply.error(p.error());
    }
    // Amounts are bounded to plus or minus 1e12 here; the step-count bound follows once the unit
    // is known.
    const auto amount = p.number(absolute ? "to" : "by", -kLargestAmount, kLargestAmount);
    const AxisState a = m_context.device.axis(*axis);
    // A run unit outside 0..2 is taken as steps; it is the unit used when the request names none.
    const Unit running = a.runUnit >= 0 && a.runUnit <= 2 ? Unit(a.runUnit) : Unit::Step;
    const auto unit = p.unit("unit", running);
    if (p.failed())
        return call.reply.error(p.error());
    // Parameter errors are answered before the state checks.
    if (refusedNow(call))
        return;
    if (const Refusal refusal = m_context.device.moveRefusal(*axis, *amount, absolute, *unit))
        return call.reply.error(refusalError(refusal));
    const double start = positionIn(a, *unit);
    const double target = absolute ? *amount : start + *amount;
    // Distance in steps: in a unit other than steps the displacement is divided by minDisplace,
    // e.g. 0.5 at 0.001 gives 500; a minDisplace of 0 gives a non-finite value, refused as out of
    // range like a count past int32.
    const double distance = *unit == Unit::Step ? target - start : (target - start) / a.minDisplace;
    if (!std::isfinite(distance) || std::abs(std::round(distance)) > double(kLargest32)) {
        p.outOfRange(absolute ? "to" : "by");
        return call.reply.error(p.error());
    }

    Operation& op = create(call.client.id(), *axis);
    op.unit = *unit;
    op.absolute = absolute;
    op.amount = *amount;
    op.start = start;
    op.target = target;
    op.distanceSteps = distance;
    // The id is answered before any motion; the motion starts in a later turn of the event loop
    // and its end arrives as op.done and through op.wait.
    call.reply.result(QJsonObject{{QStringLiteral("op"), op.id}});
    QTimer::singleShot(0, this, [this, id = op.id] { runOperation(id); });
}

void Operations::home(Call& call)
{
    Params p(call.params, call.english);
    const auto axis = p.axis();
    const auto mode = p.whole("mode", 0, 1, 0);
    if (p.failed())
        return call.reply.error(p.error());
    if (refusedNow(call))
        return;
    if (const Refusal refusal = m_context.device.actionRefusal(*axis))
        return call.reply.error(refusalError(refusal));
    Operation& op = create(call.client.id(), *axis);
    op.home = true;
    op.mode = int(*mode);
    const AxisState a = m_context.device.axis(*axis);
    // A homing records its position in the axis's run unit with target equal to start, so op.done
    // reports both in that unit.
    op.unit = a.runUnit >= 0 && a.runUnit <= 2 ? Unit(a.runUnit) : Unit::Step;
    op.start = positionIn(a, op.unit);
    op.target = op.start;
    call.reply.result(QJsonObject{{QStringLiteral("op"), op.id}});
    QTimer::singleShot(0, this, [this, id = op.id] { runOperation(id); });
}

void Operations::setSpeed(Call& call)
{
    Params p(call.params, call.english);
    const auto number = p.whole("number", -32768, 32767);
    if (p.failed())
        return call.reply.error(p.error());
    if (refusedNow(call))
        return;
    if (const Refusal refusal = m_context.device.actionRefusal(-1))
        return call.reply.error(refusalError(refusal));
    // Records the client whose speed change is pending; it is cleared once changeSpeed returns.
    m_action = call.client.id();
    emit activityChanged();
    QTimer::singleShot(0, this, [this, reply = call.reply, n = int(*number)] {
        // This object may be destroyed while changeSpeed runs; alive guards every later use of it.
        QPointer<Operations> alive(this);
        const Refusal refusal = m_context.device.changeSpeed(n);
        if (!alive)
            return;
        m_action.reset();
        emit activityChanged();
        if (refusal)
            return reply.error(refusalError(refusal));
        reply.result(QJsonObject{{QStringLiteral("number"), m_context.device.speedNumber()}});
    });
}

void Operations::wait(Call& call)
{
    Params p(call.params, call.english);
    const auto id = p.whole("op", 1, kLargest32);
    // Without a time-out (or with null) the wait lasts until the end, however long.
    const bool timed = p.has("timeout") && !call.params.value(QLatin1String("timeout")).isNull();
    // Without a time-out the value is a placeholder 0 that is never read.
    const auto seconds = timed ? p.number("timeout", 0, std::numeric_limits<double>::max()) : std::optional<double>(0);
    if (p.failed())
        return call.reply.error(p.error());
    const Operation* found = operationAsked(call, *id);
    if (found == nullptr)
        return;
    // An ended operation is answered at once with its stored op.done and does not count as a
    // pending wait.
    if (found->ended)
        return call.reply.result(found->done);
    // The limit counts only the waits still pending for this client.
    if (call.client.pendingWaits >= kWaitsPerClient)
        return call.reply.error(
            {ErrorCode::TooManyWaits, text(call.english, texts::kTooManyWaits), QStringLiteral("too-many-waits"), {}});

    const int waitId = m_nextWait++;
    Wait& w = m_waits[waitId];
    w.reply = call.reply;
    w.operation = int(*id);
    // Finishing the operation or timing out decrements this count again.
    ++call.client.pendingWaits;
    if (!timed)
        return;
    // A time-out past what a timer holds (some 24 days) is a deadline that
    // the timer approaches in turns; past what a deadline holds it is none.
    const double milliseconds = *seconds * 1000.0;
    // At or beyond half of qint64's largest value in milliseconds the wait stays without a timer
    // and lasts until the operation ends.
    if (milliseconds >= double(std::numeric_limits<qint64>::max() / 2))
        return;
    // Rounded up so a time-out never ends early: 0.0004 s gives 1 ms.
    w.deadline = QDeadlineTimer(qint64(std::ceil(milliseconds)));
    w.timer = std::make_unique<QTimer>();
    w.timer->setSingleShot(true);
    const bool english = call.english;
    connect(w.timer.get(), &QTimer::timeout, this, [this, waitId, english, seconds = *seconds] {
        const auto it = m_waits.find(waitId);
        if (it == m_waits.end())
            return;
        // A timer fires at most int's largest value in milliseconds ahead; a deadline further off
        // restarts it for the remainder.
        if (!it->second.deadline.hasExpired())
            return armWait(it->second);
        if (ClientConnection* client = m_context.client(it->second.reply.client()))
            --client->pendingWaits;
        it->second.reply.error({ErrorCode::Timeout,
                                text(english, texts::kWaitTimedOut).arg(it->second.operation).arg(seconds),
                                QStringLiteral("timeout"),
                                {{QStringLiteral("op"), it->second.operation}}});
        // The timer is released from its owner before the erase, so removing the wait does not
        // delete the timer whose signal is being delivered.
        it->second.timer.release()->deleteLater(); // this slot runs inside it
        m_waits.erase(it);
    });
    armWait(w);
}

void Operations::armWait(Wait& w)
{
    // Clamped to int, as QTimer takes an int interval.
    w.timer->start(int(std::min(w.deadline.remainingTime(), qint64(std::numeric_limits<int>::max()))));
}

// Any client may ask about any operation id; an unknown or forgotten one is answered with
// NoSuchOperation and null is returned, so callers just return.
const Operations::Operation* Operations::operationAsked(const Call& call, qint64 id) const
{
    const auto found = m_operations.find(int(id));
    if (found != m_operations.end())
        return &found->second;
    call.reply.error({ErrorCode::NoSuchOperation, text(call.english, texts::kNoSuchOperation).arg(id),
                      QStringLiteral("no-such-op"), {}});
    return nullptr;
}

void Operations::cancel(Call& call)
{
    Params p(call.params, call.english);
    const auto id = p.whole("op", 1, kLargest32);
    if (p.failed())
        return call.reply.error(p.error());
    const Operation* found = operationAsked(call, *id);
    if (found == nullptr)
        return;
    if (found->ended)
        return call.reply.result(QJsonObject{{QStringLiteral("stopped"), false}});
    // Answered when the operation has ended: the axis stands, its position
    // is read back, and the next motion may start.
    m_operations.at(found->id).cancels.push_back(call.reply);
    // A cancel stops the whole motion; cancelled becomes the reason only when no earlier stop gave
    // one.
    stopMotion(QStringLiteral("cancelled"));
}

void Operations::stopAxis(Call& call)
{
    Params p(call.params, call.english);
    const auto axis = p.axis();
    if (p.failed())
        return call.reply.error(p.error());
    // The controller has one stop for every axis: it is sent unless the
    // motion under way is known to be of another axis.
    const auto moving = movingAxis();
    // A project run or the device being busy counts as something moving too.
    const bool somethingMoves = m_running != 0 || m_context.device.busy() || m_context.project.running();
    if (!somethingMoves || (moving && *moving != *axis))
        return call.reply.result(QJsonObject{{QStringLiteral("stopped"), false}});
    stopMotion(QStringLiteral("stopped"), call.reply);
}

void Operations::stopAll(Call& call) { stopMotion(QStringLiteral("stopped"), call.reply); }

// -------------------------------------------------------------- stops

void Operations::stopMotion(const QString& reason, const Reply& done)
{
    // The first reason given to a running operation sticks; later stops do not overwrite it.
    if (m_running != 0) {
        Operation& op = m_operations.at(m_running);
        if (op.stopReason.isEmpty())
            op.stopReason = reason;
    }
    // Every reply gathered here is answered once the stop has been carried out.
    m_stopReplies.push_back(done);
    // Stops that arrive before carryOutStop runs join the one already scheduled.
    if (m_stopping)
        return;
    m_stopping = true;
    QTimer::singleShot(0, this, &Operations::carryOutStop);
}

void Operations::carryOutStop()
{
    QPointer<Operations> alive(this);
    // Read before stopping, so the replies tell whether anything was moving at the time.
    const bool stops = m_running != 0 || m_context.device.busy() || m_context.project.running();
    // A running project is stopped through the project, otherwise a busy device directly; with
    // neither, nothing is sent.
    if (m_context.project.running())
        m_context.project.stop();
    else if (m_context.device.busy())
        m_context.device.stopRun();
    // Stopping may destroy this object; then nothing more is touched.
    if (!alive)
        return;
    m_stopping = false;
    for (const Reply& reply : std::exchange(m_stopReplies, {}))
        reply.result(QJsonObject{{QStringLiteral("stopped"), stops}});
}

void Operations::windowStopped()
{
    // The window's own Stop has already stopped what it knows of (the manual
    // page's motion, a project); the operation ends "stopped" only when its
    // motion was stopped indeed.
    if (m_running != 0)
        stopMotion(QStringLiteral("window"));
}

// The departed client's waits are dropped with no answer and no change to pendingWaits; its
// running operation, if any, is stopped.
void Operations::clientGone(int client)
{
    for (auto it = m_waits.begin(); it != m_waits.end();) {
        if (it->second.reply.client() == client)
            it = m_waits.erase(it);
        else
            ++it;
    }
    if (m_running != 0 && m_operations.at(m_running).client == client)
        stopMotion(QStringLiteral("client-gone"));
}

// --------------------------------------------------- running an operation

void Operations::runOperation(int id)
{
    // alive is checked after each device call that can take time, since this object may be gone
    // when it returns.
    QPointer<Operations> alive(this);
    Operation& op = m_operations.at(id);
    const bool english = m_context.english();
    // A stop that came between the request and this turn ends the operation with no motion.
    if (!op.stopReason.isEmpty())
        return finish(op, QStringLiteral("stopped"), op.stopReason);
    // The state may have changed since the request was answered.
    const Refusal refusal = op.home ? m_context.device.actionRefusal(op.axis)
                                    : m_context.device.moveRefusal(op.axis, op.amount, op.absolute, op.unit);
    if (refusal)
        return finish(op, QStringLiteral("failed"), refusal.reason, refusal.text);
    const bool answers = m_context.device.handShake();
    if (!alive)
        return;
    if (!answers)
        return finish(op, QStringLiteral("failed"), QStringLiteral("no-answer"), texts::kNoAnswer.in(english));
    // A stop that came during the handshake also ends it before any motion.
    if (!op.stopReason.isEmpty())
        return finish(op, QStringLiteral("stopped"), op.stopReason);

    const AxisState a = m_context.device.axis(op.axis);
    op.stepsPerSecond = stepsPerSecond(a);
    // began and the rate feed the progress estimate; the rate is taken once, at the start.
    op.began = Clock::now();
    op.started = true;
    if (!op.home)
        m_progress.start();
    MotionEnd end;
    // A homing runs by mode; a move in steps sends the rounded count, checked earlier to fit
    // int32; any other unit sends the displacement in that unit.
    if (op.home)
        end = m_context.device.runZero(op.axis, op.mode);
    else if (op.unit == Unit::Step)
        end = m_context.device.runStep(op.axis, std::int32_t(std::llround(op.distanceSteps)));
    else
        end = m_context.device.runPos(op.axis, op.target - op.start);
    if (!alive)
        return;
    m_progress.stop();
    finishMotion(m_operations.at(id), end);
}

void Operations::finishMotion(Operation& op, const MotionEnd& end)
{
    switch (end.outcome) {
    case MotionEnd::Outcome::Done:
        // A stop that came too late stopped nothing.
        return finish(op, QStringLiteral("done"), {}, {}, end.positionRead);
    case MotionEnd::Outcome::Stopped:
        // A stopped motion reports the operation's own stop reason, or plain stopped when none was
        // recorded.
        return finish(op, QStringLiteral("stopped"), op.stopReason.isEmpty() ? QStringLiteral("stopped") : op.stopReason,
                      {}, end.positionRead);
    case MotionEnd::Outcome::Failed:
        break;
    }
    finish(op, QStringLiteral("failed"), end.reason, end.text, end.positionRead);
}

void Operations::finish(Operation& op, const QString& outcome, const QString& reason, const QString& message,
                        bool positionRead)
{
    // position and steps are reported only when the device read the position back, otherwise null;
    // target and unit always appear.
    const AxisState a = m_context.device.axis(op.axis);
    const QJsonValue none(QJsonValue::Null);
    op.ended = true;
    op.done = {{QStringLiteral("op"), op.id},
               {QStringLiteral("outcome"), outcome},
               {QStringLiteral("axis"), axisLetter(op.axis)},
               {QStringLiteral("position"), positionRead ? QJsonValue(positionIn(a, op.unit)) : none},
               {QStringLiteral("steps"), positionRead ? QJsonValue(a.steps) : none},
               {QStringLiteral("position_read"), positionRead},
               {QStringLiteral("target"), op.target},
               {QStringLiteral("unit"), unitName(int(op.unit))},
               {QStringLiteral("reason"), reason.isEmpty() ? none : QJsonValue(reason)}};
    if (!message.isEmpty())
        op.done.insert(QStringLiteral("message"), message);
    if (m_running == op.id)
        m_running = 0;
    // op.done goes to the operation's client as a notification, and the same object answers every
    // wait on it.
    m_context.notify(op.client, QStringLiteral("op.done"), op.done);
    for (const Reply& cancel : std::exchange(op.cancels, {}))
        cancel.result(QJsonObject{{QStringLiteral("stopped"), outcome == u"stopped"}});
    for (auto it = m_waits.begin(); it != m_waits.end();) {
        if (it->second.operation == op.id) {
            if (ClientConnection* client = m_context.client(it->second.reply.client()))
                --client->pendingWaits;
            it->second.reply.result(op.done);
            it = m_waits.erase(it);
        } else {
            ++it;
        }
    }
    forgetOldOperations();
    emit activityChanged();
}

// Keeps at most kEndedKept ended operations, erasing in the map's iteration order; operations not
// yet ended are never erased.
void Operations::forgetOldOperations()
{
    std::size_t ended = 0;
    for (const auto& [id, op] : m_operations)
        ended += op.ended ? 1 : 0;
    for (auto it = m_operations.begin(); ended > kEndedKept && it != m_operations.end();) {
        if (it->second.ended) {
            it = m_operations.erase(it);
            --ended;
        } else {
            ++it;
        }
    }
}

double Operations::fractionOf(const Operation& op) const
{
    const double seconds = std::chrono::duration<double>(Clock::now() - op.began).count();
    const double distance = std::abs(op.distanceSteps);
    // Same estimate as estimate(), but from the rate and distance fixed at the start; a zero
    // distance counts as complete.
    return distance > 0 ? std::clamp(seconds * op.stepsPerSecond / distance, 0.0, 1.0) : 1.0;
}

QJsonObject Operations::progressOf(const Operation& op) const
{
    const double fraction = fractionOf(op);
    // The position is interpolated linearly in the request's unit: start 10, target 20 and
    // fraction 0.3 give 13.
    return {{QStringLiteral("op"), op.id},
            {QStringLiteral("position"), op.start + fraction * (op.target - op.start)},
            {QStringLiteral("target"), op.target},
            {QStringLiteral("fraction"), fraction}};
}

void Operations::sendProgress()
{
    if (m_running == 0)
        return;
    const Operation& op = m_operations.at(m_running);
    // Nothing is sent before the motion starts or for a homing; Replaceable lets a client with a
    // backlog skip stale snapshots.
    if (op.started && !op.home)
        m_context.notify(op.client, QStringLiteral("op.progress"), progressOf(op), Delivery::Replaceable);
}

} // namespace orvane::remote
