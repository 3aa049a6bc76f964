/*
 * Gives an axis's trust from the journal's store for the currently connected port; a port of 0 or
 * less, or an axis never compared there, gives Unknown.
 */
#include "journaltrust.h"

#include "journal/logic/positiontrust.h"

namespace orvane::remote {

JournalTrust::JournalTrust(const journal::PositionTrust& store, std::function<int()> port)
    : m_store(store), m_port(std::move(port))
{
}

Trust JournalTrust::trust(int axis) const
{
    const int port = m_port();
    if (port <= 0)
        return Trust::Unknown;
    const journal::AxisTrust stored = m_store.axis(port, axis);
    if (!stored.compared)
        return Trust::Unknown;
    return stored.trusted ? Trust::Trusted : Trust::Untrusted;
}

} // namespace orvane::remote
