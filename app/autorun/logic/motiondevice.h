#pragma once
// The members of the motion-control component that an auto-run uses, and
// nothing else. BrellRunDevice forwards them to the component; tests use a
// fake. Moves and speed changes return when the controller has finished,
// and keep events flowing while they wait.

#include <QString>
#include <cstdint>

namespace orvane::autorun {

class MotionDevice {
public:
    virtual ~MotionDevice() = default;

    virtual bool blnConnectStatus() const = 0;
    virtual bool blnBusyStatus() const = 0;
    virtual std::int16_t intObjectType(std::int16_t index) const = 0;
    virtual double dblTravel(std::int16_t index) const = 0;
    virtual double dblMinDisplace(std::int16_t index) const = 0;
    virtual std::int32_t lngZeroPos(std::int16_t index) const = 0;
    virtual std::int32_t lngLowTravel(std::int16_t index) const = 0;
    virtual std::int32_t lngHighTravel(std::int16_t index) const = 0;
    virtual std::int32_t lngStep(std::int16_t index) const = 0;
    virtual double dblPos(std::int16_t index) const = 0;
    virtual std::int16_t intSpeed() const = 0;

    virtual void ChangeSpeed(std::int16_t number) = 0;
    virtual void RunStep(std::int16_t index, std::int32_t steps) = 0;
    virtual void RunPos(std::int16_t index, double displacement) = 0;
    virtual void StopRun() = 0;

    // The source that a journal of the motions names for the moves that
    // follow (empty: the device's own); a device without a journal ignores it.
    virtual void setMotionSource(const QString& source) { (void)source; }
};

} // namespace orvane::autorun
