/*
 * Keeps a once-a-second countdown of the run's remaining seconds. runStarting estimates the whole
 * run and prepares a stepwise walk. Each repetitionStarting resets a mark to what is left from
 * that point, and refresh subtracts the unpaused time since the mark. runEnded stops the ticks and
 * hides the display. The other calls do nothing before runStarting or after runEnded.
 */
#include "remainingtime.h"

#include "devicesnapshot.h"
#include "dryruntexts.h"
#include "estimate.h"

namespace orvane::dryrun {

namespace {
constexpr int kRefreshMilliseconds = 1000;
}

RemainingTime::RemainingTime(const autorun::AutoRunProject& record, const autorun::MotionDevice& device,
                             std::function<bool()> paused, std::function<int()> language, DisplayClock clock,
                             QObject* parent)
    : QObject(parent), m_record(record), m_device(device), m_paused(std::move(paused)), m_language(std::move(language)),
      m_clock(std::move(clock))
{
    m_ticks.setInterval(kRefreshMilliseconds);
    connect(&m_ticks, &QTimer::timeout, this, &RemainingTime::refresh);
}

RemainingTime::~RemainingTime() = default;

void RemainingTime::runStarting()
{
    // The run has read the project and nothing has moved yet.
    const RunPlan plan = planRun(m_record, stateOf(snapshotOf(m_device)));
    m_whole = estimateRun(plan).duration;
    m_walk = std::make_unique<StepwiseRun>(plan);
    m_restAtMark = m_whole.roundedSeconds();
    m_mark = m_lastRefresh = m_clock.elapsed();
    m_pausedSinceMark = {};
    m_ticks.start();
    refresh();
}

void RemainingTime::repetitionStarting(std::int32_t cycle, std::int32_t step, std::int32_t repetition)
{
    if (!m_walk)
        return;
    // The rest is the whole estimate minus the walk's duration up to the reached repetition, so it
    // stays consistent with the figure shown at the start.
    Duration rest = m_whole;
    rest -= m_walk->advanceTo(cycle, step, repetition).duration;
    m_restAtMark = rest.roundedSeconds();
    m_mark = m_lastRefresh = m_clock.elapsed();
    m_pausedSinceMark = {};
    refresh();
}

void RemainingTime::runEnded()
{
    if (!m_walk)
        return;
    m_ticks.stop();
    m_walk.reset();
    emit hidden();
}

void RemainingTime::refresh()
{
    if (!m_walk)
        return;
    const auto now = m_clock.elapsed();
    // Paused time is counted per refresh: if paused now, the whole gap since the last refresh is
    // added, so a pause is measured only to about one tick.
    if (m_paused())
        m_pausedSinceMark += now - m_lastRefresh;
    m_lastRefresh = now;
    const double spent = std::chrono::duration<double>(now - m_mark - m_pausedSinceMark).count();
    // Whole seconds spent, never negative. For example, 120 left at the mark with 3.7 s spent
    // shows 117, and the figure holds at 0 once the estimate is overrun.
    const Count spentSeconds = spent > 0 ? Count(spent) : 0;
    const Count left = m_restAtMark > spentSeconds ? m_restAtMark - spentSeconds : 0;
    const int language = m_language();
    emit shown(remainingText(left, language), expectedEndText(m_clock.wall(), left, language));
}

} // namespace orvane::dryrun
