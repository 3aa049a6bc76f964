/*
 * Implements each MotionDevice call by passing its arguments unchanged to the referenced BrellRun
 * component and returning the component's answer. The adapter keeps no state of its own, so every
 * reading is whatever the component reports at the moment of the call.
 */
#include "brellrundevice.h"

#include <tarnix/brellrun.h>

namespace orvane::autorun {

bool BrellRunDevice::blnConnectStatus() const { return m_component.blnConnectStatus(); }
bool BrellRunDevice::blnBusyStatus() const { return m_component.blnBusyStatus(); }
std::int16_t BrellRunDevice::intObjectType(std::int16_t index) const { return m_component.intObjectType(index); }
double BrellRunDevice::dblTravel(std::int16_t index) const { return m_component.dblTravel(index); }
double BrellRunDevice::dblMinDisplace(std::int16_t index) const { return m_component.dblMinDisplace(index); }
std::int32_t BrellRunDevice::lngZeroPos(std::int16_t index) const { return m_component.lngZeroPos(index); }
std::int32_t BrellRunDevice::lngLowTravel(std::int16_t index) const { return m_component.lngLowTravel(index); }
std::int32_t BrellRunDevice::lngHighTravel(std::int16_t index) const { return m_component.lngHighTravel(index); }
std::int32_t BrellRunDevice::lngStep(std::int16_t index) const { return m_component.lngStep(index); }
double BrellRunDevice::dblPos(std::int16_t index) const { return m_component.dblPos(index); }
// Speed is read and changed for the component as a whole, with no axis index, unlike the indexed
// readings above.
std::int16_t BrellRunDevice::intSpeed() const { return m_component.intSpeed(); }
void BrellRunDevice::ChangeSpeed(std::int16_t number) { m_component.ChangeSpeed(number); }
void BrellRunDevice::RunStep(std::int16_t index, std::int32_t steps) { m_component.RunStep(index, steps); }
void BrellRunDevice::RunPos(std::int16_t index, double displacement) { m_component.RunPos(index, displacement); }
// StopRun takes no axis. It is forwarded as the component's own stop, with no check made here.
void BrellRunDevice::StopRun() { m_component.StopRun(); }
void BrellRunDevice::setMotionSource(const QString& source) { m_component.setMotionSource(source); }

} // namespace orvane::autorun
