#pragma once
// The window's auto-run from a script: project.open, project.validate,
// project.run, project.pause, project.continue, project.stop,
// project.status. A run answers once it is under way (or with the refusal
// of its checks); its end is pushed as event.project.

#include "calls.h"
#include "operations.h"
#include "servercontext.h"
#include "subscriptions.h"

#include <QObject>

namespace orvane::remote {

class ProjectMethods : public QObject {
    Q_OBJECT
public:
    ProjectMethods(ServerContext& context, Operations& operations, Subscriptions& subscriptions,
                   QObject* parent = nullptr);

    std::vector<Method> methods();
    // A client went away: a run it started is stopped.
    void clientGone(int client);

signals:
    void runChanged();

private:
    void open(Call& call);
    void validate(Call& call);
    void run(Call& call);
    void pause(Call& call);
    void resume(Call& call);
    void stop(Call& call);
    void status(Call& call);
    void startRun(const Reply& reply);
    void setPaused(Call& call, bool paused);
    bool refusedWhenIdle(const Call& call) const;

    ServerContext& m_context;
    Operations& m_operations;
    Subscriptions& m_subscriptions;
    // project.run begins from the event loop (the request is answered from
    // within the run); until then the starter's going cancels it.
    int m_runsAsked = 0;
    bool m_runBegun = false;
};

} // namespace orvane::remote
