#include "dryrunmethods.h"

#include "remotetexts.h"

#include <QPointer>
#include <QTimer>

namespace orvane::remote {
namespace {

constexpr RemoteText kRehearsing{u"A dry run of this script is rehearsing the project; stop it first (project.stop).",
                                 u"本脚本的模拟运行正在进行，请先停止（project.stop）。"};
constexpr RemoteText kStoppedBeforeItBegan{u"The dry run was stopped before it began.", u"模拟运行在开始前被停止。"};

} // namespace

DryRunMethods::DryRunMethods(ServerContext& context, Operations& operations, const ProjectMethods& projects,
                             QObject* parent)
    : QObject(parent), m_context(context), m_operations(operations), m_projects(projects)
{
}

std::vector<Method> DryRunMethods::methods()
{
    return {{QStringLiteral("project.dryrun"), Access::Owner, [this](Call& call) { dryRun(call); }}};
}

bool DryRunMethods::intercepted(const Method& method, Call& call)
{
    if (m_client == 0)
        return false;
    if (method.name == u"project.stop") {
        stopRehearsal(call.reply);
        return true;
    }
    // Stop always stops: stop.all ends the rehearsal too, and any motion as ever.
    if (method.name == u"stop.all") {
        m_operations.stopMotion(QStringLiteral("stopped"));
        stopRehearsal(call.reply);
        return true;
    }
    if (call.client.id() != m_client || (method.access != Access::Owner && method.name != u"control.release"))
        return false;
    call.reply.error({ErrorCode::Busy, kRehearsing.in(call.english), QStringLiteral("busy"), {}});
    return true;
}

void DryRunMethods::ownerChanged()
{
    if (m_client != 0 && !m_context.owner.ownedBy(m_client))
        stopRehearsal({});
}

void DryRunMethods::stopRehearsal(const Reply& stopped)
{
    if (stopped.client() != 0)
        m_stopReplies.push_back(stopped);
    m_cancelled = true;
    if (m_dryRun != nullptr)
        m_dryRun->cancel();
}

void DryRunMethods::dryRun(Call& call)
{
    // A motion or a run of this script's own is under way or about to start.
    if (m_operations.active() || m_context.projectStarter != 0)
        return call.reply.error(m_operations.busyError());
    m_client = call.client.id();
    m_cancelled = false;
    // Like a run, the dry run goes from the event loop, not from inside the
    // socket's delivery.
    QTimer::singleShot(0, this, [this, reply = call.reply] {
        if (m_cancelled) // by project.stop, or control went elsewhere, before it began
            return finish(reply, {{QStringLiteral("stopped"), kStoppedBeforeItBegan.in(m_context.english())}, {}});
        QPointer<DryRunMethods> alive(this);
        const RemoteDryRun::End end = m_dryRun->run();
        if (alive)
            finish(reply, end);
    });
}

void DryRunMethods::finish(const Reply& reply, const RemoteDryRun::End& end)
{
    m_client = 0;
    if (end.refusal.reason == u"stopped")
        reply.error({ErrorCode::ProjectRefused, end.refusal.text, end.refusal.reason, {}});
    else if (end.refusal)
        reply.error(refusalError(end.refusal));
    else
        reply.result(end.report);
    for (const Reply& stopped : std::exchange(m_stopReplies, {}))
        stopped.result(QJsonObject{{QStringLiteral("stopped"), true}});
}

} // namespace orvane::remote
