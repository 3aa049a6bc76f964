/*
 * Hands control of the stages between the window and one client: take claims it from the window or
 * renews the holder's note, and toWindow resets to a default owner, which is the window.
 */
#include "controlowner.h"

namespace orvane::remote {

TakeRefusal ControlOwner::take(int client, qint64 pid, const QString& note, const Hindrances& hindrances)
{
    if (!m_owner.window() && m_owner.client != client)
        return TakeRefusal::OtherScript;
    // Hindrances are checked only when control would change hands.
    if (m_owner.client != client) {
        if (hindrances.projectRunning)
            return TakeRefusal::ProjectRunning;
        // A reconnection's attempts keep the component busy: that is no motion.
        if (hindrances.reconnecting)
            return TakeRefusal::Reconnecting;
        if (hindrances.moving)
            return TakeRefusal::Moving;
    }
    m_owner = Owner{client, pid, note};
    return TakeRefusal::None;
}

bool ControlOwner::toWindow()
{
    if (m_owner.window())
        return false;
    m_owner = Owner{};
    return true;
}

} // namespace orvane::remote
