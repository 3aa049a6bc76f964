// Cost of one "?V" exchange through ControllerLink against the simulator on a
// pseudo-terminal, beside a minimal blocking termios client doing the same
// exchanges with the same simulator. The clients take turns A-B-B-A over the
// rounds; prints wall and CPU time per exchange for each and their ratios.

#include "benchlink.h"
#include "logic/link/protocol.h"
#include "machineload.h"
#include "processtimes.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace tarnix;

namespace {

constexpr int kReplyTimeoutMs = 2000;
constexpr int kWarmUpExchanges = 10;

void sleepMicroseconds(long microseconds)
{
    timespec left{microseconds / 1000000, (microseconds % 1000000) * 1000};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
    }
}

// Plain open, write, poll and read on the device: the least a client can do.
// It may wait a given time before each command, as a client that takes
// longer to turn around between a reply and its next command would.
class TermiosClient {
public:
    TermiosClient(const QString& device, long turnaroundMicroseconds)
        : m_fd(::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY))
        , m_turnaround(turnaroundMicroseconds)
    {
        termios settings{};
        if (m_fd < 0 || tcgetattr(m_fd, &settings) != 0) {
            close();
            return;
        }
        cfmakeraw(&settings);
        cfsetispeed(&settings, B9600);
        cfsetospeed(&settings, B9600);
        tcsetattr(m_fd, TCSANOW, &settings);
        tcflush(m_fd, TCIOFLUSH);
    }
    ~TermiosClient() { close(); }
    TermiosClient(const TermiosClient&) = delete;
    TermiosClient& operator=(const TermiosClient&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // The wait before each command as it really was (a sleep overruns a little).
    double meanTurnaroundSeconds() const { return m_exchanges ? m_sleptSeconds / m_exchanges : 0; }

    // Writes the command and CR and reads until the reply ends with LF.
    bool exchange(const std::string& command)
    {
        ++m_exchanges;
        if (m_turnaround > 0) {
            const testing::Stopwatch slept;
            sleepMicroseconds(m_turnaround);
            m_sleptSeconds += slept.seconds();
        }
        const std::string line = command + '\r';
        if (::write(m_fd, line.data(), line.size()) != ssize_t(line.size()))
            return false;
        std::string reply;
        char chunk[256];
        while (reply.empty() || reply.back() != '\n') {
            pollfd input{m_fd, POLLIN, 0};
            if (poll(&input, 1, kReplyTimeoutMs) <= 0)
                return false;
            const ssize_t count = ::read(m_fd, chunk, sizeof chunk);
            if (count <= 0)
                return false;
            reply.append(chunk, std::size_t(count));
        }
        return true;
    }

private:
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int m_fd;
    long m_turnaround;
    int m_exchanges = 0;
    double m_sleptSeconds = 0;
};

// What one client's turns added up to.
struct ClientFigures {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    int exchanges = 0;
    int failures = 0;

    double wallMs() const { return wallSeconds * 1000 / exchanges; }
    double cpuMs() const { return cpuSeconds * 1000 / exchanges; }
};

// One turn of `count` timed exchanges after a few untimed ones.
template <typename Exchange>
void timeTurn(int count, ClientFigures& figures, Exchange&& exchange)
{
    for (int i = 0; i < kWarmUpExchanges; ++i)
        exchange();
    const double cpuBefore = testing::processCpuSeconds();
    const testing::Stopwatch stopwatch;
    for (int i = 0; i < count; ++i)
        if (!exchange())
            ++figures.failures;
    figures.wallSeconds += stopwatch.seconds();
    figures.cpuSeconds += testing::processCpuSeconds() - cpuBefore;
    figures.exchanges += count;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Per-exchange wall and CPU time of ControllerLink against a plain termios client."));
    parser.addHelpOption();
    const QCommandLineOption exchangesOption(QStringLiteral("exchanges"), QStringLiteral("Exchanges per client (default 2000)."), QStringLiteral("n"), QStringLiteral("2000"));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Rounds; each client has one turn a round, in the order A-B, B-A, A-B, ... (default 4)."), QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption noPaceOption(QStringLiteral("no-pace"), QStringLiteral("Let the simulator answer at once instead of at 9600 baud."));
    const QCommandLineOption delayOption(QStringLiteral("client-delay-us"),
        QStringLiteral("The termios client waits this long before each command (default 0)."), QStringLiteral("us"), QStringLiteral("0"));
    parser.addOptions({exchangesOption, roundsOption, noPaceOption, delayOption});
    parser.process(application);
    const int rounds = std::max(1, parser.value(roundsOption).toInt());
    const int perTurn = std::max(1, parser.value(exchangesOption).toInt() / rounds);
    const bool paced = !parser.isSet(noPaceOption);
    const long delayUs = std::max(0L, parser.value(delayOption).toLong());

    testing::SimulatorProcess simulator(bench::kBenchPort, paced ? QStringList{QStringLiteral("--pace")} : QStringList{});
    if (!bench::startSimulator(simulator))
        return 1;

    const QString query = protocol::speedQueryCommand();
    ClientFigures link;
    ClientFigures termios;
    double turnaroundSeconds = 0; // summed over the turns' mean waits
    const auto linkTurn = [&] {
        ControllerLink controllerLink;
        if (!bench::openLink(simulator, controllerLink))
            return false;
        controllerLink.setTimeouts({});
        timeTurn(perTurn, link, [&] {
            controllerLink.Exchange(query, protocol::LineReply, controllerLink.timeouts().lineReply);
            return controllerLink.blnReplyDone();
        });
        return true;
    };
    const auto termiosTurn = [&] {
        TermiosClient client(simulator.devicePath(), delayUs);
        if (!client.isOpen()) {
            std::fprintf(stderr, "termios client: cannot open %s\n", qPrintable(simulator.devicePath()));
            return false;
        }
        const std::string command = query.toStdString();
        timeTurn(perTurn, termios, [&] { return client.exchange(command); });
        turnaroundSeconds += client.meanTurnaroundSeconds();
        return true;
    };
    // A-B-B-A: each client goes first as often as second, so drift of the
    // machine's load and the cost of following the other fall on both alike.
    for (int round = 0; round < rounds; ++round) {
        const bool linkFirst = round % 2 == 0;
        if (!(linkFirst ? linkTurn() : termiosTurn()) || !(linkFirst ? termiosTurn() : linkTurn()))
            return 1;
    }

    std::printf("\"%s\" exchanges: %d per client in %d rounds (A-B-B-A), simulator %s\n", qPrintable(query),
        link.exchanges, rounds, paced ? "paced at 9600 baud" : "unpaced");
    if (delayUs > 0)
        std::printf("termios client waits %ld us before each command (%.0f us as slept)\n", delayUs,
            turnaroundSeconds / rounds * 1e6);
    std::printf("%-16s %18s %18s %8s\n", "", "wall ms/exchange", "CPU ms/exchange", "failed");
    std::printf("%-16s %18.4f %18.4f %8d\n", "ControllerLink", link.wallMs(), link.cpuMs(), link.failures);
    std::printf("%-16s %18.4f %18.4f %8d\n", "termios client", termios.wallMs(), termios.cpuMs(), termios.failures);
    std::printf("%-16s %18.3f %18.3f\n", "ratio", link.wallMs() / termios.wallMs(), link.cpuMs() / termios.cpuMs());
    std::printf("goal: wall ratio <= 1.1; %s\n", qPrintable(testing::machineLoad()));
    return link.failures + termios.failures == 0 ? 0 : 1;
}
