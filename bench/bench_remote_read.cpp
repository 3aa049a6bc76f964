// Round trip of axis.read through the remote control (a client in another
// thread on the socket, the window's thread serving it from its event loop)
// beside the same read in process (the published properties axis.read
// reports). Goal: a median round trip under 0.2 ms.
//
// Options: --reads N per round (default 500), --rounds N (default 4, the two
// kinds taking turns A-B-B-A).

#include "lineclient.h"
#include "remoteapplication.h"
#include "remotebench.h"

#include <tarnix/brellrun.h>

#include <QApplication>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
using orvane::remote::testing::LineClient;

// Keeps fractions of a microsecond, since in-process reads are far below one.
double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

} // namespace

int main(int argc, char* argv[])
{
    tarnix::testing::useOffscreenWithoutDisplay();
    orvane::remote::RemoteApplication application(argc, argv);
    const QStringList values = orvane::bench::readOptions(
        application, {{"reads", "Reads per round (default 500).", "500"}, {"rounds", "Rounds (default 4).", "4"}});
    // At least 10 reads per round and 2 rounds, so that both kinds run first at least once.
    const int reads = std::max(10, values[0].toInt());
    const int rounds = std::max(2, values[1].toInt());

    orvane::bench::RemoteBench bench({QStringLiteral("--time-scale"), QStringLiteral("1000")});
    if (!bench.start())
        return 1;
    // The in-process reads use the component the window holds.
    const tarnix::BrellRun& component = *bench.window().BrellRun1();

    LineClient client;
    bool greeted = false;
    orvane::bench::RemoteBench::runScript([&] { greeted = client.connectTo(bench.socketPath()) && client.greet(); });
    if (!greeted) {
        std::fprintf(stderr, "no connection to %s\n", qPrintable(bench.socketPath()));
        return 1;
    }

    std::vector<double> remote, local;
    // Accumulates every value read and decides the exit code, so the in-process reads have a use.
    double sink = 0.0;
    const auto readInProcess = [&] {
        for (int i = 0; i < reads; ++i) {
            const auto start = Clock::now();
            // The same properties axis.read reports for axis X (index 0).
            sink += component.lngStep(0) + component.dblPos(0) + component.intRunUnit(0) + component.lngZeroPos(0)
                    + component.blnZeroFlag(0);
            local.push_back(microseconds(Clock::now() - start));
        }
    };
    const auto readRemotely = [&] {
        orvane::bench::RemoteBench::runScript([&] {
            const QJsonObject params{{QStringLiteral("axis"), QStringLiteral("X")}};
            for (int i = 0; i < reads; ++i) {
                const auto start = Clock::now();
                const QJsonObject answer = client.call(QStringLiteral("axis.read"), params);
                // The time is recorded before the answer is checked, so failed reads count in the
                // figures too.
                remote.push_back(microseconds(Clock::now() - start));
                if (!answer.contains(QLatin1String("result")))
                    std::fprintf(stderr, "a read failed\n");
            }
        });
    };
    // Rounds 0 and 3 of each group of four read in process first, and rounds 1 and 2 read remotely
    // first. With 4 rounds, each kind goes first twice.
    for (int round = 0; round < rounds; ++round) {
        if (round % 4 == 0 || round % 4 == 3) {
            readInProcess();
            readRemotely();
        } else {
            readRemotely();
            readInProcess();
        }
    }

    const double remoteMedian = orvane::bench::median(remote);
    const double localMedian = orvane::bench::median(local);
    std::printf("axis.read: %d per kind in %d rounds (A-B-B-A), %s\n", reads * rounds, rounds,
                qPrintable(orvane::bench::loadAverage()));
    std::printf("                          median us    90th percentile us\n");
    // Takes a copy because it sorts. The element at size × 9 / 10 is used, e.g. index 1800 of
    // 2000.
    auto p90 = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() * 9 / 10];
    };
    std::printf("remote round trip      %12.2f %16.2f\n", remoteMedian, p90(remote));
    std::printf("in-process read        %12.3f %16.3f\n", localMedian, p90(local));
    // Guarded for a zero in-process median, which would otherwise divide by zero.
    std::printf("ratio remote/in-process %11.0f\n", localMedian > 0 ? remoteMedian / localMedian : 0.0);
    std::printf("goal: remote median < 200 us: %s\n", remoteMedian < 200.0 ? "met" : "NOT met");
    return sink < 0 ? 2 : 0;
}
