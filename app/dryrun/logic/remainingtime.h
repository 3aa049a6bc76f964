#pragma once
// The remaining time and the expected end of a real run, beside the
// progress bars. When the run starts, the whole run is estimated; at each
// repetition the estimate of what is left replaces it — the part the run has
// done is taken off exactly, walked along with the run — and between
// repetitions it counts down with the clock, holding still while the run is
// paused. Nothing shows while no run goes.

#include "duration.h"
#include "stepwiserun.h"

#include "autorunengine.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace orvane::dryrun {

// The clocks the display reads: one that only goes forward for the time
// spent, and the wall clock for the end.
struct DisplayClock {
    std::function<std::chrono::steady_clock::time_point()> elapsed = [] { return std::chrono::steady_clock::now(); };
    std::function<QDateTime()> wall = [] { return QDateTime::currentDateTime(); };
};

class RemainingTime final : public QObject, public autorun::RunObserver {
    Q_OBJECT
public:
    RemainingTime(const autorun::AutoRunProject& record, const autorun::MotionDevice& device,
                  std::function<bool()> paused, std::function<int()> language, DisplayClock clock = {},
                  QObject* parent = nullptr);
    ~RemainingTime() override;

    void runStarting() override;
    void repetitionStarting(std::int32_t cycle, std::int32_t step, std::int32_t repetition) override;
    void runEnded() override;

    // Once a second while a run goes; tests call it themselves.
    void refresh();
    bool running() const { return m_walk != nullptr; }

signals:
    void shown(const QString& remaining, const QString& expectedEnd);
    void hidden();

private:
    const autorun::AutoRunProject& m_record;
    const autorun::MotionDevice& m_device;
    std::function<bool()> m_paused;
    std::function<int()> m_language;
    DisplayClock m_clock;
    QTimer m_ticks;

    std::unique_ptr<StepwiseRun> m_walk;
    Duration m_whole;
    Count m_restAtMark = 0; // whole seconds left when the run was last at a known point
    std::chrono::steady_clock::time_point m_mark;
    std::chrono::steady_clock::duration m_pausedSinceMark{};
    std::chrono::steady_clock::time_point m_lastRefresh;
};

} // namespace orvane::dryrun
