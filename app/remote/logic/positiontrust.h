#pragma once
// Whether an axis's step count can be trusted (the controller may have been
// power-cycled or moved by something else since the count was confirmed).
// The motion journal fills this in; until it does, every axis is "unknown".

namespace orvane::remote {

enum class Trust { Unknown, Trusted, Untrusted };

class PositionTrust {
public:
    virtual ~PositionTrust() = default;
    virtual Trust trust(int axis) const = 0;
};

class UnknownTrust final : public PositionTrust {
public:
    Trust trust(int) const override { return Trust::Unknown; }
};

} // namespace orvane::remote
