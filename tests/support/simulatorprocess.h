#pragma once
// The controller simulator (brellsim) for tests and benchmarks, started by the
// application's launcher (simulatorlauncher.h). It runs in a temporary folder
// of its own, registered there as serial port N in SerialPorts.ini (or in
// another folder's, when asked), logs every command it receives to a file in
// its own folder, and is stopped cleanly when the object goes away.

#include "simulatorlauncher.h"

#include <QStringList>
#include <QTemporaryDir>

namespace tarnix::testing {

class SimulatorProcess {
public:
    // `options` are further simulator options, e.g. {"--time-scale", "20", "--fault", "silent"}.
    explicit SimulatorProcess(int portNumber, QStringList options = {});
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    // Registers the port in SerialPorts.ini of `folder` instead, e.g. beside
    // the component library for a host that cannot be pointed elsewhere.
    // Meant for before start().
    void registerIn(const QString& folder) { m_portMapFolder = folder; }

    // Starts the simulator and waits until it names its device (the guard is
    // long: a program starting on a loaded machine can take seconds).
    bool start(QString* error = nullptr, int timeoutMs = 30000);
    // Asks it to end (it removes its port entry) and waits for it.
    void stop();
    bool isRunning() const;
    // Waits for the simulator to end by itself (the hang-up fault).
    bool waitForExit(int timeoutMs);

    int portNumber() const { return m_port; }
    const QString& devicePath() const { return m_launcher.devicePath(); }
    // The folder of its SerialPorts.ini.
    QString folder() const { return m_portMapFolder.isEmpty() ? m_folder.path() : m_portMapFolder; }
    QString logFilePath() const;
    // The log's lines, "12.345678 X+1500", and the commands alone.
    QStringList logLines() const;
    QStringList loggedCommands() const;

    static QString executablePath();

private:
    int m_port;
    QStringList m_options;
    QTemporaryDir m_folder;
    QString m_portMapFolder;
    // A test goes on only once the simulator has started or ended, with
    // nothing dispatched meanwhile.
    orvane::SimulatorLauncher m_launcher{orvane::SimulatorLauncher::Waits::Blocking};
};

} // namespace tarnix::testing
