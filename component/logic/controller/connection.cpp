// Connection: open the numbered port, prove that the controller answers,
// then bring the picture of the axes up to date.

#include "logic/controller/stagecontroller.h"

#include "logic/controller/controllerlog.h"
#include "logic/controller/sequencescopes.h"
#include "numbers.h"

#include <algorithm>

namespace tarnix {

std::int32_t StageController::replyNumber() const
{
    const auto number = protocol::ReplyNumber(m_link.strReply());
    if (!number)
        throw SequenceError({OpenFailure::UnreadableAnswer, m_currentPort});
    return *number;
}

std::int16_t StageController::replyNumber16() const
{
    const auto number = asWhole16(replyNumber());
    if (!number)
        throw SequenceError({OpenFailure::UnreadableAnswer, m_currentPort});
    return *number;
}

void StageController::PortOpen(std::int16_t CurrentPort)
{
    CallScope call(*this);
    BusyScope busy(*this);
    qCDebug(lcController) << "PortOpen" << CurrentPort;
    bool answered = false; // the handshake proved a controller on this port
    try {
        if (m_link.isOpen())
            m_link.close();
        OpenFailure failure;
        if (!m_link.open(CurrentPort, &failure)) {
            // The port is closed now, so the component cannot count as connected.
            setConnected(false);
            throw SequenceError(failure);
        }
        m_connectionFailure.reset();

        m_link.Exchange(protocol::handshakeCommand(), protocol::LineReply, m_link.timeouts().connectHandshake);
        if (!protocol::isHandshakeReply(m_link.strReply())) {
            qCDebug(lcController) << "no controller answers on port" << CurrentPort;
            setConnected(false);
            m_link.close();
            m_connectionFailure = OpenFailure{OpenFailure::NoController, CurrentPort};
            show(MessageId::ConnectionFailed, QString::number(CurrentPort));
            return;
        }
        answered = true;
        m_currentPort = CurrentPort;
        setConnected(true);

        LoadAxisParameters();

        m_link.Exchange(protocol::speedQueryCommand(), protocol::LineReply, m_link.timeouts().lineReply);
        m_speed = replyNumber16();
        readConnectedAxes();
        QueryZeroFlags();
        emit axesRead();

        const bool anyConfigured = std::any_of(m_axes.begin(), m_axes.end(),
                                               [](const AxisRecord& r) { return hasStage(r.intObjectType); });
        m_parameterFlag = anyConfigured;
        qCDebug(lcController) << "connected to port" << CurrentPort << "at speed" << m_speed
                              << (anyConfigured ? "with configured axes" : "without a configured axis");
        if (!anyConfigured)
            PromptAxisSettings();
    } catch (const SequenceError& error) {
        qCDebug(lcController) << "connection to port" << CurrentPort
                              << "failed:" << describeOpenFailure(error.failure(), true);
        settleFailedConnection(answered);
        m_connectionFailure = error.failure();
        show(MessageId::ConnectionFailed, QString::number(CurrentPort));
    } catch (const LinkError& error) {
        // The device went away (the loss has said why) or a write failed.
        qCDebug(lcController) << "connection to port" << CurrentPort << "failed:" << error.what();
        settleFailedConnection(answered);
        if (!m_connectionFailure)
            m_connectionFailure = OpenFailure{OpenFailure::OtherOpenError, CurrentPort, {}, QString::fromLatin1(error.what())};
        show(MessageId::ConnectionFailed, QString::number(CurrentPort));
    }
}

void StageController::settleFailedConnection(bool handshakeAnswered)
{
    // A handshake that ended without its answer fails like a wrong answer:
    // disconnected, port closed (whatever a host did inside its wait). Later,
    // the component counts as connected exactly while its port is open; the
    // message that follows may run a host's calls, which must find both agree.
    if (!handshakeAnswered || !m_link.isOpen())
        setConnected(false);
    if (!m_connected)
        m_link.close();
}

// Positions and speeds of the configured axes, as the connection reads them.
void StageController::readConnectedAxes()
{
    for (int axis = 0; axis < kAxisCount; ++axis) {
        AxisRecord& record = m_axes[std::size_t(axis)];
        if (!hasStage(record.intObjectType))
            continue;
        m_link.Exchange(protocol::positionQueryCommand(axis), protocol::LineReply, m_link.timeouts().lineReply);
        // Only an explicit sign is trusted here; anything else keeps the step count.
        const QChar sign = protocol::positionSign(m_link.strReply());
        if (sign == u'-')
            record.lngStep = -replyNumber();
        else if (sign == u'+')
            record.lngStep = replyNumber();
        record.dblPos = positionFromSteps(record, record.lngStep, PositionForm::AtConnection);
        record.dblSpeed = speedInAxisUnit(m_speed, record.intRunUnit, record.dblMinDisplace);
        qCDebug(lcController) << "axis" << axis << "at step" << record.lngStep << "position" << record.dblPos;
    }
}

void StageController::PortClose()
{
    CallScope call(*this);
    BusyScope busy(*this);
    if (m_connected) {
        qCDebug(lcController) << "PortClose";
        m_link.close();
        setConnected(false);
    }
}

bool StageController::HandShake()
{
    CallScope call(*this);
    try {
        m_link.Exchange(protocol::handshakeCommand(), protocol::LineReply, m_link.timeouts().handshake);
    } catch (const LinkError&) {
        return false;
    }
    return protocol::isHandshakeReply(m_link.strReply());
}

} // namespace tarnix
