// Homing and the reference zero of goniometer stages.

#include "logic/controller/stagecontroller.h"

#include "logic/controller/controllerlog.h"
#include "logic/controller/sequencescopes.h"

#include <QScopeGuard>

namespace tarnix {
namespace {
constexpr std::int32_t kZeroStepLimit = 1000000; // reference zeros stay below a million steps
} // namespace

void StageController::RunZero(std::int16_t Index, std::int16_t& Mode)
{
    CallScope call(*this);
    const auto motion = motionRequest(Index, MotionKind::Homing);
    if (!checkIndex(Index))
        return;
    if (m_busy)
        return m_motions.refusedBusy();
    const AxisRecord& record = m_axes[std::size_t(Index)];
    qCDebug(lcController) << "RunZero" << Index << "mode" << Mode;
    try {
        if (isGoniometerWithZero(record)) {
            // The controller only homes; the component makes the second
            // movement itself, to the reference zero or back to where it was.
            if (Mode != 0 && Mode != 1)
                return;
            const std::int32_t back = Mode == 0 ? record.lngZeroPos : record.lngStep;
            SendHome(Index, 0);
            setBusy(false);
            // Homing knows no backlash: its move back is no compensated move.
            m_moveStyle = MoveStyle::HomingBack;
            const auto compensateAgain = qScopeGuard([this] { m_moveStyle = MoveStyle::Compensated; });
            RunStep(Index, back);
        } else {
            SendHome(Index, Mode);
            QueryPosition(Index);
            setBusy(false);
        }
    } catch (const ControllerError& error) {
        qCDebug(lcController) << "RunZero" << Index << "ended:" << error.what();
        stopAnimation();
        m_motions.failed(error);
        setBusy(false);
        emit positionChanged(Index);
    }
}

void StageController::SendHome(int axis, int mode)
{
    setBusy(true);
    m_link.startReply(protocol::MotionReply);
    m_link.writeCommand(protocol::homeCommand(axis, mode));
    m_motions.sent(mode, m_speed);
    startAnimation(axis);
    m_link.WaitReply(m_link.timeouts().motionReply);
    stopAnimation();
    m_motions.motionAnswered(m_link.blnReplyDone(), m_link.strReply());
    QueryZeroFlags();
}

void StageController::QueryZeroFlags()
{
    m_link.Exchange(protocol::zeroFlagQueryCommand(), protocol::LineReply, m_link.timeouts().lineReply);
    const auto flags = protocol::zeroFlags(m_link.strReply());
    for (int axis = 0; axis < kAxisCount; ++axis)
        m_axes[std::size_t(axis)].blnZeroFlag = flags[std::size_t(axis)];
    qCDebug(lcController) << "zero flags" << m_link.strReply();
    emit zeroFlagsChanged();
}

void StageController::SetZeroPos(std::int16_t Index, std::int32_t ZeroPos)
{
    if (!checkIndex(Index))
        return;
    AxisRecord& record = m_axes[std::size_t(Index)];
    if (record.intObjectType != GoniometerStage) {
        show(MessageId::GoniometerOnlyFunction);
        return;
    }
    // A zero that cannot be converted (no displacement per step, beyond 32
    // bits) leaves the reference zero as it was.
    if (const auto steps = referenceZeroSteps(ZeroPos, record.dblMinDisplace))
        record.lngZeroPos = *steps;
}

void StageController::SetZeroStep(std::int16_t Index, std::int32_t ZeroStep)
{
    if (!checkIndex(Index))
        return;
    AxisRecord& record = m_axes[std::size_t(Index)];
    if (record.intObjectType != GoniometerStage)
        show(MessageId::ZeroStepGoniometerOnly);
    else if (ZeroStep >= kZeroStepLimit)
        show(MessageId::ZeroStepRange);
    else
        record.lngZeroPos = ZeroStep;
}

} // namespace tarnix
