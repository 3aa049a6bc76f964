#pragma once
// What the protocol tells about an axis: its description (stage, unit,
// limits) and its position.

#include "positiontrust.h"
#include "remotedevice.h"

#include <QJsonObject>
#include <optional>

namespace orvane::remote {

// The stage type's name on the wire: "none", "translation", "rotary",
// "goniometer", "labjack".
QString stageName(int type);
QString trustName(Trust trust);

QJsonObject describeAxis(const RemoteDevice& device, int axis);

// A position while the axis moves: the controller tells it only when the
// move has ended, so this is estimated from the speed and the time.
struct Estimate {
    double steps = 0.0;
    double position = 0.0;
};

QJsonObject readAxis(const RemoteDevice& device, const PositionTrust& trust, int axis,
                     const std::optional<Estimate>& moving);

} // namespace orvane::remote
