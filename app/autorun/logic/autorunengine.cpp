/*
 * Runs an auto-run project on a motion device. Run refuses the run, with a message, if the device
 * is disconnected or busy or a run is already going. Otherwise runProject checks the travel
 * ranges, moves each flagged axis to its initial position, then loops over cycles, steps and
 * repetitions, issuing moves, delays and pause waits, and finish always restores the panel
 * afterwards. Every record value is text converted where it is used. A failed conversion throws
 * UnreadableValue, which Run catches and reports. Waits run nested QEventLoops tracked by
 * m_waiting, so Pause and Stop, arriving as events during a wait, call wake to quit the innermost
 * loop and make the wait re-check its condition.
 */
#include "autorunengine.h"

#include "autorunlog.h"
#include "numbertext.h"

#include "journal/logic/motionsource.h"

#include <QEventLoop>
#include <QTimer>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace orvane::autorun {

using tarnix::Message;
using tarnix::MessageButtons;
using tarnix::MessageIcon;

namespace {

// A value of the record that cannot be converted during a run.
struct UnreadableValue : std::runtime_error {
    // Caught only in Run, which reports it and finishes without the completion message, however
    // deep inside runProject it was thrown.
    UnreadableValue() : std::runtime_error("unreadable value") { }
};

// Turns a failed conversion (an empty optional) into UnreadableValue, so the run stops instead of
// moving with a default value.
template <typename T>
T need(std::optional<T> value)
{
    if (!value)
        throw UnreadableValue();
    return *value;
}

// Besides rejecting text that is not a number, this rejects infinity, which asNumber yields for an
// overflowing literal such as "1e999"; such a value would otherwise reach RunPos or a delay.
double numberOf(const QString& text)
{
    const auto value = asNumber(text);
    if (!value || !std::isfinite(*value))
        throw UnreadableValue();
    return *value;
}

// The axis text is rounded half-even and must land in 0 to kAxisCount-1: "2.4" gives axis 2, while
// "-1" or kAxisCount itself throws.
std::int16_t axisOf(const QString& text)
{
    const std::int16_t axis = need(wholeText16(text));
    if (axis < 0 || axis >= kAxisCount)
        throw UnreadableValue();
    return axis;
}

// The step index is checked against the vectors actually held, because strStepCount is text and
// may name more steps than strSteps contains.
const QString& stepText(const AutoRunProject& record, int field, int step)
{
    if (step < 0 || step >= record.stepsHeld())
        throw UnreadableValue();
    return record.strSteps[field][std::size_t(step)];
}

} // namespace

// Copies the six limit values of one axis into the struct that the range checks take.
AxisLimits readAxisLimits(const MotionDevice& device, std::int16_t axis)
{
    AxisLimits limits;
    limits.zeroPos = device.lngZeroPos(axis);
    limits.lowTravel = device.lngLowTravel(axis);
    limits.highTravel = device.lngHighTravel(axis);
    limits.travel = device.dblTravel(axis);
    limits.minDisplace = device.dblMinDisplace(axis);
    limits.type = device.intObjectType(axis);
    return limits;
}

// Ticks become milliseconds rounded half-even, then hours, minutes and seconds. For example,
// 125125 ms gives hours 0, minutes 2 and rest 5125, printed as 00:02:5.125. A frequency of zero or
// less gives 0 ms.
QString runningTimeText(std::int64_t ticks, std::int64_t frequency)
{
    // Multiplying before dividing, in double, keeps sub-millisecond precision until the single
    // rounding step.
    const double exact = frequency > 0 ? double(ticks) * 1000.0 / double(frequency) : 0.0;
    const auto milliseconds = std::int64_t(roundHalfEven(exact));
    const std::int64_t hours = milliseconds / 3600000;
    const std::int64_t minutes = (milliseconds - hours * 3600000) / 60000;
    const std::int64_t rest = milliseconds - hours * 3600000 - minutes * 60000;
    // Hours and minutes are zero-padded but seconds are printed in shortest form with no padding,
    // so 60000 ms gives 00:01:0.
    return QStringLiteral("%1:%2:").arg(hours, 2, 10, QChar(u'0')).arg(minutes, 2, 10, QChar(u'0'))
        + shortestText(double(rest) / 1000.0);
}

AutoRunEngine::AutoRunEngine(AutoRunProject& record, MotionDevice& device, RunPanel& panel,
                             tarnix::MessagePresenter& presenter, std::function<int()> language)
    : m_record(record), m_device(device), m_panel(panel), m_presenter(presenter), m_language(std::move(language))
{
}

// Quits the loop of a wait still in progress, if there is one.
AutoRunEngine::~AutoRunEngine() { wake(); }

// steady_clock's period is num/den seconds, so den/num is ticks per second; a nanosecond period
// gives 1000000000.
void AutoRunEngine::InitHighResCounter()
{
    // steady_clock is the counter: monotonic, unaffected by clock changes or midnight.
    m_frequency = std::int64_t(Clock::period::den / Clock::period::num);
    // A period longer than a second makes the integer quotient 0, which is the case that shows the
    // message; finish then falls back to 1000000000.
    if (m_frequency <= 0)
        m_presenter.present(Message{QStringLiteral("不支持高精度计数器!"), std::nullopt, MessageIcon::None, MessageButtons::Ok},
                            nullptr);
}

void AutoRunEngine::Run()
{
    // Read once for the refusals and the Pause caption; later messages read the language again.
    const int language = m_language();
    const auto refuse = [&](const char* english, const char* chinese) {
        qCDebug(lcAutoRun) << "run refused:" << english;
        m_presenter.present(information(pick(language, english, chinese)), nullptr);
    };
    if (!m_device.blnConnectStatus())
        return refuse("The project can't run because the device has not been connected.", "未连接成功，不能进行自动运行！");
    if (m_device.blnBusyStatus())
        return refuse("The device is busy.", "控制器忙！");
    // m_running is set before runProject's event loops begin, so a Run command delivered during a
    // wait arrives here and is refused.
    if (m_running)
        return refuse("Already have an project in progress.", "已经有一个自动运行在进行！");
    // checkProject shows its own messages, so a failed check returns without another one.
    if (!m_panel.checkProject())
        return;

    m_running = true;
    qCDebug(lcAutoRun) << "run" << m_record.strProjectName << "axes" << m_record.strAxisFlags << "cycles"
                       << m_record.strTotalCycles << "steps" << m_record.strStepCount;
    m_panel.setRunEnabled(false);
    m_panel.setManualPanelEnabled(false);
    m_stopRequest = false;
    m_pauseRequest = false;
    m_panel.setPauseCaption(pick(language, "Pause", "暂停"));
    for (int bar = 0; bar < 3; ++bar)
        m_panel.setProgress(bar, 0);

    try {
        // Only a completed run reports its elapsed time. A refused or stopped run shows a zero
        // running time but still gets the completion message.
        if (runProject() == Ending::Completed)
            return finish((Clock::now() - m_started).count(), true);
        finish(0, true);
    } catch (const UnreadableValue&) {
        qCDebug(lcAutoRun) << "run stopped: a value could not be read as a number";
        m_presenter.present(information(pick(m_language(),
                                             "The project has stopped: one of its values could not be read as a number.",
                                             "方案中有数值无法读取，自动运行已停止！")),
                            nullptr);
        finish(0, false);
    }
}

// Returns Stopped for a range-check refusal or a stop request, and Completed once every cycle has
// run.
AutoRunEngine::Ending AutoRunEngine::runProject()
{
    // The checks: the component's limits and the travel range.
    TravelInput travel;
    // Every axis is read, flagged or not, because the check functions take the limits and start
    // boxes of all axes.
    for (std::int16_t i = 0; i < kAxisCount; ++i) {
        travel.axes[i] = readAxisLimits(m_device, i);
        travel.startBoxes[i] = m_panel.startBoxText(i);
    }
    // This throws UnreadableValue if any axis's unit text is not a number, so a bad unit ends the
    // run before any move.
    showRunUnits(true);
    travel.rowAxisCells = m_panel.stepAxisCells();
    // The range check tests the initial positions only through the steps;
    // every axis that takes part is then held to its limits, step or no step.
    auto refusal = CheckTravelRange(m_record, travel, m_language());
    // The initial-position check runs only when the range check found nothing, so at most one
    // refusal is shown.
    if (!refusal)
        refusal = CheckInitialPositions(m_record, travel, m_language());
    if (refusal) {
        qCDebug(lcAutoRun) << "the range checks refuse the run:" << refusal->text;
        m_presenter.present(*refusal, nullptr);
        return Ending::Stopped;
    }

    if (m_observer)
        m_observer->runStarting();

    // Initial positions.
    m_device.setMotionSource(journal::projectSource({m_record.strProjectName}));
    for (std::int16_t i = 0; i < kAxisCount; ++i) {
        if (m_record.axisFlagged(i)) {
            qCDebug(lcAutoRun) << "axis" << i << "to its initial position" << m_record.strStartPos[i];
            // In step units the axis moves by a step count relative to its current step position,
            // so start 500 with the axis at 120 gives RunStep(i, 380). Other units move by the
            // difference in position.
            if (need(wholeText16(m_record.strUnit[i])) == UnitStep) {
                const std::int64_t start = need(wholeText32(m_record.strStartPos[i]));
                // The difference is formed in 64 bits and must fit in 32, so a start of 2147483647
                // from -10 throws instead of wrapping.
                m_device.RunStep(i, need(asWhole32(double(start - m_device.lngStep(i)))));
                m_panel.setPositionText(i, QString::number(m_device.lngStep(i)));
            } else {
                m_device.RunPos(i, numberOf(m_record.strStartPos[i]) - m_device.dblPos(i));
                m_panel.setPositionText(i, shortestText(m_device.dblPos(i)));
            }
        }
        // Stop is checked after every axis, flagged or not, so it takes effect between initial
        // moves.
        if (m_stopRequest)
            return Ending::Stopped;
    }

    // Timing starts after the initial moves, so the reported running time covers the cycles only.
    m_started = Clock::now();
    // A cycle count of zero or less skips the loop entirely and still ends as Completed.
    const std::int32_t cycles = need(wholeText32(m_record.strTotalCycles));
    for (std::int32_t c = 1; c <= cycles; ++c) {
        m_panel.setCycleText(QString::number(c));
        const std::int32_t steps = need(wholeText32(m_record.strStepCount));
        for (std::int32_t k = 1; k <= steps; ++k) {
            m_panel.setStepText(QString::number(k));
            const std::int16_t a = axisOf(stepText(m_record, StepAxis, k - 1));
            const double displacement = numberOf(stepText(m_record, StepDisplacement, k - 1));
            const std::int16_t speed = need(wholeText16(stepText(m_record, StepSpeed, k - 1)));
            const double delay = numberOf(stepText(m_record, StepDelay, k - 1));
            const std::int16_t unit = need(wholeText16(m_record.strUnit[a]));
            // A step on an unflagged axis makes no move, but its fields are still converted (and
            // can throw), and the step bar still advances.
            if (m_record.axisFlagged(a)) {
                // The speed is changed only when it differs from the device's speed, and only once
                // per step rather than once per repetition.
                if (m_device.intSpeed() != speed)
                    m_device.ChangeSpeed(speed);
                // A running time of zero or less means the step makes no moves.
                const std::int32_t repetitions = need(wholeText32(stepText(m_record, StepRunningTime, k - 1)));
                for (std::int32_t r = 1; r <= repetitions; ++r) {
                    m_panel.setRepetitionText(QString::number(r));
                    if (m_observer)
                        m_observer->repetitionStarting(c, k, r);
                    qCDebug(lcAutoRun) << "cycle" << c << "step" << k << "repetition" << r << "axis" << a << "by"
                                       << displacement << "at speed" << speed;
                    m_device.setMotionSource(journal::projectSource({m_record.strProjectName, c, k, r}));
                    if (unit == UnitStep) {
                        // A displacement in step units is rounded half-even to whole steps: 12.5
                        // gives 12 and 13.5 gives 14.
                        m_device.RunStep(a, need(asWhole32(displacement)));
                        m_panel.setPositionText(a, QString::number(m_device.lngStep(a)));
                    } else {
                        m_device.RunPos(a, displacement);
                        m_panel.setPositionText(a, shortestText(m_device.dblPos(a)));
                    }
                    // The delay follows the move. Stop is checked both after the delay and after
                    // the pause wait, since it can arrive during either.
                    DelaySecond(delay);
                    if (m_stopRequest)
                        return Ending::Stopped;
                    waitWhilePaused();
                    if (m_stopRequest)
                        return Ending::Stopped;
                    // The repetition bar, for example 25 after repetition 1 of 4.
                    m_panel.setProgress(0, double(r) * 100.0 / double(repetitions));
                }
            }
            m_panel.setProgress(1, double(k) * 100.0 / double(steps));
        }
        m_panel.setProgress(2, double(c) * 100.0 / double(cycles));
    }
    return Ending::Completed;
}

void AutoRunEngine::finish(std::int64_t ticks, bool showCompletion)
{
    // The same fallback as the time text, so the log never divides by zero.
    qCDebug(lcAutoRun) << "run ended after" << double(ticks) / double(m_frequency > 0 ? m_frequency : 1000000000)
                       << "s";
    // Clock ticks and counter counts are the same unit: the counter is the clock.
    m_panel.setRunTimeText(runningTimeText(ticks, m_frequency > 0 ? m_frequency : 1000000000));
    if (showCompletion)
        m_presenter.present(information(pick(m_language(), "The project is completed.", "自动运行结束！")), nullptr);
    // Later moves are journaled as the device's own again.
    m_device.setMotionSource({});
    m_running = false;
    // m_stopRequest stays set after a stop, so blnStopRequest still reports it; Run clears it at
    // the next start.
    m_pauseRequest = false;
    m_panel.setRunEnabled(true);
    m_panel.setManualPanelEnabled(true);
    if (m_observer)
        m_observer->runEnded();
}

// With startFormat, an unreadable unit throws and positions get fixed decimals (2 for degrees, 4
// otherwise, for example 1.23456 mm as 1.2346). Without it, an unreadable unit silently ends the
// refresh and positions use the shortest form.
void AutoRunEngine::showRunUnits(bool startFormat)
{
    const int language = m_language();
    for (std::int16_t i = 0; i < kAxisCount; ++i) {
        const auto unit = wholeText16(m_record.strUnit[i]);
        if (!unit) {
            if (startFormat)
                throw UnreadableValue();
            // Returning rather than continuing leaves the remaining axes unrefreshed.
            return;
        }
        const auto suffix = runUnitSuffix(*unit, language);
        // A unit code with no suffix leaves that axis's label and position untouched.
        if (!suffix)
            continue;
        m_panel.setAxisLabel(i, AxisName(i, language) + *suffix);
        if (*unit == UnitStep)
            m_panel.setPositionText(i, startFormat ? formatDecimals(m_device.lngStep(i), 4) : QString::number(m_device.lngStep(i)));
        else if (startFormat)
            m_panel.setPositionText(i, formatDecimals(m_device.dblPos(i), *unit == UnitDegree ? 2 : 4));
        else
            m_panel.setPositionText(i, shortestText(m_device.dblPos(i)));
    }
}

void AutoRunEngine::RefreshPositions()
{
    // Positions are not read while the device is moving or disconnected.
    if (m_device.blnBusyStatus() || !m_device.blnConnectStatus())
        return;
    showRunUnits(false);
}

void AutoRunEngine::Pause()
{
    if (!m_running)
        return;
    // A second press continues the run. If the press comes during a delay, wake only makes the
    // delay re-arm for its remaining time; the pause takes hold after the delay ends.
    m_pauseRequest = !m_pauseRequest;
    qCDebug(lcAutoRun) << (m_pauseRequest ? "paused" : "continued");
    m_panel.setPauseCaption(m_pauseRequest ? pick(m_language(), "Continue", "继续") : pick(m_language(), "Pause", "暂停"));
    wake();
}

void AutoRunEngine::Stop()
{
    if (!m_running)
        return;
    m_stopRequest = true;
    qCDebug(lcAutoRun) << "stop requested";
    // Only a moving device is halted; the run loop notices the request at its next check.
    if (m_device.blnBusyStatus())
        m_device.StopRun();
    wake();
}

void AutoRunEngine::DelaySecond(double seconds)
{
    // Written as !(seconds > 0) so that NaN also skips the wait.
    if (!(seconds > 0) || m_stopRequest)
        return;
    qCDebug(lcAutoRun) << "delay" << seconds << "s";
    const auto deadline = Clock::now() + delayDuration(seconds);
    waitUntil([this] { return m_stopRequest; }, deadline);
}

AutoRunEngine::Clock::duration AutoRunEngine::delayDuration(double seconds)
{
    if (!(seconds > 0))
        return Clock::duration::zero();
    // Far beyond any run: an infinite or huge delay waits until Stop.
    const double capped = std::min(seconds, 1e9);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(capped));
}

void AutoRunEngine::waitWhilePaused()
{
    // No deadline: only Pause toggled off or Stop ends this wait.
    waitUntil([this] { return !m_pauseRequest || m_stopRequest; }, Clock::time_point::max());
}

// A wake or a timer timeout quits exec, after which done and the deadline are checked again, so an
// early wake only re-arms the timer. The previous m_waiting is saved and restored, so waits nest
// and wake always quits the innermost loop.
void AutoRunEngine::waitUntil(const std::function<bool()>& done, Clock::time_point deadline)
{
    // Nothing to wait for (no pause, the usual case after a repetition): no
    // loop and no timer are made.
    if (done())
        return;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QEventLoop* outer = std::exchange(m_waiting, &loop);
    while (!done()) {
        const auto now = Clock::now();
        if (now >= deadline)
            break;
        // Without a deadline no timer runs, and only wake ends exec.
        if (deadline != Clock::time_point::max()) {
            // The remaining time is rounded up to whole milliseconds so the timer never fires
            // before the deadline. It is capped at one day to fit QTimer's int interval, and a
            // longer wait simply re-arms.
            const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
            timer.start(int(std::min<std::chrono::milliseconds::rep>(remaining.count(), 86400000)));
        }
        loop.exec();
    }
    m_waiting = outer;
}

void AutoRunEngine::wake()
{
    // With no wait in progress, nothing happens.
    if (m_waiting)
        m_waiting->quit();
}

} // namespace orvane::autorun
