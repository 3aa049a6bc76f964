// Time of one "?V" exchange through ControllerLink against the simulator on a
// pseudo-terminal, beside a minimal blocking termios client doing the same
// exchanges with the same simulator. Prints both and their ratio.

#include "benchlink.h"
#include "link/protocol.h"
#include "processtimes.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace tarnix;

namespace {

constexpr int kReplyTimeoutMs = 2000;
constexpr int kWarmUpExchanges = 10;

// Plain open, write, poll and read on the device: the least a client can do.
class TermiosClient {
public:
    explicit TermiosClient(const QString& device)
        : m_fd(::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY))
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

    bool isOpen() const { return m_fd >= 0; }

    // Writes the command and CR and reads until the reply ends with LF.
    bool exchange(const std::string& command)
    {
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
};

// Seconds taken by `count` exchanges; failed exchanges are counted.
template <typename Exchange>
double timeExchanges(int count, int* failures, Exchange&& exchange)
{
    for (int i = 0; i < kWarmUpExchanges; ++i)
        exchange();
    const testing::Stopwatch stopwatch;
    for (int i = 0; i < count; ++i)
        if (!exchange())
            ++*failures;
    return stopwatch.seconds();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Per-exchange time of ControllerLink against a plain termios client."));
    parser.addHelpOption();
    const QCommandLineOption exchangesOption(QStringLiteral("exchanges"), QStringLiteral("Exchanges per client (default 2000)."), QStringLiteral("n"), QStringLiteral("2000"));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Turns the two clients take (default 4)."), QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption noPaceOption(QStringLiteral("no-pace"), QStringLiteral("Let the simulator answer at once instead of at 9600 baud."));
    parser.addOptions({exchangesOption, roundsOption, noPaceOption});
    parser.process(application);
    const int rounds = std::max(1, parser.value(roundsOption).toInt());
    const int perRound = std::max(1, parser.value(exchangesOption).toInt() / rounds);
    const bool paced = !parser.isSet(noPaceOption);

    testing::SimulatorProcess simulator(bench::kBenchPort, paced ? QStringList{QStringLiteral("--pace")} : QStringList{});
    if (!bench::startSimulator(simulator))
        return 1;

    const QString query = protocol::speedQueryCommand();
    double linkSeconds = 0;
    double termiosSeconds = 0;
    int linkFailures = 0;
    int termiosFailures = 0;
    // The clients take turns on the one device, so drift of the machine's load falls on both.
    for (int round = 0; round < rounds; ++round) {
        {
            ControllerLink link;
            if (!bench::openLink(simulator, link))
                return 1;
            link.setTimeouts({});
            linkSeconds += timeExchanges(perRound, &linkFailures, [&] {
                link.Exchange(query, protocol::LineReply, link.timeouts().lineReply);
                return link.blnReplyDone();
            });
        }
        TermiosClient client(simulator.devicePath());
        if (!client.isOpen()) {
            std::fprintf(stderr, "termios client: cannot open %s\n", qPrintable(simulator.devicePath()));
            return 1;
        }
        termiosSeconds += timeExchanges(perRound, &termiosFailures, [&] { return client.exchange(query.toStdString()); });
    }

    const int total = perRound * rounds;
    const double linkMs = linkSeconds * 1000 / total;
    const double termiosMs = termiosSeconds * 1000 / total;
    std::printf("\"%s\" exchanges: %d per client in %d rounds, simulator %s\n", qPrintable(query), total, rounds,
        paced ? "paced at 9600 baud" : "unpaced");
    std::printf("ControllerLink: %.4f ms per exchange (%d failed)\n", linkMs, linkFailures);
    std::printf("termios client: %.4f ms per exchange (%d failed)\n", termiosMs, termiosFailures);
    std::printf("ratio ControllerLink / termios: %.3f (goal <= 1.1)\n", linkMs / termiosMs);
    return linkFailures + termiosFailures == 0 ? 0 : 1;
}
