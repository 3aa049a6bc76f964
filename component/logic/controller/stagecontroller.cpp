// The controller's life, its flags, its messages and the record setters.
// The command sequences live beside it, one file each: connection.cpp,
// axisloading.cpp, axisapplying.cpp, moves.cpp, speed.cpp, homing.cpp,
// manualoperation.cpp.

#include "logic/controller/stagecontroller.h"

#include "logic/controller/controllerlog.h"
#include "logic/controller/sequencescopes.h"
#include "logic/link/serialportmap.h"

namespace tarnix {

StageController::StageController(std::unique_ptr<SerialChannel> channel)
    : m_places(defaultComponentPlaces()), m_link(std::move(channel))
{
    m_animation.setTimerType(Qt::PreciseTimer);
    connect(&m_animation, &QTimer::timeout, this, &StageController::animationTick);
    // A vanished device (unplugged adapter) leaves the port closed: the
    // component no longer counts as connected, and the wait in progress has
    // ended already.
    connect(&m_link, &ControllerLink::portLost, this, [this](const QString& reason) {
        const bool wasConnected = m_connected;
        m_motions.deviceLost(reason);
        setConnected(false);
        m_connectionFailure = OpenFailure{OpenFailure::DeviceLost, m_currentPort, {}, reason};
        if (wasConnected)
            emit deviceLost(reason);
    });
    m_motions.setAnnouncers([this](const MotionReport& report) { emit motionStarted(report); },
                            [this](const MotionReport& report) { emit motionEnded(report); });
}

StageController::~StageController() = default;

void StageController::release(StageController* controller)
{
    if (!controller)
        return;
    // The owner hears nothing more; messages have no window to go to.
    controller->disconnect();
    controller->m_sink = {};
    if (controller->m_activeCalls == 0) {
        controller->PortClose();
        delete controller;
        return;
    }
    // A sequence still waits further down the stack: its wait ends at once,
    // its next write fails on the closed port, and the last sequence to
    // return deletes the controller.
    controller->m_released = true;
    controller->stopAnimation();
    controller->m_link.abandon();
    controller->m_connected = false;
}

void StageController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

void StageController::setConnected(bool connected)
{
    if (m_connected == connected)
        return;
    m_connected = connected;
    emit connectionChanged(connected);
}

MessageAnswer StageController::show(MessageId id, const QString& argument) const
{
    const Message message = componentMessage(id, english(), argument);
    m_motions.messageShown(message);
    if (!m_sink)
        return MessageAnswer::Ok;
    qCDebug(lcController) << "message" << message.text;
    const MessageAnswer answer = m_sink(message);
    qCDebug(lcController) << "answered" << static_cast<int>(answer);
    return answer;
}

bool StageController::checkIndex(std::int16_t index) const
{
    // Compared as an unsigned 16-bit number, so negative indexes fail too.
    constexpr std::uint16_t kHighestIndex = kAxisCount - 1;
    if (static_cast<std::uint16_t>(index) <= kHighestIndex)
        return true;
    show(MessageId::IndexRange, QString::number(kHighestIndex));
    return false;
}

const HistoryEntries& StageController::history(QStringView listName, int axis) const
{
    return listName == kAbsoluteHistory ? m_absoluteHistory[std::size_t(axis)]
                                        : m_relativeHistory[std::size_t(axis)];
}

QString StageController::lastConnectionError() const
{
    return m_connectionFailure ? describeOpenFailure(*m_connectionFailure, english()) : QString();
}

void StageController::setChannel(std::unique_ptr<SerialChannel> channel)
{
    channel->setFilePlaces(m_places);
    m_link.setChannel(std::move(channel));
}

void StageController::setFilePlaces(const FilePlaces& places)
{
    m_places = places;
    m_link.channel().setFilePlaces(places);
}

QString StageController::parameterFile() const { return m_places.readPath(parameterFileName(m_currentPort)); }

QString StageController::parameterFileForWrite() const
{
    QString problem;
    const QString file = m_places.writePath(parameterFileName(m_currentPort), &problem);
    if (file.isEmpty())
        qCWarning(lcController) << "the parameter file cannot be written:" << problem;
    return file;
}

void StageController::PromptAxisSettings()
{
    emit settingsRequested(0);
    show(MessageId::SetUpParameters);
}

// ---- Record setters: memory only; no file write, no page update, nothing
// recomputed; the next connection reloads the record.

void StageController::SetMinDisplace(std::int16_t Index, double dblMinDisplace)
{
    if (checkIndex(Index))
        m_axes[std::size_t(Index)].dblMinDisplace = dblMinDisplace;
}

void StageController::SetObjectType(std::int16_t Index, std::int16_t ObjectType)
{
    if (!checkIndex(Index))
        return;
    if (static_cast<std::uint16_t>(ObjectType) > LabJack) {
        show(MessageId::ObjectTypeRange);
        return;
    }
    m_axes[std::size_t(Index)].intObjectType = ObjectType;
}

void StageController::SetTravel(std::int16_t Index, std::int32_t Travel)
{
    if (!checkIndex(Index))
        return;
    AxisRecord& record = m_axes[std::size_t(Index)];
    switch (record.intObjectType) {
    case TranslationStage:
    case LabJack:
        record.dblTravel = Travel;
        break;
    case GoniometerStage:
        if (record.lngZeroPos == 0)
            record.dblTravel = Travel;
        else
            show(MessageId::TravelNeedsLowHigh);
        break;
    case RotaryStage:
        show(MessageId::TravelRotary);
        break;
    default:
        // No stage: there is no travel to set, and no message fits.
        break;
    }
}

// Only a goniometer stage with a reference zero has negative and positive
// travel ranges.
void StageController::setGoniometerRange(std::int16_t index, std::int32_t value, std::int32_t AxisRecord::*field)
{
    if (!checkIndex(index))
        return;
    AxisRecord& record = m_axes[std::size_t(index)];
    if (record.intObjectType != GoniometerStage)
        show(MessageId::GoniometerOnlyFunction);
    else if (record.lngZeroPos == 0)
        show(MessageId::ZeroPositionFirst);
    else
        record.*field = value;
}

void StageController::SetLowTravel(std::int16_t Index, std::int32_t LowTravel)
{
    setGoniometerRange(Index, LowTravel, &AxisRecord::lngLowTravel);
}

void StageController::SetHighTravel(std::int16_t Index, std::int32_t HighTravel)
{
    setGoniometerRange(Index, HighTravel, &AxisRecord::lngHighTravel);
}

} // namespace tarnix
