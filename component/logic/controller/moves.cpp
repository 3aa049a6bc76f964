// Moves: every motion of an axis is a relative move by a number of steps,
// during which the position display is animated, after which the position
// is read back.

#include "logic/controller/stagecontroller.h"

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
    if (refusedBySoftLimit(Index, boxPositionAfter(m_axes[std::size_t(Index)], lngDisplace)))
        return;
    qCDebug(lcController) << "RunStep" << Index << lngDisplace;
    const QString command = protocol::moveCommand(Index, lngDisplace);
    BusyScope busy(*this);
    try {
        m_link.startReply(protocol::MotionReply);
        // The command goes first: the display's dots start while it crosses
        // the line, not before it leaves.
        m_link.writeCommand(command);
        m_motions.sent(lngDisplace, m_speed);
        startAnimation(Index);
        m_link.WaitReply(m_link.timeouts().motionReply);
        stopAnimation();
        m_motions.motionAnswered(m_link.blnReplyDone(), m_link.strReply());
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
