#pragma once
// Probes several devices one after the other, never two at a time, telling
// how far it is; cancel() ends the probe under way and the rest.

#include "deviceprobe.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace orvane::commissioning {

class ProbeQueue : public QObject {
    Q_OBJECT
public:
    explicit ProbeQueue(DeviceProbe& probe, QObject* parent = nullptr);

    // False when a probe runs already or the list is empty.
    bool start(const QStringList& devices);
    void cancel();
    bool running() const { return m_index >= 0; }

    const QList<ProbeOutcome>& outcomes() const { return m_outcomes; }

signals:
    // Probing device `index` (0-based) of `total` starts.
    void probing(int index, int total, const QString& device);
    void probed(const orvane::commissioning::ProbeOutcome& outcome);
    void finished();

private:
    void next();
    void onFinished(const ProbeOutcome& outcome);

    DeviceProbe& m_probe;
    QStringList m_devices;
    QList<ProbeOutcome> m_outcomes;
    int m_index = -1;
    bool m_cancelled = false;
};

} // namespace orvane::commissioning
