// Share of one core the position plot takes while it is shown and an axis
// moves, so that it redraws 20 times a second: the plot of the last minutes
// of a project on three axes, one a second, one of them moving, against the
// same event loop with the plot hidden. The plot runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.

#include "benchwidgets.h"

#include "journal/logic/positiontrace.h"
#include "journal/views/positionplotpanel.h"

#include "processtimes.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

using namespace orvane::journal;

namespace {

// The plot's span of moves of X, Y and R, one a second in turn, as a project
// run leaves them; then a long move of X that goes on while measuring.
void fill(PositionTrace& trace, qint64 now)
{
    std::array<std::optional<TracedAxis>, tarnix::kAxisCount> axes{};
    axes[0] = TracedAxis{1, 0.0};
    axes[1] = TracedAxis{4, 0.0};
    axes[3] = TracedAxis{3, 0.0};
    const qint64 start = now - PositionTrace::kDefaultSpanMs;
    trace.positionsRead(start, axes);
    std::array<double, 4> at{};
    const int moving[] = {0, 1, 3};
    for (int second = 0; second < PositionTrace::kDefaultSpanMs / 1000; ++second) {
        const int axis = moving[second % 3];
        tarnix::MotionReport move;
        move.axis = std::int16_t(axis);
        move.stageType = axis == 3 ? 3 : 1;
        move.requested = second % 2 ? 400 : -300;
        move.startedMs = start + second * 1000;
        move.positionBefore = at[std::size_t(axis)];
        move.source = QStringLiteral("project P cycle 1 step %1 repetition 1").arg(second % 7 + 1);
        trace.motionStarted(move, {0.0025, 7.7});
        move.endedMs = move.startedMs + 400;
        at[std::size_t(axis)] += move.requested * 0.0025;
        move.positionAfter = at[std::size_t(axis)];
        trace.motionEnded(move);
    }
    tarnix::MotionReport longMove;
    longMove.stageType = 1;
    longMove.requested = 1000000;
    longMove.startedMs = now;
    longMove.positionBefore = at[0];
    trace.motionStarted(longMove, {0.0025, 7.7});
}

// CPU share of the process over `seconds` of the event loop.
double cpuShare(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    const double cpuBefore = tarnix::testing::processCpuSeconds();
    const tarnix::testing::Stopwatch wall;
    loop.exec();
    return (tarnix::testing::processCpuSeconds() - cpuBefore) / wall.seconds();
}

} // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const double seconds = std::max(1.0, bench::numberOption(app, "seconds", "length of each measurement", 10));

    PositionTrace trace;
    fill(trace, QDateTime::currentMSecsSinceEpoch());
    QWidget window;
    window.resize(800, 460);
    PositionPlotPanel plot(trace, &window);
    plot.resize(768, 420);
    window.show();
    plot.hide();
    QApplication::processEvents();

    const double hidden = cpuShare(seconds);
    const int drawnHidden = plot.refreshCount();
    plot.show();
    QApplication::processEvents();
    const int before = plot.refreshCount();
    const double shown = cpuShare(seconds);
    const double rate = (plot.refreshCount() - before) / seconds;

    std::printf("position plot, X moving, %lld s of moves of three axes (%.0f s each)\n",
                PositionTrace::kDefaultSpanMs / 1000, seconds);
    std::printf("plot hidden: %6.2f %% of a core, %d redraws\n", hidden * 100, drawnHidden);
    std::printf("plot shown:  %6.2f %% of a core, %.1f redraws a second\n", shown * 100, rate);
    std::printf("the plot's own share: %.2f %% of a core (goal: under 1 %%)\n", (shown - hidden) * 100);
    return 0;
}
