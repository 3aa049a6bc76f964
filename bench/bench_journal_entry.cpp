// Cost of one motion-log entry on the window's thread: the journal's answer
// to the component's motionEnded (the JSON line, its one write to the day's
// file, the position trust, the plot's data), with the log panel never shown,
// and with the panel shown and full (10000 entries), where each entry also
// reaches the table: alone, and followed by the repaint of the table it
// causes; the write of the position trust's file, which follows a burst
// of entries; and the opening of the log panel over a busy day's log, read
// in the background: the longest the window's thread is held meanwhile.

#include "benchwidgets.h"

#include "journal/logic/motionjournal.h"
#include "journal/views/motionlogpanel.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace orvane::journal;

namespace {

class StillDevice final : public JournalDevice {
public:
    std::int16_t port() const override { return 1; }
    std::int16_t stageType(int) const override { return 1; }
    std::int32_t steps(int) const override { return 400; }
    double position(int) const override { return 1.0; }
    std::int32_t referenceZero(int) const override { return 0; }
    double unitPerStep(int) const override { return 0.0025; }
    double unitsPerSecond(int) const override { return 7.7; }
};

tarnix::MotionReport entry(int i)
{
    tarnix::MotionReport report;
    report.endedMs = QDateTime::currentMSecsSinceEpoch();
    report.startedMs = report.endedMs - 130;
    report.port = 1;
    report.axis = std::int16_t(i % 3);
    report.requested = 400;
    report.stepsBefore = i * 400;
    report.stepsAfter = (i + 1) * 400;
    report.positionBefore = i;
    report.positionAfter = i + 1;
    report.stageType = 1;
    report.speed = 100;
    report.source = QStringLiteral("project 样品 cycle %1 step 2 repetition 3").arg(i);
    report.positionRead = true;
    return report;
}

// Microseconds per entry for each batch of `batch` entries.
template <typename Each>
std::vector<double> timeBatches(int batches, int batch, Each each)
{
    std::vector<double> perEntry;
    int i = 0;
    for (int b = 0; b < batches; ++b) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < batch; ++k)
            each(i++);
        const auto elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start);
        perEntry.push_back(elapsed.count() / batch);
    }
    std::sort(perEntry.begin(), perEntry.end());
    return perEntry;
}

void print(const char* name, const std::vector<double>& perEntry)
{
    std::printf("%-44s %10.1f %10.1f %10.1f\n", name, perEntry.front(), perEntry[perEntry.size() / 2], perEntry.back());
}

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const int entries = std::max(100, int(bench::numberOption(app, "entries", "entries per configuration", 20000)));
    constexpr int kBatches = 20;
    const int batch = entries / kBatches;

    QTemporaryDir folder;
    StillDevice device;
    std::printf("one motion-log entry on the window's thread, microseconds (%d entries in %d batches)\n", entries,
                kBatches);
    std::printf("%-44s %10s %10s %10s\n", "", "best", "median", "worst");
    {
        MotionJournal journal(device, {folder.filePath("quiet/logs"), folder.filePath("quiet/PositionTrust.ini")});
        print("log panel never shown", timeBatches(kBatches, batch, [&](int i) { journal.motionEnded(entry(i)); }));
        // The position trust's file, written at most once a second while
        // read-backs come: atomically, through to the disk.
        print("position trust written (at most once a second)", timeBatches(kBatches, 5, [&](int i) {
                  journal.motionEnded(entry(i));
                  if (!journal.trust().flush())
                      qFatal("the position trust could not be written");
              }));
    }
    {
        MotionJournal journal(device, {folder.filePath("shown/logs"), folder.filePath("shown/PositionTrust.ini")});
        for (int i = 0; i < MotionLogModel::kDefaultCapacity; ++i)
            journal.motionEnded(entry(i));
        journal.loadRecentEntries();
        while (!journal.recentEntriesLoaded())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        MotionLogPanel panel(journal.model());
        panel.resize(940, 400);
        panel.show();
        QApplication::processEvents();
        // Entries faster than the window repaints: the repaints fall together.
        print("log panel shown and full", timeBatches(kBatches, batch, [&](int i) { journal.motionEnded(entry(i)); }));
        QApplication::processEvents();
        // Each entry followed by the repaint of the table it causes.
        print("log panel shown and full, with its repaint", timeBatches(kBatches, 10, [&](int i) {
                  journal.motionEnded(entry(i));
                  QApplication::processEvents();
              }));
    }
    std::printf("goal: under 50 microseconds\n");

    // A busy day: the log's whole 50 MB in parts of 5 MB.
    constexpr int dayEntries = 120000;
    {
        MotionLogWriter writer(folder.filePath("busy/logs"));
        for (int i = 0; i < dayEntries; ++i)
            if (!writer.append(entry(i)))
                qFatal("the motion log could not be written");
    }
    std::printf("opening the log panel over %d entries in %lld files, milliseconds\n", dayEntries,
                static_cast<long long>(motionLogFiles(folder.filePath("busy/logs")).size()));
    std::printf("%-44s %10s %10s %10s\n", "", "command", "held", "filled");
    for (int round = 0; round < 3; ++round) {
        MotionJournal journal(device, {folder.filePath("busy/logs"), folder.filePath("busy/PositionTrust.ini")});
        MotionLogPanel panel(journal.model());
        panel.resize(940, 400);
        panel.show();
        QApplication::processEvents();
        using Clock = std::chrono::steady_clock;
        // The window's thread is held as long as the gap between two turns of its event loop.
        double held = 0;
        Clock::time_point lastTurn = Clock::now();
        QTimer turns;
        QObject::connect(&turns, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            held = std::max(held, std::chrono::duration<double, std::milli>(now - lastTurn).count());
            lastTurn = now;
        });
        turns.start(1);
        const Clock::time_point start = Clock::now();
        journal.loadRecentEntries();
        const double command = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        lastTurn = Clock::now();
        while (!journal.recentEntriesLoaded())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents(); // the table's repaint with the entries
        const double filled = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        held = std::max({held, command, std::chrono::duration<double, std::milli>(Clock::now() - lastTurn).count()});
        std::printf("%-44s %10.1f %10.1f %10.1f\n", "log panel opened", command, held, filled);
    }
    std::printf("goal: the window's thread held under 100 milliseconds\n");
    return 0;
}
