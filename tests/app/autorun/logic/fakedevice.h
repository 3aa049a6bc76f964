/*
 * Stands in for the motion device with public fields that a test sets and then reads back. Each
 * command appends its text to `calls`: "V<n>", "step <axis> <n>", "pos <axis> <d>" or "stop". A
 * move marks the device busy, runs the duringMove script, clears busy and only then applies the
 * motion, so the script sees a busy device still at its old position. Both kinds of move are
 * relative: RunStep adds its steps and RunPos adds its distance turned into steps, and either way
 * the position is recomputed from the steps. StopRun only records itself and leaves busy as it is.
 */
#pragma once
// A motion device for engine tests: records every call, keeps positions,
// and can run a script in the middle of a move (while it is busy), as the
// user's clicks arrive while the component waits for the controller.

#include "motiondevice.h"
#include "projectcheck.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <cmath>
#include <functional>

namespace orvane::autorun::testing {

class FakeDevice final : public MotionDevice {
public:
    bool connected = true;
    bool busy = false;
    std::array<AxisLimits, kAxisCount> limits{};
    std::array<std::int32_t, kAxisCount> steps{};
    std::array<double, kAxisCount> positions{};
    std::int16_t speed = 100;
    QStringList calls;
    // Runs inside every move; a script may replace or clear it, and the change takes effect from
    // the next move.
    std::function<void()> duringMove;

    bool blnConnectStatus() const override { return connected; }
    bool blnBusyStatus() const override { return busy; }
    std::int16_t intObjectType(std::int16_t i) const override { return std::int16_t(limits[i].type); }
    double dblTravel(std::int16_t i) const override { return limits[i].travel; }
    double dblMinDisplace(std::int16_t i) const override { return limits[i].minDisplace; }
    std::int32_t lngZeroPos(std::int16_t i) const override { return limits[i].zeroPos; }
    std::int32_t lngLowTravel(std::int16_t i) const override { return limits[i].lowTravel; }
    std::int32_t lngHighTravel(std::int16_t i) const override { return limits[i].highTravel; }
    std::int32_t lngStep(std::int16_t i) const override { return steps[i]; }
    double dblPos(std::int16_t i) const override { return positions[i]; }
    std::int16_t intSpeed() const override { return speed; }

    void ChangeSpeed(std::int16_t number) override
    {
        calls << QStringLiteral("V%1").arg(number);
        speed = number;
    }
    void RunStep(std::int16_t i, std::int32_t n) override
    {
        calls << QStringLiteral("step %1 %2").arg(i).arg(n);
        move([&] { steps[i] += n; positions[i] = steps[i] * limits[i].minDisplace; });
    }
    void RunPos(std::int16_t i, double d) override
    {
        calls << QStringLiteral("pos %1 %2").arg(i).arg(d);
        move([&] {
            // The distance is rounded to whole steps, so 2.5 mm at 0.001 mm gives 2500 steps and
            // -0.5 gives -500, and the position stays on the step grid.
            steps[i] += std::int32_t(std::lround(d / limits[i].minDisplace));
            positions[i] = steps[i] * limits[i].minDisplace;
        });
    }
    void StopRun() override { calls << QStringLiteral("stop"); }

    // The moves among the calls.
    QStringList moves() const { return calls.filter(QRegularExpression("^(step|pos) ")); }

private:
    template <typename Done>
    void move(Done done)
    {
        // Busy is set before the script so that engine calls made from it, such as Run or Stop,
        // see a device in motion.
        busy = true;
        if (duringMove)
            duringMove();
        busy = false;
        done();
    }
};

} // namespace orvane::autorun::testing
