#pragma once
// The motion device of a rehearsal: the component's own sequences over the
// rehearsal's link, and the component's axis settings as they were read
// before the dry run. Until an axis has moved, it stands where the window's
// component last read it; the speed number likewise until it is changed.
// Every move and speed change is checked against what the controller sent.
// Internal to the rehearsal.

#include "devicesnapshot.h"
#include "recordingchannel.h"
#include "rehearsal.h"

#include "motiondevice.h"

#include <functional>

namespace tarnix {
class StageController;
}

namespace orvane::dryrun {

class RehearsalDevice final : public autorun::MotionDevice {
public:
    using Report = std::function<void(Finding)>;

    RehearsalDevice(tarnix::StageController& controller, RecordingChannel& channel, DeviceSnapshot snapshot,
                    double motionWait, Report report);

    bool blnConnectStatus() const override { return m_channel.isOpen(); }
    bool blnBusyStatus() const override;
    std::int16_t intObjectType(std::int16_t i) const override { return std::int16_t(axis(i).type); }
    double dblTravel(std::int16_t i) const override { return axis(i).travel; }
    double dblMinDisplace(std::int16_t i) const override { return axis(i).minDisplace; }
    std::int32_t lngZeroPos(std::int16_t i) const override { return axis(i).zeroPos; }
    std::int32_t lngLowTravel(std::int16_t i) const override { return axis(i).lowTravel; }
    std::int32_t lngHighTravel(std::int16_t i) const override { return axis(i).highTravel; }
    std::int32_t lngStep(std::int16_t i) const override;
    double dblPos(std::int16_t i) const override;
    std::int16_t intSpeed() const override;

    void ChangeSpeed(std::int16_t number) override;
    void RunStep(std::int16_t index, std::int32_t steps) override;
    void RunPos(std::int16_t index, double displacement) override;
    void StopRun() override;

private:
    const autorun::AxisLimits& axis(std::int16_t i) const { return m_snapshot.axes[std::size_t(i)]; }
    // An "ERR" answer among what arrived during a call: its code.
    std::optional<int> errorAnswer();

    tarnix::StageController& m_controller;
    RecordingChannel& m_channel;
    DeviceSnapshot m_snapshot;
    double m_motionWait;
    Report m_report;
    std::array<bool, kAxisCount> m_moved{};
    bool m_speedChanged = false;
};

} // namespace orvane::dryrun
