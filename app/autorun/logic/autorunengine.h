#pragma once
// The run engine: executes the project record on the motion device — initial
// positions, then every step of every cycle, each repeated its running time
// with its delay — shows progress, obeys Pause and Stop and shows the total
// running time. It runs inside the Run command on the user-interface thread;
// moves, delays and the pause wait in event loops, so Pause and Stop arrive
// while it waits.

#include "autorunproject.h"
#include "motiondevice.h"
#include "projectcheck.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

class QEventLoop;

namespace orvane::autorun {

// The panel as the engine sees it.
class RunPanel {
public:
    virtual ~RunPanel() = default;

    // The project check of the panel (messages and focus included); on
    // success the record holds the panel's values.
    virtual bool checkProject() = 0;
    // Text of the initial position box of an axis.
    virtual QString startBoxText(int axis) const = 0;
    // The axis cell of every step row, in order.
    virtual std::vector<QString> stepAxisCells() const = 0;

    virtual void setAxisLabel(int axis, const QString& text) = 0;
    virtual void setPositionText(int axis, const QString& text) = 0;
    virtual void setCycleText(const QString& text) = 0;      // TxtStepDisplay
    virtual void setStepText(const QString& text) = 0;       // TxtStepDisplayA
    virtual void setRepetitionText(const QString& text) = 0; // TxtStepDisplayB
    // Bar 0 repetitions, 1 steps, 2 cycles; percent 0 to 100.
    virtual void setProgress(int bar, double percent) = 0;
    virtual void setRunTimeText(const QString& text) = 0;
    virtual void setRunEnabled(bool enabled) = 0;          // CmdBeginAutoRun
    virtual void setManualPanelEnabled(bool enabled) = 0;  // CoolToolBar1
    virtual void setPauseCaption(const QString& text) = 0; // CmdPause
};

// Told how a run goes, for displays beside the panel's own (the remaining
// time). Every call comes from inside the run on the user-interface thread.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // The checks passed: the initial positions come next.
    virtual void runStarting() { }
    // Repetition `repetition` of step `step` in cycle `cycle` begins, after
    // the step's speed change.
    virtual void repetitionStarting(std::int32_t cycle, std::int32_t step, std::int32_t repetition)
    {
        (void)cycle, (void)step, (void)repetition;
    }
    // The run is over, however it ended.
    virtual void runEnded() { }
};

// What the range check needs of an axis, read from the device in the run's order.
AxisLimits readAxisLimits(const MotionDevice& device, std::int16_t axis);

// The running time "hh:mm:s" of a number of counter ticks: 00:02:5.125, 01:00:0.
QString runningTimeText(std::int64_t ticks, std::int64_t frequency);

class AutoRunEngine {
public:
    using Clock = std::chrono::steady_clock;

    AutoRunEngine(AutoRunProject& record, MotionDevice& device, RunPanel& panel, tarnix::MessagePresenter& presenter,
                  std::function<int()> language);
    ~AutoRunEngine();

    // Asks for the counter's frequency (counts per second); at start-up.
    void InitHighResCounter();
    std::int64_t counterFrequency() const { return m_frequency; }

    // Commands.
    void Run();
    void Pause();
    void Stop();
    // The auto-run panel got the focus: shows the axes' units and positions.
    void RefreshPositions();

    // Waits `seconds` while events go on; Stop ends the wait at once.
    void DelaySecond(double seconds);
    // How long DelaySecond waits for `seconds` when nothing stops it.
    static Clock::duration delayDuration(double seconds);

    // Not owned; null removes it.
    void setObserver(RunObserver* observer) { m_observer = observer; }

    bool blnAutoRunning() const { return m_running; }
    bool blnStopRequest() const { return m_stopRequest; }
    bool blnPauseRequest() const { return m_pauseRequest; }

private:
    enum class Ending { Completed, Stopped };
    Ending runProject();
    void showRunUnits(bool startFormat);
    void waitWhilePaused();
    void waitUntil(const std::function<bool()>& done, Clock::time_point deadline);
    void wake();
    void finish(std::int64_t ticks, bool showCompletion);

    AutoRunProject& m_record;
    MotionDevice& m_device;
    RunPanel& m_panel;
    tarnix::MessagePresenter& m_presenter;
    std::function<int()> m_language;
    std::int64_t m_frequency = 0;
    bool m_running = false;
    bool m_stopRequest = false;
    bool m_pauseRequest = false;
    QEventLoop* m_waiting = nullptr;
    Clock::time_point m_started;
    RunObserver* m_observer = nullptr;
};

} // namespace orvane::autorun
