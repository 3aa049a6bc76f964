// Time of the travel-range check of auto-run projects:
//  1. closed form on 100 steps with cycles and running times of 2147483647;
//  2. closed form and repetition-by-repetition form on the largest project
//     the latter finishes in a few seconds, and their ratio.

#include "machineload.h"
#include "projectcheck.h"
#include "stepwiserangecheck.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <chrono>
#include <cstdio>

using namespace orvane::autorun;

namespace {

// X: translation stage of 100 mm at 0.0025 mm per step, in millimetres;
// steps alternate up and down so that the project stays in range.
AutoRunProject project(int steps, const QString& cycles, const QString& repetitions, const QString& displacement)
{
    // Only the first of the six axis flags is set. The start of 50 lies in the middle of the 100
    // mm travel.
    AutoRunProject r;
    r.strAxisFlags = "100000";
    r.strTotalCycles = cycles;
    r.strStartPos = {"50", "0", "0", "0", "0", "0"};
    r.strUnit = {"0", "0", "0", "0", "0", "0"};
    r.strStepCount = QString::number(steps);
    r.resizeSteps(steps);
    for (int s = 0; s < steps; ++s) {
        r.strSteps[StepAxis][std::size_t(s)] = "0";
        // Even steps move by +displacement and odd steps by -displacement, so each pair cancels
        // and the position never drifts toward a limit however many cycles run.
        r.strSteps[StepDisplacement][std::size_t(s)] = (s % 2 == 0 ? QString() : QStringLiteral("-")) + displacement;
        r.strSteps[StepSpeed][std::size_t(s)] = "100";
        r.strSteps[StepDelay][std::size_t(s)] = "0";
        r.strSteps[StepRunningTime][std::size_t(s)] = repetitions;
    }
    return r;
}

TravelInput input(int steps)
{
    TravelInput in;
    // Axis 0 is a translation stage of 100 mm at 0.0025 mm per step; every row names X-Axis.
    in.axes[0] = {StageTranslation, 100, 0.0025, 0, 0, 0};
    in.startBoxes = {"50", "0", "0", "0", "0", "0"};
    in.rowAxisCells.assign(std::size_t(steps), QStringLiteral("X-Axis"));
    return in;
}

template <typename Check>
double millisecondsPerCheck(Check check, int times)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        check();
    // Returns the mean duration of one call in milliseconds, the total divided by `times`.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / times;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Time of the travel-range check of auto-run projects."));
    parser.addHelpOption();
    const QCommandLineOption cyclesOption(QStringLiteral("cycles"),
        QStringLiteral("Cycles of the project both forms check (default 25000; 100 steps of 20 repetitions each)."),
        QStringLiteral("n"), QStringLiteral("25000"));
    parser.addOption(cyclesOption);
    parser.process(application);

    const int steps = 100;
    const TravelInput in = input(steps);
    // Displacements of 0.00000001 with the largest cycle and repetition counts keep the project in
    // range, so the closed form must accept it.
    const AutoRunProject largest = project(steps, "2147483647", "2147483647", "0.00000001");
    bool passed = true;
    // An empty optional means the project is in range. `passed` stays true only if all 100 checks
    // return no message.
    const double closedLargest = millisecondsPerCheck([&] { passed = !CheckTravelRange(largest, in, 1) && passed; }, 100);
    std::printf("closed form, %d steps, cycles and running times 2147483647: %.4f ms per check (goal < 10 ms), %s\n", steps,
        closedLargest, passed ? "passes" : "REFUSED");

    const QString cycles = parser.value(cyclesOption);
    const AutoRunProject medium = project(steps, cycles, "20", "0.5");
    // The number of positions the stepwise form visits: with the default, 25000 × 100 × 20 =
    // 50,000,000.
    const double repetitions = cycles.toDouble() * steps * 20;
    std::optional<tarnix::Message> closedVerdict, stepwiseVerdict;
    const double closed = millisecondsPerCheck([&] { closedVerdict = CheckTravelRange(medium, in, 1); }, 100);
    // The stepwise form is timed only once, since it is the slow one. The closed form is averaged
    // over 100 calls.
    const double stepwise = millisecondsPerCheck([&] { stepwiseVerdict = CheckTravelRangeStepwise(medium, in, 1); }, 1);
    std::printf("%s cycles x %d steps x 20 repetitions (%.0f positions):\n", qPrintable(cycles), steps, repetitions);
    std::printf("  closed form   %10.4f ms\n  step by step  %10.1f ms\n  ratio         %10.0f\n  verdicts %s\n", closed,
        stepwise, stepwise / closed, closedVerdict == stepwiseVerdict ? "agree" : "DIFFER");
    std::printf("  %s\n", qPrintable(tarnix::testing::machineLoad()));
    // Exit 0 needs three things: the largest project accepted, both verdicts equal, and the closed
    // form under 10 ms. The ratio is only printed.
    return passed && closedVerdict == stepwiseVerdict && closedLargest < 10 ? 0 : 1;
}
