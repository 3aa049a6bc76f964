#pragma once
// The controller the random driver talks to: the simulator as a child
// process, registered as one serial port in SerialPorts.ini of the
// component's folder, and restarted now and then with another way of
// answering (sound, chaotic, silent, late...). The other ports of the map
// name devices that do not exist or cannot be a serial port, so no call
// reaches a real device of the machine. The rig also writes the port's
// parameter file with a random choice of stages.

#include "componentstate.h"
#include "simulatorprocess.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <random>

namespace tarnix::randomdriver {

class SimulatorRig {
public:
    SimulatorRig(QString componentFolder, int port, std::mt19937_64& random);
    ~SimulatorRig();

    // Maps every port 1 to 16; false when the map cannot be written.
    bool mapPorts();
    // Stops the running simulator, if any, and starts one with random
    // options; false (with the reason) when it does not come up.
    bool restart(QString* error);
    // Stops the simulator: the device is gone.
    void stop();
    bool isRunning() const;
    // Writes the port's parameter file: a random stage on some axes.
    bool writeParameters();

    int port() const { return m_port; }
    // The options of the simulator now running, for the trace.
    const QStringList& options() const { return m_options; }
    int starts() const { return m_starts; }
    // The simulator now running answers every command soundly.
    bool faultFree() const { return !m_options.contains(QStringLiteral("--fault")); }
    // What the component may show, given the parameter files written so far.
    const StateLimits& limits() const { return m_limits; }

private:
    QStringList randomOptions();
    QString randomFault();

    QString m_folder;
    int m_port;
    std::mt19937_64& m_random;
    std::unique_ptr<testing::SimulatorProcess> m_simulator;
    QStringList m_options;
    int m_starts = 0;
    StateLimits m_limits;
};

} // namespace tarnix::randomdriver
