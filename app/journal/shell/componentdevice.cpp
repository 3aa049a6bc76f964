#include "componentdevice.h"

#include <tarnix/brellrun.h>

namespace orvane::journal {
namespace {
constexpr std::int16_t kStepUnit = 2; // intRunUnit of an axis shown in steps
} // namespace

std::int16_t ComponentDevice::port() const { return m_component.intCurrentPort(); }
std::int16_t ComponentDevice::stageType(int axis) const { return m_component.intObjectType(index(axis)); }
std::int32_t ComponentDevice::steps(int axis) const { return m_component.lngStep(index(axis)); }
double ComponentDevice::position(int axis) const { return m_component.dblPos(index(axis)); }
std::int32_t ComponentDevice::referenceZero(int axis) const { return m_component.lngZeroPos(index(axis)); }
double ComponentDevice::unitPerStep(int axis) const { return m_component.dblMinDisplace(index(axis)); }

double ComponentDevice::unitsPerSecond(int axis) const
{
    // dblSpeed is in the axis's running unit: steps, or millimetres or degrees.
    const double speed = m_component.dblSpeed(index(axis));
    return m_component.intRunUnit(index(axis)) == kStepUnit ? speed * unitPerStep(axis) : speed;
}

} // namespace orvane::journal
