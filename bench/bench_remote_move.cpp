// Time from a move asked for to the first byte of its move command on the
// pseudo-terminal: axis.move from a client on the socket beside the manual
// page's increment button (CmdRelativeAdd_0 / CmdRelativeSub_0), both moving
// X by 1 mm. Both make the manual page's checks and handshake first. Goal: the
// remote median within 1 ms of the button's.
//
// The component's serial device is a pseudo-terminal of this benchmark that
// passes everything on to the simulator's and notes, in a thread of its own,
// when each move command's first byte arrives.
//
// Options: --moves N per round (default 100), --rounds N (default 4, A-B-B-A).

#include "lineclient.h"
#include "remoteapplication.h"
#include "remotebench.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using orvane::remote::testing::LineClient;

// A pseudo-terminal between the component and the simulator's device.
class Tap {
public:
    ~Tap()
    {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
        for (int fd : {m_master, m_slave, m_device})
            if (fd >= 0)
                ::close(fd);
    }

    bool open(const QString& simulatorDevice)
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return false;
        m_path = QString::fromLocal8Bit(::ptsname(m_master));
        // Held open so that the line does not hang up while the component reopens it.
        m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
        m_device = ::open(QFile::encodeName(simulatorDevice).constData(), O_RDWR | O_NOCTTY);
        if (m_slave < 0 || m_device < 0)
            return false;
        termios raw{};
        ::tcgetattr(m_device, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_device, TCSANOW, &raw);
        m_thread = std::thread([this] { pass(); });
        return true;
    }

    const QString& path() const { return m_path; }

    // When the first move command after `since` arrived, waiting up to a second.
    std::optional<Clock::time_point> moveAfter(Clock::time_point since) const
    {
        for (int i = 0; i < 1000; ++i) {
            const Clock::time_point at{Clock::duration(m_lastMove.load())};
            if (at >= since)
                return at;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::nullopt;
    }

private:
    void pass()
    {
        char buffer[4096];
        pollfd both[2] = {{m_master, POLLIN, 0}, {m_device, POLLIN, 0}};
        while (m_running) {
            if (::poll(both, 2, 50) <= 0)
                continue;
            if (both[0].revents & POLLIN) {
                const ssize_t n = ::read(m_master, buffer, sizeof buffer);
                const auto now = Clock::now();
                if (n > 1 && buffer[0] == 'X' && (buffer[1] == '+' || buffer[1] == '-'))
                    m_lastMove = now.time_since_epoch().count();
                if (n > 0)
                    (void)!::write(m_device, buffer, std::size_t(n));
            }
            if (both[1].revents & POLLIN) {
                const ssize_t n = ::read(m_device, buffer, sizeof buffer);
                if (n > 0)
                    (void)!::write(m_master, buffer, std::size_t(n));
            }
        }
    }

    int m_master = -1;
    int m_slave = -1;
    int m_device = -1;
    QString m_path;
    std::atomic<bool> m_running = true;
    std::atomic<Clock::rep> m_lastMove = 0;
    std::thread m_thread;
};

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

int main(int argc, char* argv[])
{
    tarnix::testing::useOffscreenWithoutDisplay();
    orvane::remote::RemoteApplication application(argc, argv);
    const QStringList values = orvane::bench::readOptions(
        application, {{"moves", "Moves per round (default 100).", "100"}, {"rounds", "Rounds (default 4).", "4"}});
    const int moves = std::max(4, values[0].toInt() / 2 * 2);
    const int rounds = std::max(2, values[1].toInt());

    orvane::bench::RemoteBench bench({QStringLiteral("--time-scale"), QStringLiteral("1000"),
                                      QStringLiteral("--speed"), QStringLiteral("255")},
                                     false);
    Tap tap;
    if (!bench.startSimulator())
        return 1;
    if (!tap.open(bench.simulator().devicePath())) {
        std::fprintf(stderr, "the pseudo-terminal could not be opened\n");
        return 1;
    }
    if (!bench.startWindow(tap.path()))
        return 1;
    orvane::FrmMain& window = bench.window();
    auto* box = window.findChild<QComboBox*>(QStringLiteral("CboRelativePos_0"));
    auto* up = window.findChild<QPushButton*>(QStringLiteral("CmdRelativeAdd_0"));
    auto* down = window.findChild<QPushButton*>(QStringLiteral("CmdRelativeSub_0"));
    LineClient client;
    bool greeted = false;
    orvane::bench::RemoteBench::runScript([&] { greeted = client.connectTo(bench.socketPath()) && client.greet(); });
    if (box == nullptr || up == nullptr || down == nullptr || !greeted) {
        std::fprintf(stderr, "the manual page or the socket is missing\n");
        return 1;
    }

    std::vector<double> button, remote;
    int failures = 0;
    const auto byButton = [&] {
        for (int i = 0; i < moves; ++i) {
            box->setCurrentText(QStringLiteral("1"));
            // The box's repaint is not the button's cost: done before the clock starts.
            QCoreApplication::processEvents();
            const auto start = Clock::now();
            (i % 2 == 0 ? up : down)->click();
            if (const auto at = tap.moveAfter(start))
                button.push_back(milliseconds(*at - start));
            else
                ++failures;
        }
    };
    const auto byScript = [&] {
        orvane::bench::RemoteBench::runScript([&] {
            client.call(QStringLiteral("control.take"), {{QStringLiteral("note"), QStringLiteral("bench")}});
            for (int i = 0; i < moves; ++i) {
                const auto start = Clock::now();
                const QJsonObject answer = client.call(
                    QStringLiteral("axis.move"),
                    {{QStringLiteral("axis"), QStringLiteral("X")}, {QStringLiteral("by"), i % 2 == 0 ? 1 : -1}});
                const auto done = client.notification(QStringLiteral("op.done"), 10000);
                const auto at = tap.moveAfter(start);
                if (at && done && answer.contains(QLatin1String("result")))
                    remote.push_back(milliseconds(*at - start));
                else
                    ++failures;
            }
            client.call(QStringLiteral("control.release"));
        });
    };
    for (int round = 0; round < rounds; ++round) {
        if (round % 4 == 0 || round % 4 == 3) {
            byButton();
            byScript();
        } else {
            byScript();
            byButton();
        }
    }

    const double buttonMedian = orvane::bench::median(button);
    const double remoteMedian = orvane::bench::median(remote);
    std::printf("move X by 1 mm to its command's first byte on the pseudo-terminal: %d per kind in %d rounds "
                "(A-B-B-A), %s\n",
                moves * rounds, rounds, qPrintable(orvane::bench::loadAverage()));
    std::printf("                         median ms\n");
    std::printf("manual page button     %10.3f\n", buttonMedian);
    std::printf("axis.move (socket)     %10.3f\n", remoteMedian);
    std::printf("difference             %10.3f   ratio %.2f   failed %d\n", remoteMedian - buttonMedian,
                buttonMedian > 0 ? remoteMedian / buttonMedian : 0.0, failures);
    std::printf("goal: within 1 ms of the button: %s\n", remoteMedian - buttonMedian < 1.0 ? "met" : "NOT met");
    return failures == 0 ? 0 : 1;
}
