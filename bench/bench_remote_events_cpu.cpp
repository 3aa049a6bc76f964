// Processor time of the window's thread while 8 clients are subscribed to
// positions at 50 Hz during a move of several seconds, beside the same move
// with nobody subscribed. Goal: under 2 % of a core with the 8 clients.
//
// The window (component, auto-run, remote control) runs in this process, as
// in the program; each client is a thread of its own reading its events,
// measured apart. One of them owns control and makes the move.
//
// Options: --seconds S, the length of the move (default 5); --clients N
// (default 8); --rate HZ (default 50).

#include "lineclient.h"
#include "remoteapplication.h"
#include "remotebench.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <pthread.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using orvane::remote::testing::LineClient;

// Reads the given clock (here a thread's CPU-time clock from pthread_getcpuclockid) and converts
// it to seconds, e.g. 3 s and 250000000 ns give 3.25. If clock_gettime fails, the zeroed timespec
// yields 0.
double threadSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// User and system time of a thread of this process, in seconds (clock ticks).
std::pair<double, double> userAndSystem(pid_t thread)
{
    // If the stat file cannot be opened, both times are 0, and the kernel share computed later
    // falls back to 0.
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(thread));
    if (!stat.open(QIODevice::ReadOnly))
        return {0.0, 0.0};
    const QByteArray text = stat.readAll();
    // The command name in the second field is in parentheses and may contain spaces, so the split
    // starts two characters past the last ')'. The state field is then index 0, which makes
    // indices 11 and 12 the utime and stime fields.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Those counts are clock ticks, e.g. 25 ticks at 100 per second is 0.25 s. A missing field
    // reads as 0 through value().
    const double tick = double(sysconf(_SC_CLK_TCK));
    return {fields.value(11).toDouble() / tick, fields.value(12).toDouble() / tick};
}

// Results of one measured move. Wall seconds are the divisor of both percentages. clientsPercent
// is the listeners' CPU time added together, and eventsPerClientPerSecond averages over the
// subscribers.
struct Figures {
    double systemShare = 0.0; // of the window thread's time, in the kernel
    double windowPercent = 0.0;
    double clientsPercent = 0.0;
    double seconds = 0.0;
    double eventsPerClientPerSecond = 0.0;
};

} // namespace

int main(int argc, char* argv[])
{
    tarnix::testing::useOffscreenWithoutDisplay();
    orvane::remote::RemoteApplication application(argc, argv);
    const QStringList values = orvane::bench::readOptions(application,
                                                          {{"seconds", "Length of the move (default 5).", "5"},
                                                           {"clients", "Subscribed clients (default 8).", "8"},
                                                           {"rate", "Position events per second (default 50).", "50"}});
    const double seconds = std::max(1.0, values[0].toDouble());
    const int clientCount = std::clamp(values[1].toInt(), 1, 15);
    const double rate = std::clamp(values[2].toDouble(), 1.0, 100.0);

    orvane::bench::RemoteBench bench({});
    if (!bench.start())
        return 1;
    // main runs on the window's thread, so its CPU clock and its kernel thread id are taken here.
    // The id is used for the /proc reads.
    clockid_t windowClock{};
    pthread_getcpuclockid(pthread_self(), &windowClock);
    const pid_t windowThread = gettid();

    // Speed number 12: 13 * 22000 / 720 = 397 steps per second.
    const double stepsPerSecond = 13.0 * 22000.0 / 720.0;
    // Whole steps of 0.0025 mm, so that the way back ends exactly at 0.
    const double millimetres = std::min(36000.0, std::round(seconds * stepsPerSecond)) * 0.0025;
    std::vector<std::unique_ptr<LineClient>> clients;
    bool ready = true;
    // With the default 5 s, 5 × 397.2 rounds to 1986 steps, i.e. 4.965 mm. The cap of 36000 steps
    // limits the move to 90 mm.
    orvane::bench::RemoteBench::runScript([&] {
        // Creates clientCount + 1 clients: index 0 owns control and makes the moves, and indices 1
        // to clientCount only subscribe. After one failure, the && stops further connects, but the
        // loop still creates the clients.
        for (int i = 0; i <= clientCount; ++i) {
            clients.push_back(std::make_unique<LineClient>());
            ready = ready && clients.back()->connectTo(bench.socketPath()) && clients.back()->greet();
        }
        LineClient& owner = *clients.front();
        owner.call(QStringLiteral("control.take"), {{QStringLiteral("note"), QStringLiteral("bench")}});
        // Speed number 12 is the one the steps-per-second figure above is based on.
        owner.call(QStringLiteral("speed.set"), {{QStringLiteral("number"), 12}});
    });
    if (!ready) {
        std::fprintf(stderr, "the clients could not connect\n");
        return 1;
    }

    // Flipped after each measurement, so the second move goes back by the same distance to where
    // the first began.
    double direction = 1.0;
    const auto measure = [&](bool subscribed) {
        Figures f;
        std::atomic<bool> moving = true;
        std::atomic<long> events = 0;
        std::atomic<long long> clientNanoseconds = 0;
        std::vector<std::thread> listeners;
        orvane::bench::RemoteBench::runScript([&] {
            if (subscribed) {
                // Subscriptions are made before any listener starts reading, so every listener
                // receives events from the start of the move.
                for (int i = 1; i <= clientCount; ++i)
                    clients[std::size_t(i)]->call(QStringLiteral("subscribe"),
                                                  {{QStringLiteral("topics"), QJsonArray{QStringLiteral("position")}},
                                                   {QStringLiteral("rate"), rate}});
                for (int i = 1; i <= clientCount; ++i)
                    listeners.emplace_back([&, i] {
                        clockid_t own{};
                        pthread_getcpuclockid(pthread_self(), &own);
                        const double start = threadSeconds(own);
                        // moving is checked only between calls, so a listener leaves only after
                        // its current countNotifications call returns.
                        while (moving)
                            events += clients[std::size_t(i)]->countNotifications(QStringLiteral("event.position"), 200);
                        clientNanoseconds += static_cast<long long>((threadSeconds(own) - start) * 1e9);
                    });
            }
            LineClient& owner = *clients.front();
            const double cpuBefore = threadSeconds(windowClock);
            const auto [userBefore, systemBefore] = userAndSystem(windowThread);
            const auto wallBefore = Clock::now();
            // Uses the owner, client 0, which holds control. The wait for op.done is seconds ×
            // 4000 + 10000, e.g. 30000 for 5 s.
            const QJsonObject answer = owner.call(
                QStringLiteral("axis.move"),
                {{QStringLiteral("axis"), QStringLiteral("X")}, {QStringLiteral("by"), direction * millimetres}});
            // A failed move is only reported; the figures are still computed and printed.
            if (!answer.contains(QLatin1String("result")) || !owner.notification(QStringLiteral("op.done"),
                                                                                  int(seconds * 4000) + 10000))
                std::fprintf(stderr, "the move did not run: %s\n",
                             qPrintable(orvane::remote::testing::errorMessage(answer)));
            f.seconds = std::chrono::duration<double>(Clock::now() - wallBefore).count();
            // For example, 0.05 s of thread CPU over a 5 s move gives 1 % of a core.
            f.windowPercent = (threadSeconds(windowClock) - cpuBefore) / f.seconds * 100.0;
            const auto [userAfter, systemAfter] = userAndSystem(windowThread);
            const double both = (userAfter - userBefore) + (systemAfter - systemBefore);
            // Tick counters are coarse and may not advance during a light move; the zero check
            // avoids dividing by zero.
            f.systemShare = both > 0 ? (systemAfter - systemBefore) / both * 100.0 : 0.0;
            // Listeners are stopped and joined before the unsubscribe calls, so no listener is
            // still reading a client while that client is used for a call.
            moving = false;
            for (std::thread& t : listeners)
                t.join();
            if (subscribed)
                for (int i = 1; i <= clientCount; ++i)
                    clients[std::size_t(i)]->call(QStringLiteral("unsubscribe"),
                                                  {{QStringLiteral("topics"), QJsonArray{QStringLiteral("position")}}});
        });
        direction = -direction;
        // Summed across all subscribers, e.g. 8 clients at 0.5 % each give 4 %. Without
        // subscribers no listener ran, so this is 0.
        f.clientsPercent = double(clientNanoseconds) / 1e9 / f.seconds * 100.0;
        f.eventsPerClientPerSecond = double(events) / clientCount / f.seconds;
        return f;
    };

    // The quiet run comes first and moves forward; the loaded run then moves back.
    const Figures quiet = measure(false);
    const Figures loaded = measure(true);
    std::printf("a move of X by %.2f mm, %s\n", millimetres, qPrintable(orvane::bench::loadAverage()));
    std::printf("                                  seconds   window thread %% of a core (in kernel)   clients %%   "
                "events/s each\n");
    std::printf("nobody subscribed              %9.2f %18.3f  (%3.0f %%)\n", quiet.seconds, quiet.windowPercent,
                quiet.systemShare);
    std::printf("%d clients, positions at %.0f Hz %8.2f %18.3f  (%3.0f %%) %14.3f %12.1f\n", clientCount, rate,
                loaded.seconds, loaded.windowPercent, loaded.systemShare, loaded.clientsPercent,
                loaded.eventsPerClientPerSecond);
    std::printf("goal: the window thread under 2 %% of a core with the %d clients: %s\n", clientCount,
                loaded.windowPercent < 2.0 ? "met" : "NOT met");
    return 0;
}
