/*
 * Binds the remote device interface to the BrellRun component. State reads go straight to its
 * properties and its refusals are converted. Each motion runs synchronously inside carryOut.
 * carryOut captures routed messages and counts only a motionEnded report raised at the request's
 * own delivery depth. It applies the script's motion source for the call and turns the report into
 * a MotionEnd. motionStarted and motionEnded keep m_underWay, the motion in progress.
 */
#include "remotecomponent.h"

#include "remoteapplication.h"
#include "remotetexts.h"

#include "autorun/panel/autoruntexts.h"
#include "journal/logic/journaltexts.h"
#include "shell/shelltexts.h"

#include <tarnix/brellrun.h>

namespace orvane::remote {
namespace {

Refusal refusalOf(const tarnix::BrellRun::Refusal& refusal) { return {refusal.reason, refusal.text}; }

QString causeName(tarnix::MotionCause cause)
{
    using tarnix::MotionCause;
    // None and Message both become "refused"; LinkFailed and any value outside the enum become
    // "link-failed".
    switch (cause) {
    case MotionCause::None:
    case MotionCause::Message:
        return QStringLiteral("refused");
    case MotionCause::Busy:
        return QStringLiteral("busy");
    case MotionCause::NotSent:
        return QStringLiteral("not-sent");
    case MotionCause::DeviceLost:
        return QStringLiteral("device-lost");
    case MotionCause::NoAnswer:
        return QStringLiteral("no-answer");
    case MotionCause::ControllerError:
        return QStringLiteral("controller-error");
    case MotionCause::UnreadableAnswer:
        return QStringLiteral("unreadable-answer");
    case MotionCause::LinkFailed:
        break;
    }
    return QStringLiteral("link-failed");
}

} // namespace

MotionEnd motionEndOf(const tarnix::MotionReport& report, bool english, const QString& busy)
{
    using tarnix::MotionOutcome;
    // Done and Stopped carry no cause or text. Failed, Refused and any other outcome give a cause
    // name and text, and a Busy cause uses the caller's busy text.
    switch (report.outcome) {
    case MotionOutcome::Done:
        return {MotionEnd::Outcome::Done, {}, {}, report.positionRead};
    case MotionOutcome::Stopped:
        return {MotionEnd::Outcome::Stopped, {}, {}, report.positionRead};
    case MotionOutcome::Failed:
    case MotionOutcome::Refused:
        break;
    }
    const QString text = report.cause == tarnix::MotionCause::Busy ? busy : journal::detailText(report, english);
    return {MotionEnd::Outcome::Failed, causeName(report.cause), text, report.positionRead};
}

ComponentDevice::ComponentDevice(tarnix::BrellRun& component, RoutedMessages& messages, std::function<int()> language)
    : m_component(component), m_messages(messages), m_language(std::move(language))
{
    // With m_announcements as context, both connections are dropped when it is destroyed.
    QObject::connect(&component, &tarnix::BrellRun::motionStarted, &m_announcements,
                     [this](const tarnix::MotionReport& report) { motionStarted(report); });
    QObject::connect(&component, &tarnix::BrellRun::motionEnded, &m_announcements,
                     [this](const tarnix::MotionReport& report) { motionEnded(report); });
}

void ComponentDevice::motionStarted(const tarnix::MotionReport& report)
{
    const bool homing = report.kind == tarnix::MotionKind::Homing;
    // Homing has no requested target, so 0 is recorded.
    m_underWay = MotionUnderWay{report.axis, homing, homing ? 0.0 : double(report.requested),
                                std::chrono::steady_clock::now()};
    m_underWayStartedMs = report.startedMs;
}

void ComponentDevice::motionEnded(const tarnix::MotionReport& report)
{
    // Only the end of the same axis with the same start time clears it; the end of any other
    // motion leaves it.
    if (m_underWay && report.axis == m_underWay->axis && report.startedMs == m_underWayStartedMs)
        m_underWay.reset();
}

MotionEnd ComponentDevice::carryOut(const std::function<void()>& motion)
{
    const RoutedMessages::Capture messages(m_messages);
    // A report raised in a deeper delivery, from an event the user caused while this request
    // waited, has a different depth and is ignored.
    const int depth = RemoteApplication::deliveryDepth();
    std::optional<tarnix::MotionReport> ours;
    const QMetaObject::Connection ended = QObject::connect(
        &m_component, &tarnix::BrellRun::motionEnded, &m_announcements, [&](const tarnix::MotionReport& report) {
            // If several reports match, the last one wins.
            if (RemoteApplication::deliveryDepth() == depth)
                ours = report;
        });
    // The component's source is the window's too: whatever a project left in
    // force, the script's moves name the script. Its own source comes back
    // afterwards, unless someone set another one meanwhile.
    const QString before = m_component.motionSource();
    // An empty script source leaves the component's source as it is.
    if (!m_source.isEmpty())
        m_component.setMotionSource(m_source);
    motion();
    // The source is restored only if it is still the script's. A previous host source is restored
    // as the empty string.
    if (!m_source.isEmpty() && m_component.motionSource() == m_source)
        m_component.setMotionSource(before == QLatin1String(tarnix::kHostSource) ? QString() : before);
    // Disconnected before returning because the lambda refers to this call's locals.
    QObject::disconnect(ended);
    if (ours)
        return motionEndOf(*ours, english(), busyRefusal().text);
    // The component reports every request that sent or refused something.
    return {MotionEnd::Outcome::Failed, QStringLiteral("not-sent"),
            messages.texts().isEmpty() ? texts::kNothingSent.in(english()) : messages.first(), false};
}

bool ComponentDevice::connected() const { return m_component.blnConnectStatus(); }
bool ComponentDevice::busy() const { return m_component.blnBusyStatus(); }
int ComponentDevice::port() const { return m_component.intCurrentPort(); }
int ComponentDevice::speedNumber() const { return m_component.intSpeed(); }

AxisState ComponentDevice::axis(int index) const
{
    // The index is narrowed to the component's 16-bit axis type.
    const auto i = std::int16_t(index);
    const tarnix::BrellRun& c = m_component;
    return {c.intObjectType(i), c.intRunUnit(i),   c.dblMinDisplace(i), c.dblTravel(i),
            c.lngLowTravel(i),  c.lngHighTravel(i), c.lngZeroPos(i),     c.lngStep(i),
            c.dblPos(i),        c.blnZeroFlag(i),  c.dblSpeed(i)};
}

QString ComponentDevice::axisName(int index) const { return autorun::texts::axisName(index, english()); }
// The window caption, always in English, serves as the program version.
QString ComponentDevice::programVersion() const { return orvane::texts::kWindowCaption.in(true); }
QString ComponentDevice::componentVersion() const { return m_component.strEdition(); }
bool ComponentDevice::english() const { return isEnglish(m_language()); }

Refusal ComponentDevice::actionRefusal(int axis) const
{
    return refusalOf(m_component.actionRefusal(std::int16_t(axis)));
}

Refusal ComponentDevice::moveRefusal(int axis, double amount, bool absolute, Unit unit) const
{
    return refusalOf(m_component.moveRefusal(std::int16_t(axis), amount, absolute, std::int16_t(unit)));
}

Refusal ComponentDevice::busyRefusal() const { return refusalOf(m_component.busyRefusal()); }

bool ComponentDevice::handShake() { return m_component.HandShake(); }

MotionEnd ComponentDevice::runStep(int axis, std::int32_t steps)
{
    return carryOut([&] { m_component.RunStep(std::int16_t(axis), steps); });
}

MotionEnd ComponentDevice::runPos(int axis, double displacement)
{
    return carryOut([&] { m_component.RunPos(std::int16_t(axis), displacement); });
}

MotionEnd ComponentDevice::runZero(int axis, int mode)
{
    return carryOut([&] {
        std::int16_t m = std::int16_t(mode);
        m_component.RunZero(std::int16_t(axis), m);
    });
}

void ComponentDevice::stopRun() { m_component.StopRun(); }

Refusal ComponentDevice::changeSpeed(int number)
{
    // The component refuses a number out of range with its message and sends
    // nothing; a good one waits for the controller.
    const RoutedMessages::Capture refusals(m_messages);
    m_component.ChangeSpeed(std::int16_t(number));
    // An out-of-range number raises a captured message and sends nothing.
    if (!refusals.first().isEmpty())
        return {QStringLiteral("speed-range"), refusals.first()};
    // The component reads the number back after every change: a change the
    // controller did not take leaves the old one.
    if (!m_component.blnConnectStatus())
        return {QStringLiteral("device-lost"), texts::kSpeedDeviceLost.in(english()).arg(number)};
    // For example, asking for 5 and reading back 3 gives not-taken with both numbers.
    if (m_component.intSpeed() != number)
        return {QStringLiteral("not-taken"), texts::kSpeedNotTaken.in(english()).arg(number).arg(m_component.intSpeed())};
    return {};
}

Refusal ComponentDevice::setReferenceZero(int axis, std::int32_t steps, std::int32_t lowTravel,
                                          std::int32_t highTravel)
{
    const auto i = std::int16_t(axis);
    const RoutedMessages::Capture refusals(m_messages);
    m_component.SetZeroStep(i, steps);
    // The travel limits are set only when steps is non-zero and setting the zero raised no
    // message. A negative limit leaves that limit unchanged.
    if (steps != 0 && refusals.first().isEmpty()) {
        if (lowTravel >= 0)
            m_component.SetLowTravel(i, lowTravel);
        if (highTravel >= 0)
            m_component.SetHighTravel(i, highTravel);
    }
    // A message from any of the three calls becomes the refusal.
    if (!refusals.first().isEmpty())
        return {QStringLiteral("reference-zero"), refusals.first()};
    return {};
}

} // namespace orvane::remote
