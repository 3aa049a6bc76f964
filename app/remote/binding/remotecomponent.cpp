#include "remotecomponent.h"

#include "autorun/panel/autoruntexts.h"
#include "shell/shelltexts.h"

#include <tarnix/brellrun.h>

namespace orvane::remote {
namespace {

Refusal refusalOf(const tarnix::BrellRun::Refusal& refusal) { return {refusal.reason, refusal.text}; }

} // namespace

ComponentDevice::ComponentDevice(tarnix::BrellRun& component, RoutedMessages& messages, std::function<int()> language)
    : m_component(component), m_messages(messages), m_language(std::move(language))
{
}

bool ComponentDevice::connected() const { return m_component.blnConnectStatus(); }
bool ComponentDevice::busy() const { return m_component.blnBusyStatus(); }
int ComponentDevice::port() const { return m_component.intCurrentPort(); }
int ComponentDevice::speedNumber() const { return m_component.intSpeed(); }

AxisState ComponentDevice::axis(int index) const
{
    const auto i = std::int16_t(index);
    const tarnix::BrellRun& c = m_component;
    return {c.intObjectType(i), c.intRunUnit(i),   c.dblMinDisplace(i), c.dblTravel(i),
            c.lngLowTravel(i),  c.lngHighTravel(i), c.lngZeroPos(i),     c.lngStep(i),
            c.dblPos(i),        c.blnZeroFlag(i),  c.dblSpeed(i)};
}

QString ComponentDevice::axisName(int index) const { return autorun::texts::axisName(index, english()); }
QString ComponentDevice::programVersion() const { return texts::kWindowCaption.in(true); }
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

bool ComponentDevice::handShake() { return m_component.HandShake(); }
template <typename Call>
void ComponentDevice::asSource(Call call)
{
    // The component's source is the window's too: whatever a project left in
    // force, the script's moves name the script. Its own source comes back
    // afterwards, unless someone set another one meanwhile.
    const QString before = m_component.motionSource();
    if (!m_source.isEmpty())
        m_component.setMotionSource(m_source);
    call();
    if (!m_source.isEmpty() && m_component.motionSource() == m_source)
        m_component.setMotionSource(before == QLatin1String(tarnix::kHostSource) ? QString() : before);
}

void ComponentDevice::runStep(int axis, std::int32_t steps)
{
    asSource([&] { m_component.RunStep(std::int16_t(axis), steps); });
}

void ComponentDevice::runPos(int axis, double displacement)
{
    asSource([&] { m_component.RunPos(std::int16_t(axis), displacement); });
}

void ComponentDevice::runZero(int axis, int mode)
{
    std::int16_t m = std::int16_t(mode);
    asSource([&] { m_component.RunZero(std::int16_t(axis), m); });
}

void ComponentDevice::stopRun() { m_component.StopRun(); }

Refusal ComponentDevice::changeSpeed(int number)
{
    // The component refuses a number out of range with its message and sends
    // nothing; a good one waits for the controller.
    const RoutedMessages::Capture refusals(m_messages);
    m_component.ChangeSpeed(std::int16_t(number));
    if (!refusals.first().isEmpty())
        return {QStringLiteral("speed-range"), refusals.first()};
    return {};
}

Refusal ComponentDevice::setReferenceZero(int axis, std::int32_t steps, std::int32_t lowTravel,
                                          std::int32_t highTravel)
{
    const auto i = std::int16_t(axis);
    const RoutedMessages::Capture refusals(m_messages);
    m_component.SetZeroStep(i, steps);
    if (steps != 0 && refusals.first().isEmpty()) {
        if (lowTravel >= 0)
            m_component.SetLowTravel(i, lowTravel);
        if (highTravel >= 0)
            m_component.SetHighTravel(i, highTravel);
    }
    if (!refusals.first().isEmpty())
        return {QStringLiteral("reference-zero"), refusals.first()};
    return {};
}

} // namespace orvane::remote
