#include "simulatorlauncher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace orvane {

// The process with the folder it may own. Once its launcher has let go of it
// while it still ends, it is an object of the application's until then.
class SimulatorLauncher::Child : public QObject {
public:
    std::unique_ptr<QTemporaryDir> ownFolder; // removed after the process has gone
    QString folder;
    QByteArray output;
    QProcess process;
    QTimer killTimer;

    Child()
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        connect(&process, &QProcess::readyReadStandardOutput, this,
                [this] { output += process.readAllStandardOutput(); });
        killTimer.setSingleShot(true);
        connect(&killTimer, &QTimer::timeout, &process, &QProcess::kill);
    }
    ~Child() override
    {
        // Reached while it runs only without an application object or as the
        // application object goes: no window is left to keep responsive.
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(kStopGraceMilliseconds)) {
            process.kill();
            process.waitForFinished(kStopGraceMilliseconds);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
};

namespace {

constexpr QByteArrayView kDevicePrefix = "DEVICE ";

// Waits until the process has written its first line, has ended or the time
// is up: in an event loop, or on the process itself.
void waitForFirstLine(QProcess& process, const QByteArray& output, int timeoutMs, bool inEventLoop)
{
    const auto done = [&] { return output.contains('\n') || process.state() == QProcess::NotRunning; };
    if (done())
        return;
    if (!inEventLoop || !QCoreApplication::instance()) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!done() && !deadline.hasExpired())
            process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        return;
    }
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        if (done())
            loop.quit();
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    guard.start(timeoutMs);
    loop.exec();
}

} // namespace

SimulatorLauncher::SimulatorLauncher(Waits waits)
    : m_waits(waits)
{
}

SimulatorLauncher::~SimulatorLauncher() { letGo(); }

bool SimulatorLauncher::start(const QString& program, int port, const QString& folder, const QStringList& options,
                              QString* error, int timeoutMs)
{
    letGo();
    m_child = std::make_unique<Child>();
    Child& child = *m_child;
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        stop();
        return false;
    };
    if (folder.isEmpty()) {
        child.ownFolder = std::make_unique<QTemporaryDir>();
        if (!child.ownFolder->isValid())
            return fail(child.ownFolder->errorString());
    }
    child.folder = folder.isEmpty() ? child.ownFolder->path() : folder;
    child.process.setProgram(program);
    child.process.setArguments(
        QStringList{QStringLiteral("--port"), QString::number(port), QStringLiteral("--folder"), child.folder}
        + options);
    child.process.start();
    // Its first line names the device.
    waitForFirstLine(child.process, child.output, timeoutMs, m_waits == Waits::InEventLoop);
    const QByteArray firstLine = child.output.left(child.output.indexOf('\n')).trimmed();
    if (child.process.state() != QProcess::Running || !child.output.contains('\n')
        || !firstLine.startsWith(kDevicePrefix))
        return fail(child.process.error() == QProcess::UnknownError
                        ? QStringLiteral("the simulator did not name its device")
                        : child.process.errorString());
    m_device = QString::fromLocal8Bit(firstLine.mid(kDevicePrefix.size()));
    return true;
}

void SimulatorLauncher::stop()
{
    if (!isRunning() || m_child->killTimer.isActive())
        return;
    if (!QCoreApplication::instance()) {
        m_child.reset(); // no timers run: it is waited for
        return;
    }
    m_child->process.terminate();
    m_child->killTimer.start(kStopGraceMilliseconds);
}

bool SimulatorLauncher::isRunning() const { return m_child && m_child->process.state() != QProcess::NotRunning; }

bool SimulatorLauncher::waitForEnd(int timeoutMs)
{
    return !isRunning() || m_child->process.waitForFinished(timeoutMs);
}

QString SimulatorLauncher::folder() const { return m_child ? m_child->folder : QString(); }

void SimulatorLauncher::letGo()
{
    m_device.clear();
    if (!isRunning() || !QCoreApplication::instance()) {
        m_child.reset();
        return;
    }
    // It ends on its own, after its launcher.
    stop();
    Child* child = m_child.release();
    child->setParent(QCoreApplication::instance());
    QObject::connect(&child->process, &QProcess::finished, child, &QObject::deleteLater);
}

} // namespace orvane
