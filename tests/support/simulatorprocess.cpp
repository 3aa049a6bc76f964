#include "simulatorprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

namespace tarnix::testing {

namespace {
constexpr auto kDeviceLinePrefix = "DEVICE ";
constexpr int kStopWaitMs = 3000;
} // namespace

QString SimulatorProcess::executablePath() { return QStringLiteral(BRELLSIM_PATH); }

SimulatorProcess::SimulatorProcess(int portNumber, QStringList options)
    : m_port(portNumber)
    , m_options(std::move(options))
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

SimulatorProcess::~SimulatorProcess() { stop(); }

QString SimulatorProcess::logFilePath() const { return QDir(m_folder.path()).filePath(QStringLiteral("commands.log")); }

bool SimulatorProcess::start(QString* error, int timeoutMs)
{
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        stop();
        return false;
    };
    if (!m_folder.isValid())
        return fail(QStringLiteral("no temporary folder"));
    m_process.start(executablePath(),
        QStringList{QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--folder"), folder(),
            QStringLiteral("--log"), logFilePath()}
            + m_options);
    if (!m_process.waitForStarted(timeoutMs))
        return fail(QStringLiteral("brellsim did not start: ") + m_process.errorString());
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || !m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            return fail(QStringLiteral("brellsim named no device"));
    }
    const QString line = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    if (!line.startsWith(QLatin1String(kDeviceLinePrefix)))
        return fail(QStringLiteral("unexpected first line from brellsim: ") + line);
    m_device = line.mid(int(qstrlen(kDeviceLinePrefix)));
    return true;
}

void SimulatorProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(kStopWaitMs)) {
        m_process.kill();
        m_process.waitForFinished(kStopWaitMs);
    }
}

bool SimulatorProcess::isRunning() const { return m_process.state() != QProcess::NotRunning; }

bool SimulatorProcess::waitForExit(int timeoutMs)
{
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}

QStringList SimulatorProcess::logLines() const
{
    QFile file(logFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList SimulatorProcess::loggedCommands() const
{
    QStringList commands;
    for (const QString& line : logLines())
        commands << line.section(u' ', 1);
    return commands;
}

} // namespace tarnix::testing
