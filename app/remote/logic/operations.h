#pragma once
// Motion on behalf of clients: axis.move and axis.home start an operation
// and answer its number at once; the operation then runs (handshake, then
// the move, which waits for the controller while other requests are served),
// pushes op.progress to its client and ends with op.done, whose outcome is
// the component's own report of the motion. op.wait answers when an
// operation ends or its time runs out (the move goes on); op.cancel once the
// operation has ended; stops come from anyone and are carried out one at a
// time. speed.set waits like a move. One motion at a time: a request while
// one runs is refused as busy.

#include "axisreport.h"
#include "calls.h"
#include "servercontext.h"

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace orvane::remote {

class Operations : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int kProgressMilliseconds = 100;
    static constexpr std::size_t kEndedKept = 64; // ended operations op.wait can still ask for
    static constexpr int kWaitsPerClient = 64;

    explicit Operations(ServerContext& context, QObject* parent = nullptr);
    ~Operations() override;

    std::vector<Method> methods();

    // An operation or a speed change is under way or about to start.
    bool active() const { return m_action.has_value() || m_running != 0; }
    // The axis that moves (an operation's, or the component's motion for a
    // project or the manual page) and where it should be by now.
    std::optional<int> movingAxis() const;
    std::optional<Estimate> estimate(int axis) const;

    // The refusal of a motion while another one is under way: the window's
    // busy text (with the operation under way, if any).
    RpcError busyError() const;
    // Refuses a motion request at once while the program reconnects to the
    // controller (reason "reconnecting"), a project runs (reason
    // "project-running", as the window's manual panel is disabled then) or a
    // motion is under way (busy);
    // true when refused.
    bool refusedNow(const Call& call) const;

    // The user pressed a Stop of the window or Esc: an operation's motion is
    // stopped too (the auto-run panel's Stop only stops a project).
    void windowStopped();
    // A client went away: the motion it started is stopped, its waits end.
    void clientGone(int client);
    // Stops whatever moves (a project too); `reason` goes to the ended
    // operations. `done` is answered once the stop has been carried out.
    void stopMotion(const QString& reason, const Reply& done = {});

signals:
    void activityChanged();

private:
    struct Operation {
        int id = 0;
        int client = 0;
        int axis = 0;
        bool home = false;
        int mode = 0;
        Unit unit = Unit::Step;
        bool absolute = false;
        double amount = 0.0;
        double start = 0.0;  // in `unit`
        double target = 0.0; // in `unit`
        double distanceSteps = 0.0;
        double stepsPerSecond = 0.0;
        Clock::time_point began;
        bool started = false;
        bool ended = false;
        QString stopReason;
        QJsonObject done; // op.done once ended
        std::vector<Reply> cancels; // op.cancel answers once it has ended
    };
    struct Wait {
        Reply reply;
        int operation = 0;
        QDeadlineTimer deadline; // with its timer only when the wait has a time-out
        std::unique_ptr<QTimer> timer;
    };

    void move(Call& call);
    void home(Call& call);
    void wait(Call& call);
    void cancel(Call& call);
    void stopAxis(Call& call);
    void stopAll(Call& call);
    void setSpeed(Call& call);

    Operation& create(int client, int axis);
    // The operation a request names; null after answering that there is none.
    const Operation* operationAsked(const Call& call, qint64 id) const;
    void armWait(Wait& w);
    void runOperation(int id);
    void finish(Operation& op, const QString& outcome, const QString& reason, const QString& message = {},
                bool positionRead = true);
    // An operation whose motion the component carried out: its end as the
    // component reported it.
    void finishMotion(Operation& op, const MotionEnd& end);
    void sendProgress();
    void carryOutStop();
    void forgetOldOperations();
    // How far the move should be by now, from its speed and the time.
    double fractionOf(const Operation& op) const;
    QJsonObject progressOf(const Operation& op) const;

    ServerContext& m_context;
    std::map<int, Operation> m_operations;
    std::map<int, Wait> m_waits;
    int m_nextOperation = 1;
    int m_nextWait = 1;
    int m_running = 0; // the operation under way, 0 for none
    std::optional<int> m_action; // a queued speed change: its client
    QTimer m_progress;
    bool m_stopping = false;
    std::vector<Reply> m_stopReplies;
};

} // namespace orvane::remote
