#pragma once
// The journal's view of the component BrellRun: its published properties.

#include "journal/logic/motionjournal.h"

namespace tarnix {
class BrellRun;
}

namespace orvane::journal {

class ComponentDevice final : public JournalDevice {
public:
    explicit ComponentDevice(tarnix::BrellRun& component) : m_component(component) { }

    std::int16_t port() const override;
    std::int16_t stageType(int axis) const override;
    std::int32_t steps(int axis) const override;
    double position(int axis) const override;
    std::int32_t referenceZero(int axis) const override;
    double unitPerStep(int axis) const override;
    double unitsPerSecond(int axis) const override;

private:
    // The journal asks for axes 0 to 5 only: the component's index message never shows.
    static std::int16_t index(int axis) { return std::int16_t(axis); }

    tarnix::BrellRun& m_component;
};

} // namespace orvane::journal
