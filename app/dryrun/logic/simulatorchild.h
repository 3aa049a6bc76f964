#pragma once
// The controller simulator started as a child for one rehearsal, registered
// as a port in a folder of the rehearsal's own. Starting and stopping wait
// in an event loop, so the window stays responsive.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace orvane::dryrun {

class SimulatorChild {
public:
    SimulatorChild() = default;
    ~SimulatorChild();
    SimulatorChild(const SimulatorChild&) = delete;
    SimulatorChild& operator=(const SimulatorChild&) = delete;

    // Starts `program` as port `port` of `folder` with further `options` and
    // waits until it names its device. False, with the reason, when it could
    // not be started.
    bool start(const QString& program, int port, const QString& folder, const QStringList& options, QString* error);
    void stop();

private:
    QProcess m_process;
};

} // namespace orvane::dryrun
