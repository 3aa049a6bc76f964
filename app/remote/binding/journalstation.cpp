/*
 * Presents the window's reconnection as the remote station link: its link state maps onto
 * StationState, refusals carry its reconnecting text, and connectNow goes through it.
 */
#include "journalstation.h"

#include "journal/shell/reconnection.h"

namespace orvane::remote {

StationState JournalStation::state() const
{
    switch (m_reconnection.link()) {
    case journal::Reconnection::Link::Connected:
        return StationState::Connected;
    case journal::Reconnection::Link::Reconnecting:
        return StationState::Reconnecting;
    case journal::Reconnection::Link::Disconnected:
        break;
    }
    // Reached for Disconnected and for any other value.
    return StationState::Disconnected;
}

Refusal JournalStation::reconnecting() const
{
    return {QStringLiteral("reconnecting"), m_reconnection.reconnectingText()};
}

ConnectOutcome JournalStation::connectNow()
{
    const journal::Reconnection::Outcome outcome = m_reconnection.connectNow();
    return {outcome.connected, outcome.message};
}

} // namespace orvane::remote
