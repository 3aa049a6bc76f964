/*
 * Plans and runs a motion self test on the connected device. planSelfTest checks the host's and
 * the device's state, turns each chosen axis's distance into a whole step count within its travel,
 * and picks a direction the host allows. start() queues a speed read-back followed by a move out
 * and back for each planned axis, and claims the motion source. next() runs one queued step per
 * event-loop turn, checking the refusal and the connection again before each. Each step appends a
 * row that compares commanded with read-back values and measured time with the dry-run model.
 * end() releases the motion source and emits finished.
 */
#include "selftest.h"

#include "commissioninglog.h"
#include "commissioningtexts.h"

#include "autorunproject.h"
#include "journal/logic/positionunit.h"
#include "runcosts.h"

#include <QElapsedTimer>
#include <cmath>

namespace orvane::commissioning {
namespace {

// 1 selects English in AxisName, 0 the other language.
int languageOf(bool english) { return english ? 1 : 0; }

// The time the dry run's line model gives a move of `steps` and its read-back.
double modelSeconds(int axis, std::int32_t steps, int speedNumber)
{
    // A fresh Duration, so the seconds cover this move alone.
    dryrun::Duration duration;
    dryrun::addMoves(duration, axis, steps, speedNumber, 1);
    return duration.seconds();
}

// Three decimals: 1.23456 becomes "1.235".
QString seconds(double value) { return QString::number(value, 'f', 3); }

} // namespace

std::variant<QList<AxisPlan>, QString> planSelfTest(const autorun::MotionDevice& device,
                                                    const QList<AxisChoice>& choices, const SelfTestHost& host,
                                                    bool english)
{
    // The host's refusal comes first; an empty string means none.
    if (const QString refusal = host.refusal ? host.refusal(english) : QString(); !refusal.isEmpty())
        return refusal;
    if (!device.blnConnectStatus())
        return texts::kRefusedNotConnected.in(english);
    if (device.blnBusyStatus())
        return texts::kRefusedBusy.in(english);
    QList<AxisPlan> plans;
    for (const AxisChoice& choice : choices) {
        const auto index = std::int16_t(choice.axis);
        // An axis whose stage has no position unit is skipped, not refused.
        if (journal::unitOfStage(device.intObjectType(index)) == journal::PositionUnit::None)
            continue;
        const QString name = autorun::AxisName(choice.axis, languageOf(english));
        const double travel = device.dblTravel(index);
        // A known (positive) travel caps the distance: a choice of 50 with a travel of 30 gives
        // 30.
        const double distance = travel > 0 ? std::min(choice.distance, travel) : choice.distance;
        const double perStep = device.dblMinDisplace(index);
        // A distance of 1.0 at 0.0025 per step gives 400 steps. A step size that is zero or
        // negative, or a distance that is not finite, gives 0 and is refused below.
        const double steps = perStep > 0 && std::isfinite(distance) ? std::round(distance / perStep) : 0;
        // !(distance > 0) also catches NaN.
        if (!(choice.distance > 0) || steps < 1 || steps > std::numeric_limits<std::int32_t>::max())
            return texts::kRefusedDistance.in(english).arg(name);
        const auto whole = std::int32_t(steps);
        QString refused;
        std::int32_t first = 0;
        // Tries +whole first, then -whole. refused keeps the first reason, which is the one shown
        // if both directions are refused.
        for (const std::int32_t candidate : {whole, -whole}) {
            // Forward first unless forward leaves the travel; the second leg comes back here.
            const QString reason = host.moveRefusal ? host.moveRefusal(choice.axis, candidate) : QString();
            if (reason.isEmpty()) {
                first = candidate;
                break;
            }
            if (refused.isEmpty())
                refused = reason;
        }
        // Since whole is at least 1, first stays 0 only when both directions were refused.
        if (first == 0)
            return texts::kRefusedRange.in(english).arg(name).arg(whole).arg(refused);
        plans << AxisPlan{choice.axis, distance, first};
    }
    // Reached when there were no choices or every axis was skipped.
    if (plans.isEmpty())
        return texts::kRefusedNoAxis.in(english);
    return plans;
}

SelfTest::SelfTest(autorun::MotionDevice& device, SelfTestHost host, QObject* parent)
    : QObject(parent), m_device(device), m_host(std::move(host))
{
}

SelfTest::~SelfTest()
{
    // Destroyed mid-run: the motion source is released but no finished signal goes out.
    if (m_running)
        m_device.setMotionSource({});
}

void SelfTest::start(const QList<AxisPlan>& plans, bool english)
{
    if (m_running)
        return;
    m_english = english;
    m_rows.clear();
    m_steps.clear();
    m_stopped = false;
    m_refusal.clear();
    m_running = true;
    // The speed read-back is always the first step.
    m_steps << [this] { readSpeedBack(); };
    for (const AxisPlan& plan : plans) {
        m_steps << [this, plan] { move(plan.axis, plan.firstSteps); };
        // The second leg negates the first, so an axis whose read-backs match ends where it
        // started.
        m_steps << [this, plan] { move(plan.axis, -plan.firstSteps); };
    }
    m_device.setMotionSource(QString::fromLatin1(kSelfTestSource));
    qCDebug(lcCommissioning) << "self test of" << plans.size() << "axes";
    // Queued, so start() returns before anything moves; the rows arrive later through rowAdded.
    QMetaObject::invokeMethod(this, &SelfTest::next, Qt::QueuedConnection);
}

void SelfTest::stop()
{
    if (!m_running)
        return;
    m_stopped = true;
    // Clearing the remaining steps makes the next next() call end the run. StopRun is sent only
    // while the device is busy.
    m_steps.clear();
    if (m_device.blnBusyStatus())
        m_device.StopRun();
}

void SelfTest::next()
{
    if (!m_running)
        return;
    if (m_steps.isEmpty() || m_stopped)
        return end();
    // The window may have started something meanwhile (a script took control).
    if (const QString refusal = m_host.refusal ? m_host.refusal(m_english) : QString(); !refusal.isEmpty()) {
        m_refusal = refusal;
        return end();
    }
    if (!m_device.blnConnectStatus()) {
        m_refusal = texts::kRefusedNotConnected.in(m_english);
        return end();
    }
    // The step is taken off the list before it runs, so a step that clears the list leaves nothing
    // behind.
    const auto step = m_steps.takeFirst();
    step();
    // Each move returns to the event loop before the next one.
    QMetaObject::invokeMethod(this, &SelfTest::next, Qt::QueuedConnection);
}

void SelfTest::readSpeedBack()
{
    // The current speed number is commanded back unchanged and read again; a differing read-back
    // is SpeedWrong.
    const std::int16_t number = m_device.intSpeed();
    m_device.ChangeSpeed(number);
    SelfTestRow row;
    row.commanded = number;
    row.readBack = m_device.intSpeed();
    row.check = row.readBack == row.commanded ? SelfTestRow::Passed : SelfTestRow::SpeedWrong;
    // A stop that came in during the step overrides the result.
    if (m_stopped)
        row.check = SelfTestRow::Stopped;
    m_rows << row;
    emit rowAdded(row);
}

void SelfTest::move(int axis, std::int32_t steps)
{
    const auto index = std::int16_t(axis);
    // The read-back is the change in the step counter, not an absolute position.
    const std::int32_t before = m_device.lngStep(index);
    SelfTestRow row;
    row.kind = steps > 0 ? SelfTestRow::Forward : SelfTestRow::Back;
    row.axis = axis;
    row.commanded = steps;
    row.modelSeconds = modelSeconds(axis, steps, m_device.intSpeed());
    QElapsedTimer clock;
    clock.start();
    m_device.RunStep(index, steps);
    // Wall time around the RunStep call.
    row.measuredSeconds = double(clock.nsecsElapsed()) / 1e9;
    row.readBack = m_device.lngStep(index) - before;
    // Checks in this order: stopped, read-back, slower than the model by kSlowerThanModel, then
    // faster than it by kFasterThanModel.
    if (m_stopped)
        row.check = SelfTestRow::Stopped;
    else if (row.readBack != steps)
        row.check = SelfTestRow::ReadBackWrong;
    else if (row.measuredSeconds > kSlowerThanModel * row.modelSeconds)
        row.check = SelfTestRow::Slower;
    else if (row.measuredSeconds < kFasterThanModel * row.modelSeconds)
        row.check = SelfTestRow::Faster;
    qCDebug(lcCommissioning) << "self test move" << axis << steps << "read back" << row.readBack << "in"
                             << row.measuredSeconds << "s, model" << row.modelSeconds << "s";
    m_rows << row;
    emit rowAdded(row);
    // A read-back that differs leaves the axis somewhere unknown: nothing more moves.
    if (row.check == SelfTestRow::ReadBackWrong)
        m_steps.clear();
}

void SelfTest::end()
{
    // Cleared before the emit, so a slot receiving finished sees the test as over.
    m_running = false;
    m_steps.clear();
    m_device.setMotionSource({});
    emit finished();
}

bool SelfTest::passed() const
{
    // No rows, as when the run was refused before its first step, is no pass.
    if (m_stopped || !m_refusal.isEmpty() || m_rows.isEmpty())
        return false;
    return std::all_of(m_rows.cbegin(), m_rows.cend(), [](const SelfTestRow& r) { return r.check == SelfTestRow::Passed; });
}

QString SelfTest::checkText(SelfTestRow::Check check, bool english)
{
    switch (check) {
    case SelfTestRow::Passed:
        return texts::kPassed.in(english);
    case SelfTestRow::ReadBackWrong:
        return texts::kReadBackWrong.in(english);
    case SelfTestRow::Slower:
        return texts::kSlower.in(english);
    case SelfTestRow::Faster:
        return texts::kFaster.in(english);
    case SelfTestRow::SpeedWrong:
        return texts::kSpeedWrong.in(english);
    case SelfTestRow::Stopped:
        return texts::kStopped.in(english);
    }
    return {};
}

QStringList SelfTest::columnTitles(bool english)
{
    return {texts::kColumnAxis.in(english),     texts::kColumnMove.in(english),  texts::kColumnCommanded.in(english),
            texts::kColumnReadBack.in(english), texts::kColumnModel.in(english), texts::kColumnMeasured.in(english),
            texts::kColumnResult.in(english)};
}

QStringList SelfTest::cells(const SelfTestRow& row, bool english)
{
    // A speed row leaves the axis, model and measured cells empty.
    if (row.kind == SelfTestRow::Speed)
        return {QString(), texts::kSpeedReadBack.in(english), QString::number(row.commanded),
                QString::number(row.readBack), QString(), QString(), checkText(row.check, english)};
    return {autorun::AxisName(row.axis, languageOf(english)),
            (row.kind == SelfTestRow::Forward ? texts::kForward : texts::kBack).in(english),
            QString::number(row.commanded),
            QString::number(row.readBack),
            seconds(row.modelSeconds),
            seconds(row.measuredSeconds),
            checkText(row.check, english)};
}

QString SelfTest::resultText(bool english) const
{
    // A header line, then one line per row, with tab-separated cells and a newline after the last
    // line.
    QStringList lines{columnTitles(english).join(u'\t')};
    for (const SelfTestRow& row : m_rows)
        lines << cells(row, english).join(u'\t');
    return lines.join(u'\n') + u'\n';
}

} // namespace orvane::commissioning
