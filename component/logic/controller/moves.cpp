// Moves: every motion of an axis is a relative move by a number of steps,
// during which the position display is animated, after which the position
// is read back.

#include "logic/controller/stagecontroller.h"

#include "logic/controller/backlash.h"
#include "logic/controller/controllerlog.h"
#include "logic/controller/sequencescopes.h"
#include "logic/controller/softlimits.h"

#include <algorithm>

namespace tarnix {
namespace {
constexpr int kAnimationBaseMs = 310; // interval 310 - speed number: 310 ms at 0, 55 ms at 255
} // namespace

void StageController::RunStep(std::int16_t Index, std::int32_t lngDisplace)
{
    CallScope call(*this);
    const auto motion = motionRequest(Index, MotionKind::Move);
    if (!checkIndex(Index))
        return;
    if (m_busy) {
        qCDebug(lcController) << "RunStep" << Index << lngDisplace << "ignored: a sequence runs";
        return m_motions.refusedBusy();
    }
    const AxisRecord from = moveStart(Index);
    if (refusedBySoftLimit(Index, from, boxPositionAfter(from, lngDisplace)))
        return;
    const MoveLegs legs = m_moveStyle != MoveStyle::Compensated
        ? MoveLegs{lngDisplace, 0}
        : backlashLegs(from, m_motionSettings[std::size_t(Index)], lngDisplace);
    if (legs.back != 0 && overshootRefused(Index, from, legs.first))
        return;
    qCDebug(lcController) << "RunStep" << Index << lngDisplace << "in legs" << legs.first << legs.back;
    BusyScope busy(*this);
    try {
        const int stopsBefore = m_stops;
        if (legs.back != 0)
            m_motions.compensating(lngDisplace, legs.first - lngDisplace);
        runLeg(Index, legs.first);
        // A stop, an error or no answer in the first leg ends the move there:
        // the position read back is the truth, and the next move starts from it.
        const bool firstLegDone = m_link.blnReplyDone() && protocol::motionErrorOf(m_link.strReply()).isEmpty();
        if (legs.back != 0 && firstLegDone && m_stops == stopsBefore && !m_released)
            runLeg(Index, legs.back);
        QueryPosition(Index);
    } catch (const ControllerError& error) {
        // A failed write, a lost device or an unreadable answer ends the
        // move unreported; the display shows the last known position again.
        qCDebug(lcController) << "RunStep" << Index << "ended:" << error.what();
        stopAnimation();
        m_motions.failed(error);
        emit positionChanged(Index);
    }
}

void StageController::runLeg(int axis, std::int32_t steps)
{
    m_link.startReply(protocol::MotionReply);
    // The command goes first: the display's dots start while it crosses
    // the line, not before it leaves.
    m_link.writeCommand(protocol::moveCommand(axis, steps));
    m_motions.sent(steps, m_speed);
    startAnimation(axis);
    m_link.WaitReply(m_link.timeouts().motionReply);
    stopAnimation();
    m_motions.motionAnswered(m_link.blnReplyDone(), m_link.strReply());
}

bool StageController::overshootRefused(int axis, const AxisRecord& from, std::int32_t firstLeg)
{
    const double overshootEnd = boxPositionAfter(from, firstLeg);
    if (refusedBySoftLimit(axis, from, overshootEnd))
        return true;
    if (const auto refusal = targetRefusal(from, overshootEnd)) {
        qCDebug(lcController) << "axis" << axis << "backlash overshoot to" << overshootEnd << "leaves the travel";
        show(*refusal);
        return true;
    }
    return false;
}

void StageController::RunPos(std::int16_t Index, double dblDisplace)
{
    CallScope call(*this);
    const auto motion = motionRequest(Index, MotionKind::Move);
    if (!checkIndex(Index))
        return;
    qCDebug(lcController) << "RunPos" << Index << dblDisplace;
    if (m_busy)
        return m_motions.refusedBusy();
    if (const auto steps = stepsForDisplacement(dblDisplace, m_axes[std::size_t(Index)].dblMinDisplace))
        RunStep(Index, *steps);
}

void StageController::StopRun()
{
    CallScope call(*this);
    if (!m_busy)
        return;
    qCDebug(lcController) << "StopRun";
    ++m_stops;
    m_motions.stopRequested();
    // A motion must always be stoppable, configured or not.
    try {
        m_link.writeCommand(protocol::stopCommand());
    } catch (const LinkError&) {
        // The wait still ends below; the move's own read-back reports nothing either.
    }
    m_link.requestStopWait();
    stopAnimation();
    m_link.Pause(m_link.timeouts().stopPause);
    setBusy(false);
    if (!m_parameterFlag)
        PromptAxisSettings();
}

void StageController::StopDelay()
{
    qCDebug(lcController) << "StopDelay";
    ++m_stops;
    m_motions.stopRequested();
    m_link.requestStopWait();
    stopAnimation();
}

void StageController::QueryPosition(int axis)
{
    m_link.Exchange(protocol::positionQueryCommand(axis), protocol::LineReply, m_link.timeouts().lineReply);
    AxisRecord& record = m_axes[std::size_t(axis)];
    // Any character other than "-" at the sign's place counts as positive.
    const std::int32_t magnitude = replyNumber();
    record.lngStep = protocol::positionSign(m_link.strReply()) == u'-' ? -magnitude : magnitude;
    record.dblPos = positionFromSteps(record, record.lngStep, PositionForm::AfterMove);
    qCDebug(lcController) << "axis" << axis << "at step" << record.lngStep << "position" << record.dblPos;
    m_motions.positionRead(axis);
    emit positionChanged(axis);
}

void StageController::startAnimation(int axis)
{
    m_animatedAxis = axis;
    emit animationStarted(axis);
    m_animation.setInterval(std::max(1, kAnimationBaseMs - m_speed));
    m_animation.start();
}

void StageController::stopAnimation() { m_animation.stop(); }

void StageController::animationTick()
{
    if (m_link.blnReplyDone()) {
        m_animation.stop();
        return;
    }
    emit animationTicked(m_animatedAxis);
}

} // namespace tarnix
