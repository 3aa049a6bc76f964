// Moves: every motion of an axis is a relative move by a number of steps,
// during which the position display is animated, after which the position
// is read back and shown.

#include "brellrun_p.h"

#include "common/displayformats.h"
#include "motion/manualpage.h"

#include <QLineEdit>
#include <algorithm>

namespace tarnix {
namespace {
constexpr int kAnimationBaseMs = 310; // interval 310 - speed number: 310 ms at 0, 55 ms at 255
const QString kAnimationText = QStringLiteral("......   ");
} // namespace

void BrellRun::RunStep(std::int16_t Index, std::int32_t lngDisplace)
{
    if (!d->checkIndex(Index) || d->blnBusyStatus)
        return;
    const QString command = protocol::moveCommand(Index, lngDisplace);
    BusyScope busy(d->blnBusyStatus);
    try {
        d->link.startReply(protocol::MotionReply);
        d->startAnimation(Index);
        d->link.writeCommand(command);
        d->link.WaitReply(d->link.timeouts().motionReply);
        d->stopAnimation();
        d->QueryPosition(Index);
    } catch (const std::exception&) {
        // A failed write or an unreadable answer ends the move unreported.
        d->stopAnimation();
    }
}

void BrellRun::RunPos(std::int16_t Index, double dblDisplace)
{
    if (!d->checkIndex(Index) || d->blnBusyStatus)
        return;
    const auto steps = stepsForDisplacement(dblDisplace, d->axes[std::size_t(Index)].dblMinDisplace);
    if (steps)
        RunStep(Index, *steps);
}

void BrellRun::StopRun()
{
    if (!d->blnBusyStatus)
        return;
    if (!d->blnParameterFlag) {
        d->PromptAxisSettings();
        return;
    }
    try {
        d->link.writeCommand(protocol::stopCommand());
    } catch (const LinkError&) {
        // The wait still ends below; the move's own read-back reports nothing either.
    }
    requestStopWait();
    d->stopAnimation();
    d->link.Pause(d->link.timeouts().stopPause);
    d->blnBusyStatus = false;
}

void BrellRun::StopDelay()
{
    requestStopWait();
    d->stopAnimation();
}

void BrellRun::Private::QueryPosition(int axis)
{
    link.Exchange(protocol::positionQueryCommand(axis), protocol::LineReply, link.timeouts().lineReply);
    AxisRecord& record = axes[std::size_t(axis)];
    // Any character other than "-" at the sign's place counts as positive.
    const std::int32_t magnitude = replyNumber();
    record.lngStep = protocol::positionSign(link.strReply()) == u'-' ? -magnitude : magnitude;
    record.dblPos = positionFromSteps(record, record.lngStep, PositionForm::AfterMove);
    showPosition(axis);
}

void BrellRun::Private::showPosition(int axis)
{
    const AxisRecord& record = axes[std::size_t(axis)];
    QString text;
    switch (record.intRunUnit) {
    case StepUnit:
        text = zeroPadded(record.lngStep);
        break;
    case DegreeUnit:
        text = withDecimals(record.dblPos, 5);
        break;
    default:
        text = withDecimals(record.dblPos, 3);
        break;
    }
    manualPages[std::size_t(axis)]->TxtPosDisplay->setText(text);
}

void BrellRun::Private::startAnimation(int axis)
{
    intAnimatedAxis = std::int16_t(axis);
    manualPages[std::size_t(axis)]->TxtPosDisplay->setText(kAnimationText);
    Timer1.setInterval(std::max(1, kAnimationBaseMs - intSpeed));
    Timer1.start();
}

void BrellRun::Private::stopAnimation() { Timer1.stop(); }

void BrellRun::Private::animationTick()
{
    if (link.blnReplyDone()) {
        Timer1.stop();
        return;
    }
    // The last character moves to the front: the full stops run across.
    QLineEdit* display = manualPages[std::size_t(intAnimatedAxis)]->TxtPosDisplay;
    const QString text = display->text();
    if (!text.isEmpty())
        display->setText(text.right(1) + text.chopped(1));
}

} // namespace tarnix
