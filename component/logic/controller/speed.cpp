// Speed: one speed number 0 to 255 for all axes. After every change the
// number is read back from the controller rather than trusted.

#include "logic/controller/stagecontroller.h"

#include "logic/controller/controllerlog.h"
#include "logic/controller/sequencescopes.h"

namespace tarnix {

void StageController::ChangeSpeed(std::int16_t intNumber)
{
    CallScope call(*this);
    if (intNumber < 0 || intNumber > kHighestSpeedNumber) {
        show(MessageId::SpeedNumberRange);
        return;
    }
    if (m_busy)
        return;
    BusyScope busy(*this);
    qCDebug(lcController) << "ChangeSpeed" << intNumber;
    try {
        m_link.Exchange(protocol::setSpeedCommand(intNumber), protocol::LineReply, m_link.timeouts().lineReply);
        QuerySpeed();
    } catch (const ControllerError& error) {
        // A closed port or an unreadable answer ends the change unreported.
        qCDebug(lcController) << "ChangeSpeed ended:" << error.what();
    }
}

void StageController::QuerySpeed()
{
    m_link.Exchange(protocol::speedQueryCommand(), protocol::LineReply, m_link.timeouts().lineReply);
    m_speed = replyNumber16();
    qCDebug(lcController) << "speed" << m_speed;
    for (AxisRecord& record : m_axes) {
        if (!hasStage(record.intObjectType))
            record.dblSpeed = -1;
        else if (record.intRunUnit >= MillimetreUnit && record.intRunUnit <= StepUnit)
            record.dblSpeed = speedInAxisUnit(m_speed, record.intRunUnit, record.dblMinDisplace);
    }
    emit speedChanged();
}

bool StageController::speedPicked(int entry)
{
    CallScope call(*this);
    // Selections the component makes itself happen while it is busy.
    if (!m_connected || m_busy)
        return false;
    if (!m_parameterFlag) {
        PromptAxisSettings();
        return false;
    }
    if (entry < 0 || entry > kHighestSpeedNumber) {
        show(MessageId::SpeedFromList);
        return true;
    }
    // List position and speed number coincide.
    ChangeSpeed(std::int16_t(entry));
    return false;
}

} // namespace tarnix
