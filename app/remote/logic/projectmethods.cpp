/*
 * Serves the project methods by passing them to the window's project through the context and
 * turning its refusals into errors. project.run claims the run at once by setting projectStarter,
 * then starts it from the event loop. startRun waits inside project.run, answers the request from
 * its callback or after it returns, then clears the starter and pushes the run's end to that
 * starter's subscriptions. clientGone either drops a claim that has not begun or stops a running
 * project through Operations' stop.
 */
#include "projectmethods.h"

#include "params.h"
#include "projectfile.h"
#include "projectreport.h"
#include "remotetexts.h"

#include <QJsonArray>
#include <QPointer>

namespace orvane::remote {
namespace {

constexpr qsizetype kLongestPath = 4096;

QJsonObject okResult() { return {{QStringLiteral("ok"), true}}; }

} // namespace

ProjectMethods::ProjectMethods(ServerContext& context, Operations& operations, Subscriptions& subscriptions,
                               QObject* parent)
    : QObject(parent), m_context(context), m_operations(operations), m_subscriptions(subscriptions)
{
}

std::vector<Method> ProjectMethods::methods()
{
    // Each handler is wrapped in a lambda that captures this, so this object must still exist
    // whenever the method table calls it.
    const auto bind = [this](void (ProjectMethods::*handler)(Call&)) {
        return [this, handler](Call& call) { (this->*handler)(call); };
    };
    // Changing the project needs Access::Owner, while project.stop and project.status are open to
    // Access::Anyone, so any client can stop a run.
    return {
        {QStringLiteral("project.open"), Access::Owner, bind(&ProjectMethods::open)},
        {QStringLiteral("project.validate"), Access::Owner, bind(&ProjectMethods::validate)},
        {QStringLiteral("project.run"), Access::Owner, bind(&ProjectMethods::run)},
        {QStringLiteral("project.pause"), Access::Owner, bind(&ProjectMethods::pause)},
        {QStringLiteral("project.continue"), Access::Owner, bind(&ProjectMethods::resume)},
        {QStringLiteral("project.stop"), Access::Anyone, bind(&ProjectMethods::stop)},
        {QStringLiteral("project.status"), Access::Anyone, bind(&ProjectMethods::status)},
    };
}

void ProjectMethods::open(Call& call)
{
    Params p(call.params, call.english);
    // The path is checked first from its file status, then by the window's open; either refusal is
    // answered as an error.
    const auto path = p.text("path", kLongestPath);
    if (p.failed())
        return call.reply.error(p.error());
    if (const Refusal refusal = projectFileRefusal(*path, call.english))
        return call.reply.error(refusalError(refusal));
    if (const Refusal refusal = m_context.project.open(*path))
        return call.reply.error(refusalError(refusal));
    call.reply.result(projectStatusObject(m_context.project.status()));
}

void ProjectMethods::validate(Call& call)
{
    if (const Refusal refusal = m_context.project.validate())
        return call.reply.error(refusalError(refusal));
    call.reply.result(okResult());
}

void ProjectMethods::run(Call& call)
{
    // A run that is only claimed, not yet begun, already counts, so a second project.run is
    // refused as busy before the other checks.
    if (m_context.projectStarter != 0)
        return call.reply.error(m_operations.busyError());
    if (m_operations.refusedNow(call))
        return;
    // The claim is made before deferring, so another project.run in the same turn is refused.
    m_context.projectStarter = call.client.id();
    emit runChanged();
    // Each request increments m_runsAsked, and the deferred start goes ahead only if it is still
    // the latest request and its claim stands. Example: client A asks (run 1) and leaves, which
    // clears the starter; client B then asks (run 2). Run 1's timer sees 1 != 2 and does nothing.
    QTimer::singleShot(0, this, [this, reply = call.reply, asked = ++m_runsAsked] {
        if (asked == m_runsAsked && m_context.projectStarter != 0)
            startRun(reply);
    });
}

void ProjectMethods::startRun(const Reply& reply)
{
    // project.run waits while events go on; if this object no longer exists when it returns,
    // nothing else is touched.
    QPointer<ProjectMethods> alive(this);
    bool answered = false;
    // While this is true, clientGone stops the running project instead of dropping the claim.
    m_runBegun = true;
    // The callback answers as soon as the run is under way; `answered` stops the answer after the
    // return from repeating it.
    const RunEnd end = m_context.project.run([&answered, reply, this] {
        answered = true;
        reply.result(projectStatusObject(m_context.project.status()));
    });
    if (!alive)
        return;
    m_runBegun = false;
    // The starter is read and cleared in one step, so the end event goes to the client that
    // started the run.
    const int starter = std::exchange(m_context.projectStarter, 0);
    emit runChanged();
    if (!answered) {
        if (end.refusal)
            return reply.error(refusalError(end.refusal));
        reply.result(projectStatusObject(m_context.project.status()));
    }
    // A refusal takes precedence over a stop; otherwise the run counts as completed.
    const QString outcome = end.refusal ? QStringLiteral("refused")
                            : end.stopped ? QStringLiteral("stopped")
                                          : QStringLiteral("completed");
    m_subscriptions.projectEnded({{QStringLiteral("event"), QStringLiteral("ended")},
                                  {QStringLiteral("outcome"), outcome},
                                  {QStringLiteral("messages"), QJsonArray::fromStringList(end.messages)},
                                  {QStringLiteral("run_time"), runTimeText(end.runTime)}},
                                 starter);
}

bool ProjectMethods::refusedWhenIdle(const Call& call) const
{
    if (m_context.project.running())
        return false;
    // A project that is not running is answered with not-running, so pause, continue and stop on
    // an idle project are errors.
    call.reply.error({ErrorCode::ProjectNotRunning, texts::kProjectNotRunning.in(call.english),
                      QStringLiteral("not-running"), {}});
    return true;
}

void ProjectMethods::setPaused(Call& call, bool paused)
{
    if (refusedWhenIdle(call))
        return;
    // The pause is toggled only when the state differs, so pausing a paused run changes nothing
    // and still answers the status.
    if (m_context.project.paused() != paused)
        m_context.project.togglePause();
    call.reply.result(projectStatusObject(m_context.project.status()));
}

void ProjectMethods::pause(Call& call) { setPaused(call, true); }
void ProjectMethods::resume(Call& call) { setPaused(call, false); }

void ProjectMethods::stop(Call& call)
{
    if (refusedWhenIdle(call))
        return;
    // The reply is passed to Operations, which answers it once the stop has been carried out.
    m_operations.stopMotion(QStringLiteral("stopped"), call.reply);
}

void ProjectMethods::status(Call& call) { call.reply.result(projectStatusObject(m_context.project.status())); }

void ProjectMethods::clientGone(int client)
{
    // Client 0 is ignored, so it cannot match a projectStarter of 0 that means no claim.
    if (client == 0 || client != m_context.projectStarter)
        return;
    if (!m_runBegun) {
        // Asked for and not begun: it never begins.
        m_context.projectStarter = 0;
        emit runChanged();
    } else if (m_context.project.running()) {
        m_operations.stopMotion(QStringLiteral("client-gone"));
    }
}

} // namespace orvane::remote
