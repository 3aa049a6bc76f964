#pragma once
// The station's link as the window's reconnection has it: reconnecting
// while its attempts go on (refusals carry its status-bar text), and a
// connection asked for by a script made as one of its attempts.

#include "stationlink.h"

namespace orvane::journal {
class Reconnection;
}

namespace orvane::remote {

class JournalStation final : public StationLink {
public:
    explicit JournalStation(journal::Reconnection& reconnection) : m_reconnection(reconnection) { }
    StationState state() const override;
    Refusal reconnecting() const override;
    ConnectOutcome connectNow() override;

private:
    journal::Reconnection& m_reconnection;
};

} // namespace orvane::remote
