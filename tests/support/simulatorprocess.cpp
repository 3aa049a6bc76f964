/*
 * Runs the simulator executable as a child process through a launcher, always passing "--log" with
 * commands.log in the temporary folder ahead of the caller's options. start fails at once when the
 * temporary folder is not valid. stop, which the destructor also calls, waits up to kStopWaitMs
 * for the process to end. logLines and loggedCommands read that log back afterwards.
 */
#include "simulatorprocess.h"

#include <QDir>
#include <QFile>

namespace tarnix::testing {

namespace {
constexpr int kStopWaitMs = 30000;
} // namespace

// The executable's path is fixed when the tests are built, through BRELLSIM_PATH.
QString SimulatorProcess::executablePath() { return QStringLiteral(BRELLSIM_PATH); }

SimulatorProcess::SimulatorProcess(int portNumber, QStringList options)
    : m_port(portNumber)
    , m_options(std::move(options))
{
}

SimulatorProcess::~SimulatorProcess() { stop(); }

QString SimulatorProcess::logFilePath() const { return QDir(m_folder.path()).filePath(QStringLiteral("commands.log")); }

bool SimulatorProcess::start(QString* error, int timeoutMs)
{
    if (!m_folder.isValid()) {
        // `error` may be null; the reason is then dropped.
        if (error)
            *error = QStringLiteral("no temporary folder");
        return false;
    }
    return m_launcher.start(executablePath(), m_port, folder(),
                            QStringList{QStringLiteral("--log"), logFilePath()} + m_options, error, timeoutMs);
}

void SimulatorProcess::stop()
{
    // The test goes on once it has ended (its port entry removed).
    m_launcher.stop();
    // The result is ignored: stop returns once the process has ended or the 30 s have passed.
    m_launcher.waitForEnd(kStopWaitMs);
}

bool SimulatorProcess::isRunning() const { return m_launcher.isRunning(); }

bool SimulatorProcess::waitForExit(int timeoutMs) { return m_launcher.waitForEnd(timeoutMs); }

QStringList SimulatorProcess::logLines() const
{
    QFile file(logFilePath());
    // A log that cannot be opened gives an empty list; empty lines are skipped.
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
