// The manual pages' sequences: jogs, increment and target moves with their
// histories, return to zero, and the reference zero buttons. The pages call
// them on user actions and only show what they announce.

#include "logic/controller/stagecontroller.h"

#include "logic/controller/controllerlog.h"
#include "logic/controller/sequencescopes.h"
#include "logic/controller/softlimits.h"
#include "numbers.h"

#include <QScopeGuard>

#include <cmath>

namespace tarnix {

bool StageController::readyForManualAction(bool configured)
{
    if (!m_connected) {
        show(MessageId::NotConnected);
        return false;
    }
    if (m_busy) {
        show(MessageId::DeviceBusy);
        return false;
    }
    if (configured && !m_parameterFlag) {
        PromptAxisSettings();
        return false;
    }
    return true;
}

void StageController::jogPressed(std::int16_t Index, JogDirection direction, bool leftButton)
{
    CallScope call(*this);
    const auto motion = motionRequest(Index, MotionKind::Move, true);
    if (!checkIndex(Index) || !readyForManualAction(false) || !leftButton)
        return;
    m_jogHeld = true;
    qCDebug(lcController) << "jog" << Index << (direction == JogDirection::Up ? "up" : "down");
    // A jog stops where its button is released, without compensation.
    m_moveStyle = MoveStyle::Jog;
    const auto letGo = qScopeGuard([this] {
        m_jogHeld = false;
        m_moveStyle = MoveStyle::Compensated;
    });
    if (!HandShake() || m_released)
        return;
    if (!m_parameterFlag) {
        PromptAxisSettings();
        return;
    }
    // The button was let go while the controller was being asked whether it
    // answers: the jog is over before it began.
    if (!m_jogHeld)
        return;
    const AxisRecord& record = m_axes[std::size_t(Index)];
    const JogMove move
        = jogWithinSoftLimits(record, m_motionSettings[std::size_t(Index)], direction, jogMove(record, direction));
    if (move.kind == JogMove::Steps)
        RunStep(Index, move.steps);
    else if (move.kind == JogMove::Displacement)
        RunPos(Index, move.displacement);
}

void StageController::jogReleased()
{
    CallScope call(*this);
    m_jogHeld = false;
    if (!m_busy || m_released)
        return;
    qCDebug(lcController) << "jog released";
    // The move's wait ends with the controller's answer to the stop.
    try {
        m_link.writeCommand(protocol::stopCommand());
    } catch (const LinkError&) {
        return;
    }
    ++m_stops;
    m_motions.stopRequested();
    m_link.Pause(m_link.timeouts().stopPause);
}

std::optional<StageController::BoxFocus> StageController::boxActionStops(std::int16_t Index, const QString& text,
                                                                        MessageId notNumber, MessageId notWhole)
{
    if (!checkIndex(Index) || !readyForManualAction(true))
        return BoxFocus::Keep;
    if (!isNumber(text)) {
        show(notNumber);
        return BoxFocus::ToBox;
    }
    // A step count is whole: "1.5" is refused, and so is "15e-1", which
    // the move would round to another count.
    const double value = leadingValue(text);
    const bool fraction = std::isfinite(value) && value != std::trunc(value);
    if (m_axes[std::size_t(Index)].intRunUnit == StepUnit && (text.contains(u'.') || fraction)) {
        show(notWhole);
        return BoxFocus::ToBox;
    }
    if (!HandShake() || m_released)
        return BoxFocus::Keep;
    return std::nullopt;
}

StageController::BoxFocus StageController::moveByIncrement(std::int16_t Index, JogDirection direction,
                                                           const QString& text)
{
    CallScope call(*this);
    const auto motion = motionRequest(Index, MotionKind::Move, true);
    const bool down = direction == JogDirection::Down;
    if (const auto stop = boxActionStops(Index, text, MessageId::IncrementNotNumber,
                                         down ? MessageId::IncrementNotWholeDown : MessageId::IncrementNotWholeUp))
        return *stop;
    const AxisRecord& record = m_axes[std::size_t(Index)];
    const double value = leadingValue(text);
    if (const auto refusal = incrementRefusal(record, direction, value)) {
        show(*refusal);
        return BoxFocus::Keep;
    }
    if (refusedBySoftLimit(Index, record, boxPosition(record) + (down ? -value : value)))
        return BoxFocus::Keep;
    moveAndRecord(Index, record.intRunUnit == StepUnit, down ? -value : value, kRelativeHistory, text);
    return BoxFocus::Keep;
}

StageController::BoxFocus StageController::moveToTarget(std::int16_t Index, const QString& text)
{
    CallScope call(*this);
    const auto motion = motionRequest(Index, MotionKind::Move, true);
    if (const auto stop = boxActionStops(Index, text, MessageId::TargetNotNumber, MessageId::TargetNotWhole))
        return *stop;
    const AxisRecord& record = m_axes[std::size_t(Index)];
    const double target = leadingValue(text);
    if (target < 0 && !acceptsNegativeTarget(record)) {
        show(MessageId::TargetNegative);
        return BoxFocus::ToBox;
    }
    if (const auto refusal = targetRefusal(record, target)) {
        show(*refusal);
        return BoxFocus::Keep;
    }
    if (refusedBySoftLimit(Index, record, target))
        return BoxFocus::Keep;
    if (record.intRunUnit != StepUnit) {
        moveAndRecord(Index, false, target - record.dblPos, kAbsoluteHistory, text);
    } else if (const auto targetStep = asWhole32(target)) {
        // Two 32-bit counts: their difference is exact in a double.
        moveAndRecord(Index, true, double(*targetStep) - double(record.lngStep), kAbsoluteHistory, text);
    }
    return BoxFocus::Keep;
}

void StageController::moveAndRecord(std::int16_t Index, bool inSteps, double amount, QStringView listName,
                                    const QString& text)
{
    if (inSteps) {
        // A count beyond 32 bits cannot be sent: nothing moves, nothing is recorded.
        const auto steps = asWhole32(amount);
        if (!steps)
            return;
        RunStep(Index, *steps);
    } else {
        RunPos(Index, amount);
    }
    // A move that could not run (busy, port closed) is recorded all the same;
    // a component that went away during the move records nothing.
    if (!m_released)
        RecordHistoryValue(Index, listName, text);
}

bool StageController::incrementTextRefused(const QString& text)
{
    CallScope call(*this);
    // Increments carry no sign: the button chooses the direction.
    if (!text.startsWith(u'-'))
        return false;
    show(MessageId::IncrementSigned);
    return true;
}

bool StageController::targetTextRefused(std::int16_t Index, const QString& text)
{
    CallScope call(*this);
    if (!checkIndex(Index) || !text.startsWith(u'-') || m_axes[std::size_t(Index)].intObjectType == GoniometerStage)
        return false;
    show(MessageId::TargetSigned);
    return true;
}

void StageController::RecordHistoryValue(std::int16_t Index, QStringView listName, const QString& value)
{
    CallScope call(*this);
    if (!checkIndex(Index) || !isHistoryList(listName))
        return;
    auto& lists = listName == kAbsoluteHistory ? m_absoluteHistory : m_relativeHistory;
    HistoryEntries& entries = lists[std::size_t(Index)];
    const HistoryChange change = recordInHistory(entries, value);
    entries = change.entries;
    emit historyRecorded(Index, listName.toString());
    if (const FileWrite written = writeHistoryChange(listName, Index, change.shifted, value, parameterFileForWrite());
        !written) {
        qCWarning(lcController) << "history of axis" << Index << "not written to" << parameterFile() << ":"
                                << written.failure;
        show(MessageId::ParametersNotSaved);
    }
}

void StageController::returnToZero(std::int16_t Index, int shownStageType)
{
    CallScope call(*this);
    const auto motion = motionRequest(Index, MotionKind::Homing, true);
    if (!checkIndex(Index) || !readyForManualAction(true))
        return;
    // From here on the motion areas are usable again however this ends.
    const auto enableAgain = qScopeGuard([this] { emit motionAreasEnabled(true); });
    if (!HandShake() || m_released)
        return;
    if (shownStageType == RotaryStage && show(MessageId::RotaryHasZeroQuestion) != MessageAnswer::Yes) {
        show(MessageId::RotaryWithoutZero);
        return;
    }
    const MessageAnswer answer = show(MessageId::ReturnAfterHomingQuestion);
    if (m_released)
        return;
    emit motionAreasEnabled(false);
    // Yes: back to where the axis was; No: stay at zero; Cancel: nothing.
    std::int16_t mode = answer == MessageAnswer::Yes ? 1 : 0;
    if (answer == MessageAnswer::Yes || answer == MessageAnswer::No)
        RunZero(Index, mode);
}

bool StageController::referenceZeroButtonAllowed(std::int16_t Index)
{
    if (!checkIndex(Index) || !readyForManualAction(true))
        return false;
    if (m_axes[std::size_t(Index)].intObjectType != GoniometerStage) {
        show(MessageId::GoniometerOnlyButton);
        return false;
    }
    return true;
}

void StageController::storeReferenceZero(std::int16_t Index, std::int32_t zeroSteps)
{
    // The position in degrees is not recomputed: positions read from now on
    // count from the new reference zero.
    m_axes[std::size_t(Index)].lngZeroPos = zeroSteps;
    qCDebug(lcController) << "reference zero of axis" << Index << "now" << zeroSteps;
    if (const FileWrite written = writeReferenceZero(zeroSteps, Index, parameterFileForWrite()); !written) {
        qCWarning(lcController) << "reference zero of axis" << Index << "not written to" << parameterFile() << ":"
                                << written.failure;
        show(MessageId::ParametersNotSaved);
    }
}

void StageController::setZeroHere(std::int16_t Index)
{
    CallScope call(*this);
    if (!referenceZeroButtonAllowed(Index) || show(MessageId::SetZeroQuestion) != MessageAnswer::Yes || m_released)
        return;
    // The position last read back; the controller is not asked.
    storeReferenceZero(Index, m_axes[std::size_t(Index)].lngStep);
    emit travelRowsRequested(Index, true);
    show(MessageId::SetLowHighTravel);
}

void StageController::cancelZero(std::int16_t Index)
{
    CallScope call(*this);
    if (!referenceZeroButtonAllowed(Index) || m_axes[std::size_t(Index)].lngZeroPos == 0)
        return;
    if (show(MessageId::CancelZeroQuestion) != MessageAnswer::Yes || m_released)
        return;
    storeReferenceZero(Index, 0);
    emit travelRowsRequested(Index, false);
    show(MessageId::SetTotalTravel);
}

} // namespace tarnix
