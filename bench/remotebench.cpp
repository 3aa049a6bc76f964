/*
 * Supports the remote-control benchmarks. KeptFile saves a file of the component's folder when it
 * is made and writes it back when destroyed. RemoteBench uses KeptFile for the port's parameter
 * file and port map, so startSimulator has to run before startWindow: the window connects to port
 * 12 while it loads. The free helpers read the benchmark options, the machine's load and a median
 * of the timings.
 */
#include "remotebench.h"

#include "profilefile.h"

#include <tarnix/brellrun.h>

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <thread>

namespace orvane::bench {

KeptFile::KeptFile(QString path) : m_path(std::move(path))
{
    // A file that cannot be opened leaves m_previous empty, so the destructor then only removes
    // the file.
    if (QFile old(m_path); old.open(QIODevice::ReadOnly))
        m_previous = old.readAll();
}

// Removes whatever the benchmark wrote, then writes the saved bytes back; with nothing saved the
// file stays gone.
KeptFile::~KeptFile()
{
    QFile::remove(m_path);
    if (QFile old(m_path); m_previous && old.open(QIODevice::WriteOnly))
        old.write(*m_previous);
}

// dladdr on tarnix::createControl finds the library that holds it; an empty string when the lookup
// fails or gives no file name.
QString RemoteBench::componentFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&tarnix::createControl), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

RemoteBench::RemoteBench(const QStringList& simulatorOptions, bool simulatorIsPort12)
    : m_simulatorOptions(simulatorOptions), m_simulatorIsPort12(simulatorIsPort12)
{
}

// The window is marked as having a saved project and destroyed before the simulator it is
// connected to.
RemoteBench::~RemoteBench()
{
    if (m_window) {
        m_window->autoRun().flags().blnProjectSaved = true;
        m_window.reset();
    }
    m_simulator.reset();
}

// The old parameter file is kept by KeptFile, then removed so no stale keys remain, and both
// Dimension sections get the same seven keys; a failed write ends the process through qFatal.
bool RemoteBench::startSimulator()
{
    const QDir folder(componentFolder());
    const QString parameters = folder.filePath(QStringLiteral("BrellParameter%1.ini").arg(kPort));
    m_parameters = std::make_unique<KeptFile>(parameters);
    QFile::remove(parameters);
    const std::pair<const char*, const char*> keys[] = {{"Type", "1"},  {"RunUnit", "0"},      {"MotorAngle", "0"},
                                                        {"Pitch", "4"}, {"ChuanDongVal", "0"}, {"XiFen", "0"},
                                                        {"Travel", "100"}};
    for (const char* section : {"Dimension1", "Dimension2"})
        for (const auto& [key, value] : keys)
            if (!tarnix::WriteIniValue(QLatin1String(section), QLatin1String(key), QLatin1String(value), parameters))
                qFatal("the parameter file could not be written");

    // The simulator is port 12 beside the component, or, when the component
    // is to open another device, a port of its own folder.
    m_simulator = std::make_unique<tarnix::testing::SimulatorProcess>(m_simulatorIsPort12 ? kPort : kPort + 1,
                                                                      m_simulatorOptions);
    if (m_simulatorIsPort12)
        m_simulator->registerIn(componentFolder());
    QString why;
    // On failure the parameter file stays replaced until the bench is destroyed, when KeptFile
    // restores it.
    if (!m_simulator->start(&why)) {
        std::fprintf(stderr, "the simulator did not start: %s\n", qPrintable(why));
        return false;
    }
    return true;
}

bool RemoteBench::startWindow(const QString& device)
{
    const QDir folder(componentFolder());
    // An empty device leaves SerialPorts.ini untouched, so port 12 resolves to the simulator
    // registered beside the component.
    if (!device.isEmpty()) {
        const QString ports = folder.filePath(QStringLiteral("SerialPorts.ini"));
        m_ports = std::make_unique<KeptFile>(ports);
        if (!tarnix::WriteIniValue(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(kPort), device, ports))
            qFatal("the port map could not be written");
    }

    const QString info = m_settings.filePath(QStringLiteral("Info.ini"));
    if (!tarnix::WriteIniValues({{QStringLiteral("Set Language"), QStringLiteral("Language"), QStringLiteral("1")},
                                 {QStringLiteral("Port"), QStringLiteral("Com"), QString::number(kPort)}},
                                info))
        qFatal("the settings could not be written");
    // Set before the window and remote control are made, so whatever they place under the runtime
    // directory goes into the temporary folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    m_messages = std::make_unique<remote::RoutedMessages>(&m_shown);
    m_window = std::make_unique<FrmMain>(info, m_messages.get());
    auto* control = new remote::RemoteControl(*m_window, *m_messages);
    // Form_Load connects the component; blnConnectStatus tells whether it reached port 12.
    m_window->Form_Load();
    if (!m_window->BrellRun1()->blnConnectStatus()) {
        std::fprintf(stderr, "the window did not connect to port %d\n", kPort);
        return false;
    }
    // switchOn reports ok or a problem text; on success the server's socket path is kept for the
    // scripts' clients.
    const auto started = control->switchOn();
    if (!started.ok) {
        std::fprintf(stderr, "remote control stayed off: %s\n", qPrintable(started.problem));
        return false;
    }
    m_socketPath = control->server().socketPath();
    return true;
}

void RemoteBench::runScript(const std::function<void()>& script)
{
    // The window's thread sleeps in its event loop, as in the program, and
    // wakes on the script's requests; the script's end quits the loop.
    QEventLoop loop;
    // The loop is captured by reference; quit is queued, so it runs on the window's thread inside
    // exec even if the script ends before exec starts.
    std::thread worker([&] {
        script();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // Joined only after exec returns, so the thread object is never destroyed while still
    // joinable.
    worker.join();
}

// Each Option becomes an option taking a value, with its fallback as the default; the values come
// back in the order given, so callers pick them by position. QCommandLineParser::process ends the
// process on --help or an unknown option.
QStringList readOptions(const QCoreApplication& application, std::initializer_list<Option> options)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    std::vector<QCommandLineOption> added;
    for (const Option& o : options)
        added.emplace_back(QLatin1String(o.name), QLatin1String(o.description), QStringLiteral("value"),
                           QLatin1String(o.fallback));
    for (const QCommandLineOption& o : added)
        parser.addOption(o);
    parser.process(application);
    QStringList values;
    for (const QCommandLineOption& o : added)
        values << parser.value(o);
    return values;
}

// The first three space-separated fields are the 1, 5 and 15 minute averages; a missing field
// becomes empty through value(), and an unreadable file gives "load ?".
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("load ?");
    const QList<QByteArray> fields = file.readAll().split(' ');
    return QStringLiteral("load %1 %2 %3").arg(QString::fromLatin1(fields.value(0)), QString::fromLatin1(fields.value(1)),
                                               QString::fromLatin1(fields.value(2)));
}

// Sorts its own copy; for an even count this is the upper of the two middle values, e.g. {1, 2, 3,
// 4} gives index 4/2 = 2, that is 3. An empty list gives 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace orvane::bench
