#include "probequeue.h"

namespace orvane::commissioning {

ProbeQueue::ProbeQueue(DeviceProbe& probe, QObject* parent) : QObject(parent), m_probe(probe)
{
    connect(&m_probe, &DeviceProbe::finished, this, &ProbeQueue::onFinished);
}

bool ProbeQueue::start(const QStringList& devices)
{
    if (running() || m_probe.running() || devices.isEmpty())
        return false;
    m_devices = devices;
    m_outcomes.clear();
    m_cancelled = false;
    m_index = 0;
    next();
    return true;
}

void ProbeQueue::cancel()
{
    if (!running())
        return;
    m_cancelled = true;
    m_probe.cancel();
}

void ProbeQueue::next()
{
    if (m_cancelled || m_index >= m_devices.size()) {
        m_index = -1;
        emit finished();
        return;
    }
    emit probing(m_index, int(m_devices.size()), m_devices.at(m_index));
    m_probe.start(m_devices.at(m_index));
}

void ProbeQueue::onFinished(const ProbeOutcome& outcome)
{
    if (!running())
        return; // a probe of one device, not ours
    m_outcomes << outcome;
    emit probed(outcome);
    ++m_index;
    // The next one after the event loop has had its turn: the window stays live between devices.
    QMetaObject::invokeMethod(this, &ProbeQueue::next, Qt::QueuedConnection);
}

} // namespace orvane::commissioning
