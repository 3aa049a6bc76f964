// brellsim: the six-axis stepper controller on a pseudo-terminal, for tests,
// benchmarks and trying the programs without the hardware.

#include "controllerline.h"
#include "controllermodel.h"
#include "demoparameterfile.h"
#include "logic/link/serialportmap.h"
#include "parameterfilename.h"
#include "profilefile.h"
#include "pseudoterminal.h"
#include "simoptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

using namespace brellsim;

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

void onStopSignal(int signalNumber) { g_stopSignal = signalNumber; }

// Seconds since the simulator started, on a clock that only goes forward.
double secondsNow()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The entry "COM<n>" of SerialPorts.ini names the device while the simulator runs.
class PortRegistration {
public:
    PortRegistration(int port, const QString& folder, const QString& devicePath)
        : m_port(port)
        , m_file(QDir(folder).filePath(QLatin1String(tarnix::kPortMapFileName)))
    {
        if (m_port > 0) {
            m_written = tarnix::WriteIniValue(QLatin1String(tarnix::kPortMapSection), tarnix::portMapKey(m_port),
                                              devicePath, m_file);
            m_registered = m_written;
        }
    }
    ~PortRegistration()
    {
        if (!m_registered)
            return;
        const tarnix::FileWrite removed =
            tarnix::RemoveIniValue(QLatin1String(tarnix::kPortMapSection), tarnix::portMapKey(m_port), m_file);
        if (!removed)
            std::fprintf(stderr, "cannot remove the port's entry from %s: %s\n", qPrintable(m_file),
                         qPrintable(removed.failure));
    }
    bool failed() const { return m_port > 0 && !m_registered; }
    const QString& failure() const { return m_written.failure; }
    const QString& file() const { return m_file; }

private:
    int m_port;
    QString m_file;
    bool m_registered = false;
    tarnix::FileWrite m_written;
};

class CommandLog {
public:
    explicit CommandLog(const QString& path)
        : m_file(path.isEmpty() ? nullptr : std::fopen(QFile::encodeName(path).constData(), "a"))
    {
    }
    ~CommandLog()
    {
        if (m_file)
            std::fclose(m_file);
    }
    bool failed(const QString& path) const { return !path.isEmpty() && !m_file; }
    void write(double time, const QByteArray& command)
    {
        if (!m_file)
            return;
        std::fprintf(m_file, "%.6f %s\n", time, command.constData());
        std::fflush(m_file);
    }

private:
    std::FILE* m_file;
};

void installStopSignals(sigset_t* waitMask)
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signalNumber, &action, nullptr);
        sigaddset(&blocked, signalNumber);
    }
    std::signal(SIGPIPE, SIG_IGN);
    // A test that crashes takes its simulator with it rather than leaving it registered and running.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The signals are let in only while poll waits, so none is missed between a check and the wait.
    sigprocmask(SIG_BLOCK, &blocked, waitMask);
}

// Serves the device until a stop signal, or until the hang-up fault strikes.
void serve(PseudoTerminal& terminal, ControllerModel& model, ControllerLine& line, CommandLog& log,
    const FaultMode& fault, const sigset_t& waitMask)
{
    std::optional<double> hangupAt;
    char input[512];
    while (!g_stopSignal) {
        const double now = secondsNow();
        for (const ReceivedCommand& received : line.advance(now))
            log.write(received.at, received.command);

        const QByteArray due = line.due(now);
        bool outputBlocked = false;
        if (!due.isEmpty()) {
            const ssize_t written = ::write(terminal.masterFd(), due.constData(), std::size_t(due.size()));
            if (written > 0)
                line.drop(written);
            outputBlocked = written < due.size();
        }

        if (fault.kind == FaultKind::HangupInMotion) {
            if (!hangupAt && model.inMotion())
                hangupAt = now + (*model.nextEventTime() - now) / 2;
            if (hangupAt && now >= *hangupAt)
                return;
        }

        // While the device takes no more output, only its becoming writable wakes us for it.
        std::optional<double> wakeAt = line.nextEvent(outputBlocked);
        if (hangupAt && (!wakeAt || *hangupAt < *wakeAt))
            wakeAt = hangupAt;
        timespec timeout{};
        if (wakeAt) {
            const double wait = std::max(0.0, *wakeAt - now);
            timeout.tv_sec = time_t(wait);
            timeout.tv_nsec = long((wait - std::floor(wait)) * 1e9);
        }
        pollfd master{terminal.masterFd(), short(POLLIN | (outputBlocked ? POLLOUT : 0)), 0};
        const int ready = ppoll(&master, 1, wakeAt ? &timeout : nullptr, &waitMask);
        if (ready < 0 && errno != EINTR)
            return;
        if (ready <= 0)
            continue;
        if (master.revents & POLLIN) {
            // What was read starts to cross the line now; the next pass hands it on once it has arrived.
            const ssize_t count = ::read(terminal.masterFd(), input, sizeof input);
            if (count > 0)
                line.write(QByteArray(input, count), secondsNow());
        } else if (master.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            // The simulator holds the slave open, so this is not a client going away; do not spin on it.
            usleep(20000);
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(BRELLSIM_VERSION));
    // The component's files: beside the simulator when it is portable, the
    // user's component folder when installed, or the folder given.
    const tarnix::FilePlaces defaultPlaces = tarnix::FilePlaces::forProgram(
        QCoreApplication::applicationDirPath(), QString::fromLatin1(tarnix::kComponentParty));
    QString message;
    bool helpOnly = false;
    const auto options = parseOptions(application.arguments(), defaultPlaces.configFolder, &message, &helpOnly);
    if (!options) {
        std::fprintf(helpOnly ? stdout : stderr, "%s\n", qPrintable(message));
        return helpOnly ? 0 : 2;
    }
    const tarnix::FilePlaces places =
        options->folderGiven ? tarnix::FilePlaces::inFolder(options->folder) : defaultPlaces;
    if (options->port != 0 || options->demoParameters) {
        // The folder made, and a port map shared by the system copied to the
        // user's folder before the entry goes in.
        if (places.writePath(QLatin1String(tarnix::kPortMapFileName), &message).isEmpty()) {
            std::fprintf(stderr, "cannot write the port map: %s\n", qPrintable(message));
            return 1;
        }
    }

    ControllerModel model(options->timeScale);
    model.setSpeed(options->speed);
    for (const auto& [axis, steps] : options->positions)
        model.setPosition(axis, steps);
    for (const auto& [axis, limit] : options->limits)
        model.setLimit(axis, limit);
    ControllerLine line(model, options->fault, options->paced);
    CommandLog log(options->logFile);
    if (log.failed(options->logFile)) {
        std::fprintf(stderr, "cannot write the log %s\n", qPrintable(options->logFile));
        return 1;
    }

    if (options->demoParameters) {
        const QString file = tarnix::parameterFilePath(options->folder, options->port);
        if (!QFileInfo::exists(places.readPath(tarnix::parameterFileName(options->port)))) {
            if (const tarnix::FileWrite written = tarnix::writeDemoParameterFile(options->folder, options->port);
                !written) {
                std::fprintf(stderr, "cannot write the demo parameter file %s: %s\n", qPrintable(file),
                             qPrintable(written.failure));
                return 1;
            }
        }
    }

    sigset_t waitMask;
    installStopSignals(&waitMask);
    // Wake at the character times themselves, not up to the default 50 µs later.
    prctl(PR_SET_TIMERSLACK, 1UL);

    PseudoTerminal terminal;
    if (!terminal.open(&message)) {
        std::fprintf(stderr, "no pseudo-terminal: %s\n", qPrintable(message));
        return 1;
    }
    PortRegistration registration(options->port, options->folder, terminal.slavePath());
    if (registration.failed()) {
        std::fprintf(stderr, "cannot register the port in %s: %s\n", qPrintable(registration.file()),
                     qPrintable(registration.failure()));
        return 1;
    }
    std::printf("DEVICE %s\n", qPrintable(terminal.slavePath()));
    std::fflush(stdout);

    secondsNow(); // the log's times count from here
    serve(terminal, model, line, log, options->fault, waitMask);
    terminal.close();
    return 0;
}
