#include "rehearsal.h"

#include "recordingchannel.h"
#include "rehearsaldevice.h"
#include "simulatorlauncher.h"

#include "autorunengine.h"
#include "numbertext.h"

#include "logic/controller/stagecontroller.h"

#include <QScopeGuard>
#include <QTimer>
#include <chrono>
#include <cmath>

namespace orvane::dryrun {

using namespace autorun;

namespace {

// The rehearsal's simulator is this port of the rehearsal's folder.
constexpr int kRehearsalPort = 1;

// The panel of a rehearsal: the project passed its check already; what the
// engine shows tells where the run is.
class RehearsalPanel final : public RunPanel {
public:
    RehearsalPanel(const RehearsalSetup& setup, std::function<void(const RunPoint&)> moved)
        : m_setup(setup), m_moved(std::move(moved))
    {
    }

    RunPoint point;
    // The engine shows the running time when it finishes: messages after it
    // are the completion notice, messages before it end the run early.
    bool finishing = false;

    bool checkProject() override { return true; }
    QString startBoxText(int axis) const override { return m_setup.startBoxes[std::size_t(axis)]; }
    std::vector<QString> stepAxisCells() const override { return m_setup.rowAxisCells; }
    void setAxisLabel(int, const QString&) override { }
    void setPositionText(int, const QString&) override { }
    void setCycleText(const QString& text) override { point = {text.toInt(), 0, 0, 0}; }
    void setStepText(const QString& text) override
    {
        point.step = text.toInt();
        point.repetition = 0;
    }
    void setRepetitionText(const QString& text) override
    {
        point.repetition = text.toInt();
        m_moved(point);
    }
    void setProgress(int, double) override { }
    void setRunTimeText(const QString&) override { finishing = true; }
    void setRunEnabled(bool) override { }
    void setManualPanelEnabled(bool) override { }
    void setPauseCaption(const QString&) override { }

private:
    const RehearsalSetup& m_setup;
    std::function<void(const RunPoint&)> m_moved;
};

class FindingPresenter final : public tarnix::MessagePresenter {
public:
    explicit FindingPresenter(std::function<void(const tarnix::Message&)> shown) : m_shown(std::move(shown)) { }
    tarnix::MessageAnswer present(const tarnix::Message& message, QWidget*) override
    {
        m_shown(message);
        return tarnix::MessageAnswer::Ok;
    }

private:
    std::function<void(const tarnix::Message&)> m_shown;
};

} // namespace

AutoRunProject rehearsedRecord(const AutoRunProject& record, double timeScale, bool firstCycleOnly)
{
    AutoRunProject rehearsed = record;
    if (firstCycleOnly)
        rehearsed.strTotalCycles = QStringLiteral("1");
    // The delay the engine would wait, shortened; an unreadable one stays as
    // it is, so the rehearsal stops on it too.
    for (QString& delay : rehearsed.strSteps[StepDelay]) {
        const auto seconds = asNumber(delay);
        if (!seconds || !std::isfinite(*seconds))
            continue;
        const double waited = std::chrono::duration<double>(AutoRunEngine::delayDuration(*seconds)).count();
        delay = shortestText(waited / timeScale);
    }
    return rehearsed;
}

class Rehearsal::Run {
public:
    AutoRunEngine* engine = nullptr;
    RehearsalOutcome::End stoppedAs = RehearsalOutcome::End::Completed;

    void stop(RehearsalOutcome::End why)
    {
        if (stoppedAs == RehearsalOutcome::End::Completed)
            stoppedAs = why;
        if (engine)
            engine->Stop();
    }
};

void Rehearsal::cancel()
{
    // Asked while the simulator starts, it stops the run before it begins.
    m_cancelAsked = m_running;
    if (m_run)
        m_run->stop(RehearsalOutcome::End::Cancelled);
}

RehearsalOutcome Rehearsal::run(const RehearsalSetup& setup)
{
    RehearsalOutcome outcome;
    m_running = true;
    m_cancelAsked = false;
    const auto ended = qScopeGuard([this] { m_running = false; });
    outcome.firstCycleOnly = setup.firstCycleOnly;
    outcome.timeScale = setup.timeScale;
    const auto started = std::chrono::steady_clock::now();
    const auto finishedOutcome = [&] {
        outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return outcome;
    };

    // The simulator runs in a folder of its own, kept until it has ended;
    // stopping it never waits for that.
    SimulatorLauncher simulator;
    const QStringList options = QStringList{QStringLiteral("--time-scale"), QString::number(setup.timeScale, 'g', 17)}
                                + simulatorOptions(setup.device);
    if (!simulator.start(setup.simulatorProgram, kRehearsalPort, {}, options, &outcome.notStartedReason))
        return finishedOutcome();

    auto channel = std::make_unique<RecordingChannel>();
    RecordingChannel& port = *channel;
    // The rehearsal's port map lies in its own folder.
    port.setFilePlaces(tarnix::FilePlaces::inFolder(simulator.folder()));
    tarnix::OpenFailure failure;
    if (!port.open(kRehearsalPort, &failure)) {
        outcome.notStartedReason = tarnix::describeOpenFailure(failure, true);
        return finishedOutcome();
    }
    auto* controller = new tarnix::StageController(std::move(channel));
    const double motionWait = std::max(kShortestMotionWait, tarnix::LinkTimeouts{}.motionReply / setup.timeScale);
    tarnix::LinkTimeouts timeouts;
    timeouts.motionReply = motionWait;
    controller->setLinkTimeouts(timeouts);

    Run run;
    m_run = &run;
    if (m_cancelAsked)
        run.stop(RehearsalOutcome::End::Cancelled);
    RehearsalPanel panel(setup, [&](const RunPoint& point) {
        outcome.reached = point;
        emit progressed(point);
    });
    const auto found = [&](Finding finding) {
        // A move cut short by the rehearsal's own stop is no finding.
        if (run.stoppedAs != RehearsalOutcome::End::Completed)
            return;
        const int axis = finding.where.axis;
        finding.where = panel.point;
        finding.where.axis = axis;
        if (outcome.findings.size() < kFindingsKept)
            outcome.findings.push_back(finding);
        ++outcome.findingCount;
    };
    RehearsalDevice device(*controller, port, setup.device, motionWait, found);
    FindingPresenter presenter([&](const tarnix::Message& message) {
        if (!panel.finishing)
            found(Finding{Finding::EngineMessage, {}, 0, 0, 0, message.text});
    });
    AutoRunProject record = rehearsedRecord(setup.record, setup.timeScale, setup.firstCycleOnly);
    AutoRunEngine engine(record, device, panel, presenter, [&setup] { return setup.language; });
    engine.InitHighResCounter();
    run.engine = &engine;
    QTimer budget;
    budget.setSingleShot(true);
    QObject::connect(&budget, &QTimer::timeout, [&run] { run.stop(RehearsalOutcome::End::OutOfTime); });
    budget.start(int(setup.budgetSeconds * 1000));

    if (run.stoppedAs == RehearsalOutcome::End::Completed)
        engine.Run();

    m_run = nullptr;
    budget.stop();
    tarnix::StageController::release(controller);
    simulator.stop();
    outcome.end = run.stoppedAs;
    return finishedOutcome();
}

} // namespace orvane::dryrun
