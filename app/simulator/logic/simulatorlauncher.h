#pragma once
// The controller simulator (brellsim) as a child process, for the demo start,
// the dry run's rehearsal, the tests and the benchmarks. It is started as a
// port registered in a folder's SerialPorts.ini and waited for until it names
// its device; stopping it never waits for it to end, so a window stays
// responsive: the process (and a folder of its own) lives on until it has
// ended, at the latest until the application object goes.

#include <QString>
#include <QStringList>

#include <memory>

namespace orvane {

class SimulatorLauncher {
public:
    static constexpr int kStartMilliseconds = 5000;
    // How long it is given to end on the stop signal before it is killed.
    static constexpr int kStopGraceMilliseconds = 3000;

    // How start() waits for the device's name: in an event loop, so a window
    // stays responsive, or blocking on the process and dispatching nothing, for
    // tests that must not be re-entered meanwhile. Without an application
    // object it always blocks.
    enum class Waits { InEventLoop, Blocking };

    explicit SimulatorLauncher(Waits waits = Waits::InEventLoop);
    // Stops it.
    ~SimulatorLauncher();
    SimulatorLauncher(const SimulatorLauncher&) = delete;
    SimulatorLauncher& operator=(const SimulatorLauncher&) = delete;

    // Starts `program` as port `port`, registered in SerialPorts.ini of
    // `folder` (a temporary folder of its own when empty), with further
    // `options`, and waits until it names its device. False, with the reason,
    // when it could not be started.
    bool start(const QString& program, int port, const QString& folder, const QStringList& options = {},
               QString* error = nullptr, int timeoutMs = kStartMilliseconds);
    // Asks it to end (it removes its port entry) and returns at once; it is
    // killed when it has not ended after the grace period.
    void stop();
    // True from start() until the process has ended, also while it ends.
    bool isRunning() const;
    // Waits, blocking, until the process has ended (after stop() or by
    // itself); for tests.
    bool waitForEnd(int timeoutMs);

    // The device it named, e.g. /dev/pts/7.
    const QString& devicePath() const { return m_device; }
    // The folder of its SerialPorts.ini.
    QString folder() const;

private:
    class Child;
    void letGo();

    Waits m_waits;
    std::unique_ptr<Child> m_child;
    QString m_device;
};

} // namespace orvane
