/*
 * Runs the simulator as a child QProcess. start waits in a local event loop until the child prints
 * a line naming its device, fails, ends, or five seconds pass; stop asks it to end and kills it if
 * it does not. The destructor calls stop, so a running child is ended with its object.
 */
#include "simulatorchild.h"

#include <QEventLoop>
#include <QTimer>

namespace orvane::dryrun {

namespace {
constexpr int kStartMilliseconds = 5000;
constexpr int kStopMilliseconds = 3000;
} // namespace

SimulatorChild::~SimulatorChild() { stop(); }

bool SimulatorChild::start(const QString& program, int port, const QString& folder, const QStringList& options,
                           QString* error)
{
    m_process.setProgram(program);
    m_process.setArguments(QStringList{QStringLiteral("--port"), QString::number(port), QStringLiteral("--folder"), folder}
                           + options);
    // Only standard output is read here; the child's error output goes straight to this process's
    // own error channel.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QByteArray output;
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&m_process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&m_process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &loop, [&] {
        output += m_process.readAllStandardOutput();
        // Done once the output holds a device line and ends at a line break, so a partial line
        // keeps the loop waiting.
        if (output.contains("DEVICE ") && output.endsWith('\n'))
            loop.quit();
    });
    deadline.start(kStartMilliseconds);
    m_process.start();
    // The loop runs only when the start did not fail at once.
    if (m_process.state() != QProcess::NotRunning)
        loop.exec();
    // The loop's connections are removed so the handler, which captures locals of this call,
    // cannot run after start returns.
    QObject::disconnect(&m_process, nullptr, &loop, nullptr);
    if (output.contains("DEVICE ") && output.endsWith('\n') && m_process.state() == QProcess::Running)
        return true;
    if (error)
        *error = m_process.error() == QProcess::UnknownError
                     ? QStringLiteral("the simulator did not name its device")
                     : m_process.errorString();
    // A child that started but failed the check is stopped before false is returned.
    stop();
    return false;
}

void SimulatorChild::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // It ends at once on the signal and removes its port entry.
    m_process.terminate();
    // A child still running three seconds after the terminate is killed, with another three
    // seconds to end.
    if (!m_process.waitForFinished(kStopMilliseconds)) {
        m_process.kill();
        m_process.waitForFinished(kStopMilliseconds);
    }
}

} // namespace orvane::dryrun
