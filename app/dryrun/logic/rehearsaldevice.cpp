/*
 * Plays the engine's motion device over the rehearsal's controller and channel. Reads come from
 * the snapshot until an axis has moved or the speed has been changed, and from the controller
 * after that. Each move or speed change first empties the channel's record, then makes the
 * controller call. It then inspects what arrived and what reads back, and reports any mismatch
 * through the report callback.
 */
#include "rehearsaldevice.h"

#include "logic/axes/axisrecord.h"
#include "logic/controller/stagecontroller.h"

#include <QRegularExpression>
#include <chrono>

namespace orvane::dryrun {

RehearsalDevice::RehearsalDevice(tarnix::StageController& controller, RecordingChannel& channel,
                                 DeviceSnapshot snapshot, double motionWait, Report report)
    : m_controller(controller), m_channel(channel), m_snapshot(std::move(snapshot)), m_motionWait(motionWait),
      m_report(std::move(report))
{
}

bool RehearsalDevice::blnBusyStatus() const { return m_controller.blnBusyStatus(); }

std::int32_t RehearsalDevice::lngStep(std::int16_t i) const
{
    // The moved flag picks the source for each axis: the snapshot's steps before the first RunStep
    // on that axis, the controller's afterwards.
    return m_moved[std::size_t(i)] ? m_controller.axis(i).lngStep : m_snapshot.steps[std::size_t(i)];
}

double RehearsalDevice::dblPos(std::int16_t i) const
{
    if (!m_moved[std::size_t(i)])
        return m_snapshot.positions[std::size_t(i)];
    // As the component converts the position it reads back after a move.
    tarnix::AxisRecord record;
    record.intObjectType = std::int16_t(axis(i).type);
    record.dblMinDisplace = axis(i).minDisplace;
    record.lngZeroPos = axis(i).zeroPos;
    return tarnix::positionFromSteps(record, lngStep(i), tarnix::PositionForm::AfterMove);
}

std::int16_t RehearsalDevice::intSpeed() const
{
    return m_speedChanged ? m_controller.intSpeed() : std::int16_t(m_snapshot.speed);
}

std::optional<int> RehearsalDevice::errorAnswer()
{
    // Only the first ERR code in the text is taken. The text is everything received since the last
    // takeReceived, so the code belongs to the call just made.
    static const QRegularExpression error(QStringLiteral("ERR(\\d+)\n"));
    const QRegularExpressionMatch match = error.match(QString::fromLatin1(m_channel.takeReceived()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

void RehearsalDevice::ChangeSpeed(std::int16_t number)
{
    // Emptying first drops bytes left from earlier calls, so an error found below belongs to this
    // change.
    m_channel.takeReceived();
    m_controller.ChangeSpeed(number);
    m_speedChanged = true;
    Finding finding;
    if (const auto code = errorAnswer()) {
        finding.kind = Finding::ErrorAnswer;
        finding.errorCode = *code;
    } else if (m_controller.intSpeed() != number) {
        finding.kind = Finding::SpeedNotTaken;
    } else {
        return;
    }
    finding.expected = number;
    finding.reached = m_controller.intSpeed();
    m_report(finding);
}

void RehearsalDevice::RunStep(std::int16_t index, std::int32_t steps)
{
    // Taken in 64 bits from the position known before the move. For example, from 2147483000 with
    // 1000 steps it is 2147484000, which the int32 read-back can never equal, so that move is
    // always reported.
    const std::int64_t expected = std::int64_t(lngStep(index)) + steps;
    m_channel.takeReceived();
    const auto started = std::chrono::steady_clock::now();
    m_controller.RunStep(index, steps);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Set before reading back, so lngStep below takes the controller's position instead of the
    // snapshot's.
    m_moved[std::size_t(index)] = true;
    Finding finding;
    finding.where.axis = index;
    finding.expected = expected;
    finding.reached = lngStep(index);
    if (const auto code = errorAnswer()) {
        finding.kind = Finding::ErrorAnswer;
        finding.errorCode = *code;
    } else if (finding.reached != expected) {
        // A mismatch whose call took at least the motion wait counts as an unanswered move; a
        // quicker one counts as a move that stopped short.
        finding.kind = took >= m_motionWait ? Finding::NoAnswer : Finding::MoveShort;
    } else {
        return;
    }
    m_report(finding);
}

void RehearsalDevice::RunPos(std::int16_t index, double displacement)
{
    // The component converts the displacement so, and sends nothing when it cannot.
    if (const auto steps = tarnix::stepsForDisplacement(displacement, axis(index).minDisplace))
        RunStep(index, *steps);
}

void RehearsalDevice::StopRun() { m_controller.StopRun(); }

} // namespace orvane::dryrun
