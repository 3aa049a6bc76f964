#pragma once
// What the remote-control benchmarks share: the application's window in this
// process (offscreen when there is no display) with its auto-run and remote
// control switched on, connected on port 12 to the controller simulator;
// scripts run in threads of their own while the window's thread serves them;
// the machine's load beside each figure.

#include "remotecontrol.h"
#include "routedmessages.h"
#include "simulatorprocess.h"

#include "headlesshost.h"
#include "shell/frmmain.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane::bench {

inline constexpr int kPort = 12;

// Keeps a file of the component's folder and puts it back at the end.
class KeptFile {
public:
    explicit KeptFile(QString path);
    ~KeptFile();
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

private:
    QString m_path;
    std::optional<QByteArray> m_previous;
};

class RemoteBench {
public:
    // X and Y are translation stages in millimetres. The simulator is port 12
    // beside the component unless `simulatorIsPort12` is false (the component
    // then opens another device, see startWindow).
    explicit RemoteBench(const QStringList& simulatorOptions, bool simulatorIsPort12 = true);
    ~RemoteBench();

    // Starts the simulator and the window; false after printing why.
    bool start() { return startSimulator() && startWindow(); }
    bool startSimulator();
    // `device`: what port 12 names for the component (empty: the simulator).
    bool startWindow(const QString& device = {});
    tarnix::testing::SimulatorProcess& simulator() { return *m_simulator; }
    FrmMain& window() { return *m_window; }
    QString socketPath() const { return m_socketPath; }
    static QString componentFolder();

    // Runs `script` in a thread while the window's thread goes on serving.
    static void runScript(const std::function<void()>& script);

private:
    QTemporaryDir m_settings;
    QTemporaryDir m_runtime;
    QStringList m_simulatorOptions;
    bool m_simulatorIsPort12;
    std::unique_ptr<KeptFile> m_parameters;
    std::unique_ptr<KeptFile> m_ports;
    std::unique_ptr<tarnix::testing::SimulatorProcess> m_simulator;
    tarnix::testing::PrintingPresenter m_shown;
    std::unique_ptr<remote::RoutedMessages> m_messages;
    std::unique_ptr<FrmMain> m_window;
    QString m_socketPath;
};

// A benchmark's option: its name, what it means, its default value.
struct Option {
    const char* name;
    const char* description;
    const char* fallback;
};
// Reads the options from the command line (with --help); the values in order.
QStringList readOptions(const QCoreApplication& application, std::initializer_list<Option> options);

// "load a b c" of /proc/loadavg.
QString loadAverage();
double median(std::vector<double> values);

} // namespace orvane::bench
