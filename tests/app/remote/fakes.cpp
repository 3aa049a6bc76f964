#include "fakes.h"

#include "params.h"

namespace orvane::remote::testing {

FakeDevice::FakeDevice()
{
    // X a translation stage of 100 mm in millimetres, Y a rotary stage in
    // degrees, Z a goniometer stage in steps; the others have no stage.
    axes[0] = {TranslationStage, 0, 0.0025, 100.0, 0, 0, 0, 0, 0.0, false, 7.7};
    axes[1] = {RotaryStage, 1, 0.00125, 0.0, 0, 0, 0, 0, 0.0, false, 3.8};
    axes[2] = {GoniometerStage, 2, 0.00125, 25.0, 0, 0, 0, 1000, 1.25, false, 3086.0};
    for (std::size_t i = 3; i < axes.size(); ++i)
        axes[i].minDisplace = -1;
}

QString FakeDevice::axisName(int index) const { return axisLetter(index) + QStringLiteral("-Axis"); }

// Checks go in a fixed order: not connected, then busy, then an axis without a stage; a negative
// axis skips the stage check.
Refusal FakeDevice::actionRefusal(int axis) const
{
    if (!isConnected)
        return {QStringLiteral("not-connected"), QStringLiteral("Please connect to serial port first.")};
    if (isBusy)
        return busyRefusal();
    if (axis >= 0 && axes.at(std::size_t(axis)).type == NoStage)
        return {QStringLiteral("not-configured"), QStringLiteral("Please set up the parameters.")};
    return {};
}

Refusal FakeDevice::busyRefusal() const
{
    return {QStringLiteral("busy"), QStringLiteral("The device is busy, Please terminate after use.")};
}

// The amount, direction and unit are not checked; after the common checks, only the refusal set by
// the test applies.
Refusal FakeDevice::moveRefusal(int axis, double, bool, Unit) const
{
    if (Refusal first = actionRefusal(axis))
        return first;
    return refusal.value_or(Refusal{});
}

MotionEnd FakeDevice::move(int axis, double steps, bool homing)
{
    // isBusy and underWay are set before the loop starts, so busy() and motionUnderWay() report
    // the move while it waits.
    isBusy = true;
    underWay = MotionUnderWay{axis, homing, steps, std::chrono::steady_clock::now()};
    QEventLoop loop;
    m_moving = &loop;
    QTimer::singleShot(moveMilliseconds, &loop, &QEventLoop::quit);
    // stopRun() increments stops, so a count that differs after the loop means this move was
    // stopped; stops from before the move are not counted.
    const int before = stops;
    loop.exec();
    const bool stopped = stops != before;
    m_moving = nullptr;
    underWay.reset();
    isBusy = false;
    // A set failure is returned once and cleared, and the axis keeps its count.
    if (failure)
        return *std::exchange(failure, std::nullopt);
    AxisState& a = axes.at(std::size_t(axis));
    // A stopped move goes half way, truncated: 9 steps stopped add 4.
    a.steps += std::int32_t(stopped ? steps / 2 : steps);
    a.position = a.steps * a.minDisplace;
    return {stopped ? MotionEnd::Outcome::Stopped : MotionEnd::Outcome::Done, {}, {}, true};
}

ConnectOutcome FakeStation::connectNow()
{
    QEventLoop loop;
    QTimer::singleShot(connectMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    ++connects;
    // A failed outcome leaves the state as it was.
    if (outcome.connected)
        current = StationState::Connected;
    return outcome;
}

MotionEnd FakeDevice::runStep(int axis, std::int32_t steps)
{
    calls << QStringLiteral("runStep %1 %2").arg(axis).arg(steps);
    return move(axis, steps);
}

MotionEnd FakeDevice::runPos(int axis, double displacement)
{
    calls << QStringLiteral("runPos %1 %2").arg(axis).arg(displacement);
    // The displacement is turned into steps by the axis's minDisplace: 0.01 / 0.0025 gives 4
    // steps.
    return move(axis, displacement / axes.at(std::size_t(axis)).minDisplace);
}

MotionEnd FakeDevice::runZero(int axis, int mode)
{
    calls << QStringLiteral("runZero %1 %2").arg(axis).arg(mode);
    // Moving by minus the present count brings the axis to 0 steps, or half way there when
    // stopped.
    return move(axis, -axes.at(std::size_t(axis)).steps, true);
}

void FakeDevice::stopRun()
{
    calls << QStringLiteral("stopRun");
    // Counted even when nothing moves; move() compares counts, so an earlier stop does not end a
    // later move.
    ++stops;
    if (m_moving)
        m_moving->quit();
}

Refusal FakeDevice::changeSpeed(int number)
{
    calls << QStringLiteral("changeSpeed %1").arg(number);
    // 0 and 255 are accepted; a refused number leaves the speed as it was.
    if (number < 0 || number > 255)
        return {QStringLiteral("speed-range"), QStringLiteral("The intNumber must be an integer from 0 to 255.")};
    speed = number;
    return {};
}

Refusal FakeDevice::setReferenceZero(int axis, std::int32_t steps, std::int32_t low, std::int32_t high)
{
    AxisState& a = axes.at(std::size_t(axis));
    if (a.type != GoniometerStage)
        return {QStringLiteral("goniometer-only"), QStringLiteral("Only Motorized Goniometers can set zero.")};
    a.zeroPos = steps;
    // A negative limit leaves that travel unchanged.
    if (low >= 0)
        a.lowTravel = low;
    if (high >= 0)
        a.highTravel = high;
    return {};
}

Refusal FakeProject::open(const QString& path)
{
    if (!path.endsWith(QLatin1String(".arp")))
        return {QStringLiteral("project-open"), QStringLiteral("Failed to open file.")};
    opened = path;
    return {};
}

RunEnd FakeProject::run(const std::function<void()>& started)
{
    // A set check refusal ends the run before it starts: nothing is marked running and started is
    // never called.
    if (checkRefusal)
        return {checkRefusal, false, {checkRefusal.text}, {}};
    isRunning = true;
    m_stopped = false;
    QEventLoop loop;
    m_running = &loop;
    // A zero timer runs started from inside the loop, once the run is under way.
    QTimer::singleShot(0, &loop, started);
    QTimer::singleShot(runMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    m_running = nullptr;
    isRunning = false;
    isPaused = false;
    // Outcome stopped only when stop() was called; complete() and the timer both end it as not
    // stopped.
    return {{}, m_stopped, {QStringLiteral("The project is completed.")}, QStringLiteral("00:00:0.3")};
}

void FakeProject::complete()
{
    if (m_running)
        m_running->quit();
}

void FakeProject::stop()
{
    m_stopped = true;
    if (m_running)
        m_running->quit();
}

ProjectStatus FakeProject::status() const
{
    ProjectStatus s;
    s.name = opened;
    s.running = isRunning;
    s.paused = isPaused;
    s.cycle = isRunning ? 1 : 0;
    // Each read gives a new run time when statusTicks is set, so every status differs from the
    // last.
    if (statusTicks)
        s.runTime = QString::number(++m_statusReads);
    return s;
}

} // namespace orvane::remote::testing
