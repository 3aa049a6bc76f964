// Homing and the reference zero of goniometer stages.

#include "brellrun_p.h"

namespace tarnix {
namespace {
constexpr std::int32_t kZeroStepLimit = 1000000; // reference zeros stay below a million steps
} // namespace

void BrellRun::RunZero(std::int16_t Index, std::int16_t& Mode)
{
    if (!d->checkIndex(Index) || d->blnBusyStatus)
        return;
    AxisRecord& record = d->axes[std::size_t(Index)];
    try {
        if (isGoniometerWithZero(record)) {
            // The controller only homes; the component makes the second
            // movement itself, to the reference zero or back to where it was.
            if (Mode != 0 && Mode != 1)
                return;
            const std::int32_t back = Mode == 0 ? record.lngZeroPos : record.lngStep;
            d->SendHome(Index, 0);
            d->blnBusyStatus = false;
            RunStep(Index, back);
        } else {
            d->SendHome(Index, Mode);
            d->QueryPosition(Index);
            d->blnBusyStatus = false;
        }
    } catch (const std::exception&) {
        d->stopAnimation();
        d->blnBusyStatus = false;
    }
}

void BrellRun::Private::SendHome(int axis, int mode)
{
    blnBusyStatus = true;
    link.startReply(protocol::MotionReply);
    link.writeCommand(protocol::homeCommand(axis, mode));
    startAnimation(axis);
    link.WaitReply(link.timeouts().motionReply);
    stopAnimation();
    QueryZeroFlags();
}

void BrellRun::Private::QueryZeroFlags()
{
    link.Exchange(protocol::zeroFlagQueryCommand(), protocol::LineReply, link.timeouts().lineReply);
    const auto flags = protocol::zeroFlags(link.strReply());
    for (int axis = 0; axis < kAxes; ++axis)
        axes[std::size_t(axis)].blnZeroFlag = flags[std::size_t(axis)];
}

void BrellRun::SetZeroPos(std::int16_t Index, std::int32_t ZeroPos)
{
    if (!d->checkIndex(Index))
        return;
    AxisRecord& record = d->axes[std::size_t(Index)];
    if (record.intObjectType != GoniometerStage) {
        d->show(MessageId::GoniometerOnlyFunction);
        return;
    }
    // A zero that cannot be converted (no displacement per step, beyond 32
    // bits) leaves the reference zero as it was.
    if (const auto steps = referenceZeroSteps(ZeroPos, record.dblMinDisplace))
        record.lngZeroPos = *steps;
}

void BrellRun::SetZeroStep(std::int16_t Index, std::int32_t ZeroStep)
{
    if (!d->checkIndex(Index))
        return;
    AxisRecord& record = d->axes[std::size_t(Index)];
    if (record.intObjectType != GoniometerStage)
        d->show(MessageId::ZeroStepGoniometerOnly);
    else if (ZeroStep >= kZeroStepLimit)
        d->show(MessageId::ZeroStepRange);
    else
        record.lngZeroPos = ZeroStep;
}

} // namespace tarnix
