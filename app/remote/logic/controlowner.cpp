#include "controlowner.h"

namespace orvane::remote {

TakeRefusal ControlOwner::take(int client, qint64 pid, const QString& note, bool moving, bool projectRunning)
{
    if (!m_owner.window() && m_owner.client != client)
        return TakeRefusal::OtherScript;
    if (m_owner.client != client) {
        if (projectRunning)
            return TakeRefusal::ProjectRunning;
        if (moving)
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
