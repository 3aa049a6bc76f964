#pragma once
// Remote reads learn an axis's trust from the motion journal's store, for the
// port the component is connected on: trusted, untrusted, or unknown until a
// connection there has compared the axis's count with a stored one (or it
// was homed there), and while nothing is connected.

#include "positiontrust.h"

#include <functional>

namespace orvane::journal {
class PositionTrust;
}

namespace orvane::remote {

class JournalTrust final : public PositionTrust {
public:
    // `port` gives the connected port's number, 0 while none is connected.
    JournalTrust(const journal::PositionTrust& store, std::function<int()> port);
    Trust trust(int axis) const override;

private:
    const journal::PositionTrust& m_store;
    std::function<int()> m_port;
};

} // namespace orvane::remote
