/*
 * Adapts the BrellRun component to the MotionDevice interface. Run code can then be handed a
 * device and call it through virtual methods, while only this class touches the component.
 */
#pragma once
// The motion device of a run: the component BrellRun, through its published
// interface only.

#include "motiondevice.h"

namespace tarnix {
class BrellRun;
}

namespace orvane::autorun {

class BrellRunDevice final : public MotionDevice {
public:
    // Holds only a reference, so the component must outlive this device. Nothing of the component
    // is owned.
    explicit BrellRunDevice(tarnix::BrellRun& component) : m_component(component) { }

    bool blnConnectStatus() const override;
    bool blnBusyStatus() const override;
    std::int16_t intObjectType(std::int16_t index) const override;
    double dblTravel(std::int16_t index) const override;
    double dblMinDisplace(std::int16_t index) const override;
    std::int32_t lngZeroPos(std::int16_t index) const override;
    std::int32_t lngLowTravel(std::int16_t index) const override;
    std::int32_t lngHighTravel(std::int16_t index) const override;
    std::int32_t lngStep(std::int16_t index) const override;
    double dblPos(std::int16_t index) const override;
    std::int16_t intSpeed() const override;

    // The commands are passed on unchanged. Any refusal or limit check is left to the component.
    void ChangeSpeed(std::int16_t number) override;
    void RunStep(std::int16_t index, std::int32_t steps) override;
    void RunPos(std::int16_t index, double displacement) override;
    void StopRun() override;
    void setMotionSource(const QString& source) override;

private:
    tarnix::BrellRun& m_component;
};

} // namespace orvane::autorun
