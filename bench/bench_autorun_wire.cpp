// An auto-run of many repetitions against the controller simulator with both
// directions of its line paced at 9600 baud (brellsim --pace): the time each
// repetition takes beside the time its exchanges need on the wire.
//
// The run engine drives the component BrellRun from the shared library
// through the device adapter, as in the application. The project: one cycle,
// one step of axis X by +1 step at speed 255, no delay, repeated N times. A
// repetition is one move and its position read-back:
//     "X+1" CR  ->  echo "X+1" CR, the motion, "OK" LF
//     "?X" CR   ->  echo "?X" CR, "P+<steps>" LF
// every character 10 bits at 9600 baud, paced as the simulator paces them: a
// command is received when its last character has crossed (one character
// time each); the reply's first character leaves at once and each further
// one a character time after the one before. The motion of one step at speed
// 255 lasts 1/7822 s, divided by the simulator's time scale.
//
// Options: --repetitions N (default 1000), --time-scale F (default 1000).

#include "autorunengine.h"
#include "benchcomponent.h"
#include "brellrundevice.h"

#include "headlesshost.h"
#include "machineload.h"
#include "profilefile.h"
#include "simulatorprocess.h"

#include <tarnix/brellrun.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QMap>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace orvane::autorun;
using Clock = std::chrono::steady_clock;

constexpr int kPort = 11;
constexpr int kSpeedNumber = 255;
constexpr double kCharacterSeconds = 10.0 / 9600.0;

// Axis X a translation stage shown in steps.
const tarnix::bench::AxisKeys kTranslationStageInSteps{{"Type", "1"},   {"RunUnit", "2"},      {"MotorAngle", "0"},
                                                       {"Pitch", "4"},  {"ChuanDongVal", "0"}, {"XiFen", "0"},
                                                       {"Travel", "100"}};

// The panel: the project goes straight through the check; the moment each
// repetition begins is kept.
class TimingPanel final : public RunPanel {
public:
    TimingPanel(AutoRunProject& record, ProjectInput input) : m_record(record), m_input(std::move(input)) { }

    std::vector<Clock::time_point> repetitionStarts;
    QString runTime;

    bool checkProject() override
    {
        const ProjectCheck check = CheckProject(m_input, 1);
        if (check.record)
            m_record = *check.record;
        return check.passed;
    }
    QString startBoxText(int axis) const override { return m_input.axes[std::size_t(axis)].startPos; }
    std::vector<QString> stepAxisCells() const override { return {m_input.rows.at(0)[1]}; }
    void setAxisLabel(int, const QString&) override { }
    void setPositionText(int, const QString&) override { }
    void setCycleText(const QString&) override { }
    void setStepText(const QString&) override { }
    void setRepetitionText(const QString&) override { repetitionStarts.push_back(Clock::now()); }
    void setProgress(int, double) override { }
    void setRunTimeText(const QString& text) override { runTime = text; }
    void setRunEnabled(bool) override { }
    void setManualPanelEnabled(bool) override { }
    void setPauseCaption(const QString&) override { }

private:
    AutoRunProject& m_record;
    ProjectInput m_input;
};

// Character times on the line for the repetition that leaves the axis at
// `steps`: each exchange's command, and its reply but for the first character.
int repetitionCharacters(long long steps)
{
    const int move = 4 + (4 + 3 - 1);                                                   // "X+1\r"; echo, "OK\n"
    const int readBack = 3 + (3 + 2 + int(QByteArray::number(std::llabs(steps)).size()) + 1 - 1); // "?X\r"; echo, "P+n\n"
    return move + readBack;
}

// The value below which the share q (0 to 1) of the values lies.
double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(q * double(values.size())))];
}

double median(const std::vector<double>& values) { return quantile(values, 0.5); }

} // namespace

int main(int argc, char* argv[])
{
    tarnix::testing::useOffscreenWithoutDisplay();
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Time per repetition of an auto-run beside the wire time."));
    parser.addHelpOption();
    const QCommandLineOption repetitionsOption(QStringLiteral("repetitions"), QStringLiteral("Repetitions (default 1000)."),
                                               QStringLiteral("n"), QStringLiteral("1000"));
    const QCommandLineOption scaleOption(QStringLiteral("time-scale"),
                                         QStringLiteral("Simulator time scale of the motions (default 1000)."),
                                         QStringLiteral("f"), QStringLiteral("1000"));
    parser.addOption(repetitionsOption);
    parser.addOption(scaleOption);
    parser.process(application);
    const int repetitions = std::max(2, parser.value(repetitionsOption).toInt());
    const double timeScale = std::max(1.0, parser.value(scaleOption).toDouble());

    const tarnix::bench::PortParameterFile parameters(kPort, {{0, kTranslationStageInSteps}});
    if (!parameters.written()) {
        std::fprintf(stderr, "bench_autorun_wire: cannot write the parameter file in %s\n",
                     qPrintable(tarnix::bench::componentLibraryFolder()));
        return 1;
    }
    tarnix::testing::SimulatorProcess simulator(
        kPort, {QStringLiteral("--pace"), QStringLiteral("--time-scale"), QString::number(timeScale)});
    tarnix::testing::PrintingPresenter presenter;
    tarnix::BrellRun component;
    component.setMessagePresenter(&presenter);
    if (!tarnix::bench::connectToSimulator(simulator, component, "bench_autorun_wire"))
        return 1;

    ProjectInput input;
    input.projectName = QStringLiteral("wire");
    input.totalCycles = QStringLiteral("1");
    input.axes[0] = {true, true, UnitStep, QString::number(component.lngStep(0))};
    input.rows = {{QStringLiteral("Procedures1"), QStringLiteral("X-Axis"), QStringLiteral("1"),
                   QString::number(kSpeedNumber), QStringLiteral("0"), QString::number(repetitions)}};
    AutoRunProject record;
    TimingPanel panel(record, input);
    BrellRunDevice device(component);
    AutoRunEngine engine(record, device, panel, presenter, [] { return 1; });
    engine.InitHighResCounter();
    const long long start = component.lngStep(0);

    const qsizetype logBefore = simulator.loggedCommands().size();
    const Clock::time_point begun = Clock::now();
    engine.Run();
    const Clock::time_point ended = Clock::now();
    const bool arrived = component.lngStep(0) == start + repetitions;
    // What crossed the line during the run, by command.
    QMap<QString, int> sent;
    for (const QString& command : simulator.loggedCommands().mid(logBefore))
        ++sent[command];
    component.PortClose();
    if (int(panel.repetitionStarts.size()) != repetitions || !arrived) {
        std::fprintf(stderr, "bench_autorun_wire: the run did not make its %d repetitions (%zu shown, position %s)\n",
                     repetitions, panel.repetitionStarts.size(), arrived ? "reached" : "NOT reached");
        return 1;
    }

    // Each repetition from its start to the next one's; the last to the run's end.
    std::vector<double> perRepetition, wire;
    double wireTotal = 0;
    const double motion = 1.0 / ((kSpeedNumber + 1) * 22000.0 / 720.0) / timeScale;
    for (int r = 0; r < repetitions; ++r) {
        const Clock::time_point until = r + 1 < repetitions ? panel.repetitionStarts[std::size_t(r + 1)] : ended;
        perRepetition.push_back(std::chrono::duration<double>(until - panel.repetitionStarts[std::size_t(r)]).count());
        const double onLine = repetitionCharacters(start + r + 1) * kCharacterSeconds + motion;
        wire.push_back(onLine);
        wireTotal += onLine;
    }
    const double measuredTotal = std::chrono::duration<double>(ended - panel.repetitionStarts.front()).count();
    const double mean = measuredTotal / repetitions;
    const double wireMean = wireTotal / repetitions;

    std::printf("Auto-run of %d repetitions (X +1 step at speed %d, no delay) against brellsim --pace "
                "--time-scale %g\n",
                repetitions, kSpeedNumber, timeScale);
    std::printf("  whole run (Run to its end)       %9.3f s, running time shown %s\n",
                std::chrono::duration<double>(ended - begun).count(), qPrintable(panel.runTime));
    std::printf("  per repetition, mean             %9.3f ms\n", mean * 1e3);
    std::printf("  per repetition, median           %9.3f ms\n", median(perRepetition) * 1e3);
    std::printf("  wire time per repetition, mean   %9.3f ms (%.1f character times at 9600 baud, motion %.4f ms)\n",
                wireMean * 1e3, (wireMean - motion) / kCharacterSeconds, motion * 1e3);
    std::printf("  commands received during the run:");
    for (auto it = sent.cbegin(); it != sent.cend(); ++it)
        std::printf(" %s x%d", qPrintable(it.key()), it.value());
    std::printf("\n");
    std::vector<double> above;
    for (std::size_t r = 0; r < perRepetition.size(); ++r)
        above.push_back(perRepetition[r] - wire[r]);
    std::printf("  above the wire, mean             %9.3f ms (goal within 0.5 ms, mean and median)\n",
                (mean - wireMean) * 1e3);
    std::printf("  above the wire, median           %9.3f ms\n", median(above) * 1e3);
    // Where the mean leaves the median: the slow repetitions.
    std::printf("  above the wire, 90 %% / 99 %% / max %6.3f / %.3f / %.3f ms\n", quantile(above, 0.9) * 1e3,
                quantile(above, 0.99) * 1e3, quantile(above, 1.0) * 1e3);
    std::printf("  %s\n", qPrintable(tarnix::testing::machineLoad()));
    return 0;
}
