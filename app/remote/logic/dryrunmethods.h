#pragma once
// The window's dry run from a script: project.dryrun checks the project as
// the dry-run button does, estimates it and rehearses it, and answers with
// the report once the rehearsal has ended (the window goes on meanwhile).
// While its rehearsal runs the script keeps control and is busy: its other
// requests that need control, and control.release, are refused as busy.
// project.stop and stop.all stop the rehearsal, and so does anything that
// takes control from the script (the window's Stop or Esc, Take back control,
// the script going away).

#include "calls.h"
#include "operations.h"
#include "projectmethods.h"
#include "servercontext.h"

#include <QJsonObject>
#include <QObject>

namespace orvane::remote {

// The dry run as the remote control sees it; the binding gives the window's.
class RemoteDryRun {
public:
    virtual ~RemoteDryRun() = default;

    struct End {
        Refusal refusal;    // it did not start: the button's checks or the project check
        QJsonObject report; // otherwise the report (docs/remote-protocol.md, "Dry run")
    };
    // The checks, then the dry run; returns when the rehearsal has ended.
    virtual End run() = 0;
    // Stops the rehearsal under way.
    virtual void cancel() = 0;
};

class DryRunMethods : public QObject {
    Q_OBJECT
public:
    DryRunMethods(ServerContext& context, Operations& operations, const ProjectMethods& projects,
                  QObject* parent = nullptr);

    void setDryRun(RemoteDryRun& dryRun) { m_dryRun = &dryRun; }
    std::vector<Method> methods();
    // Before a request is carried out: true when it was answered here
    // (refused as busy, or project.stop or stop.all while a rehearsal runs).
    bool intercepted(const Method& method, Call& call);
    // Control changed hands: a rehearsal of a script that lost it stops.
    void ownerChanged();

private:
    void dryRun(Call& call);
    void stopRehearsal(const Reply& stopped);
    // Answers the request and the stops that waited for its end.
    void finish(const Reply& reply, const RemoteDryRun::End& end);

    ServerContext& m_context;
    Operations& m_operations;
    const ProjectMethods& m_projects;
    RemoteDryRun* m_dryRun = nullptr;
    int m_client = 0;      // the script whose dry run is asked for or under way
    bool m_cancelled = false;
    std::vector<Reply> m_stopReplies; // project.stop, answered when the rehearsal has ended
};

} // namespace orvane::remote
