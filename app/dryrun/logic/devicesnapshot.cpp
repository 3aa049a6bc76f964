/*
 * Reads each axis's limits, step count and position and the speed number from the motion device
 * into a DeviceSnapshot, then derives from it the DeviceState the run plan uses and the
 * simulator's command line. Hardware limits come only from stages with a travel and span whole
 * steps from 0.
 */
#include "devicesnapshot.h"

#include "autorunengine.h"
#include "numbertext.h"

#include "logic/link/protocol.h"

#include <algorithm>
#include <limits>

namespace orvane::dryrun {

using namespace autorun;

DeviceSnapshot snapshotOf(const MotionDevice& device)
{
    DeviceSnapshot s;
    for (std::int16_t i = 0; i < kAxisCount; ++i) {
        s.axes[std::size_t(i)] = readAxisLimits(device, i);
        s.steps[std::size_t(i)] = device.lngStep(i);
        s.positions[std::size_t(i)] = device.dblPos(i);
    }
    s.speed = device.intSpeed();
    return s;
}

DeviceState stateOf(const DeviceSnapshot& snapshot)
{
    DeviceState state;
    for (std::size_t i = 0; i < kAxisCount; ++i) {
        state.types[i] = snapshot.axes[i].type;
        state.minDisplace[i] = snapshot.axes[i].minDisplace;
    }
    state.steps = snapshot.steps;
    state.positions = snapshot.positions;
    state.speed = snapshot.speed;
    return state;
}

std::optional<StepRange> hardwareLimits(const AxisLimits& axis)
{
    const bool hasTravel = axis.type == StageTranslation || axis.type == StageGoniometer || axis.type == StageLabJack;
    // A zero, negative or NaN travel or minimum displacement fails these tests and gives no limit.
    if (!hasTravel || !(axis.travel > 0) || !(axis.minDisplace > 0))
        return std::nullopt;
    try {
        // The same exact division as the range check's.
        const Decimal::Wide steps = Decimal::floorDiv(Decimal::fromDouble(axis.travel), Decimal::fromDouble(axis.minDisplace));
        // floorDiv rounds down, so travel 25 with a minimum displacement of 0.002 gives 12500
        // steps; the quotient is capped at the int64 maximum, and an overflow in the decimal
        // arithmetic gives no limit.
        return StepRange{0, std::int64_t(std::min<Decimal::Wide>(steps, std::numeric_limits<std::int64_t>::max()))};
    } catch (const DecimalOverflow&) {
        return std::nullopt;
    }
}

QStringList simulatorOptions(const DeviceSnapshot& snapshot)
{
    QStringList options{QStringLiteral("--speed"), QString::number(snapshot.speed)};
    for (int i = 0; i < kAxisCount; ++i) {
        const QString letter = tarnix::protocol::AxisLetter(i);
        // Every axis gets its position in steps, as "--position X:1200" for an axis lettered X;
        // only axes with hardware limits add "--limit" as letter:low:high.
        options << QStringLiteral("--position") << letter + u':' + QString::number(snapshot.steps[std::size_t(i)]);
        if (const auto limits = hardwareLimits(snapshot.axes[std::size_t(i)]))
            options << QStringLiteral("--limit")
                    << QStringLiteral("%1:%2:%3").arg(letter).arg(limits->low).arg(limits->high);
    }
    return options;
}

} // namespace orvane::dryrun
