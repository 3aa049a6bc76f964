// Share of one core the process uses while an auto-run waits in the delay of
// a step (five seconds by default): the engine with a device that moves at
// once, so that nothing but the delay is measured.

#include "autorunengine.h"
#include "machineload.h"
#include "processtimes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

using namespace orvane::autorun;

namespace {

// Always connected and never busy. RunStep adds the steps at once, so every move is over before
// the engine looks, and the position is the step count times 0.001.
class InstantDevice final : public MotionDevice {
public:
    bool blnConnectStatus() const override { return true; }
    bool blnBusyStatus() const override { return false; }
    std::int16_t intObjectType(std::int16_t) const override { return StageLabJack; }
    double dblTravel(std::int16_t) const override { return 100; }
    double dblMinDisplace(std::int16_t) const override { return 0.001; }
    std::int32_t lngZeroPos(std::int16_t) const override { return 0; }
    std::int32_t lngLowTravel(std::int16_t) const override { return 0; }
    std::int32_t lngHighTravel(std::int16_t) const override { return 0; }
    std::int32_t lngStep(std::int16_t) const override { return m_step; }
    double dblPos(std::int16_t) const override { return m_step * 0.001; }
    std::int16_t intSpeed() const override { return 100; }
    void ChangeSpeed(std::int16_t) override { }
    void RunStep(std::int16_t, std::int32_t steps) override { m_step += steps; }
    void RunPos(std::int16_t, double) override { }
    void StopRun() override { }

private:
    std::int32_t m_step = 0;
};

// Feeds the engine a fixed project instead of edited cells and ignores every display call except
// the running time.
class QuietPanel final : public RunPanel {
public:
    QuietPanel(AutoRunProject& record, double seconds) : m_record(record), m_seconds(seconds) { }
    bool checkProject() override
    {
        ProjectInput in;
        in.totalCycles = "1";
        in.axes[0] = {true, true, UnitStep, "0"};
        // One cycle: a single X step of 10 at speed 100, with the measured delay and one
        // repetition, so the run is almost entirely that delay.
        in.rows = {{"Procedures1", "X-Axis", "10", "100", QString::number(m_seconds), "1"}};
        // The checked record is written into the same AutoRunProject the engine was given, which
        // is how the engine receives the project.
        m_record = *CheckProject(in, 1).record;
        return true;
    }
    QString startBoxText(int) const override { return QStringLiteral("0"); }
    std::vector<QString> stepAxisCells() const override { return {QStringLiteral("X-Axis")}; }
    void setAxisLabel(int, const QString&) override { }
    void setPositionText(int, const QString&) override { }
    void setCycleText(const QString&) override { }
    void setStepText(const QString&) override { }
    void setRepetitionText(const QString&) override { }
    void setProgress(int, double) override { }
    void setRunTimeText(const QString& text) override { runTime = text; }
    void setRunEnabled(bool) override { }
    void setManualPanelEnabled(bool) override { }
    void setPauseCaption(const QString&) override { }
    QString runTime;

private:
    AutoRunProject& m_record;
    double m_seconds;
};

// Answers every message with Ok, so the run never blocks on a dialog, and keeps the last text for
// main to judge the run.
class SilentPresenter final : public tarnix::MessagePresenter {
public:
    tarnix::MessageAnswer present(const tarnix::Message& m, QWidget*) override
    {
        last = m.text;
        return tarnix::MessageAnswer::Ok;
    }
    QString last;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("CPU share of an auto-run waiting in a delay."));
    parser.addHelpOption();
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("The delay (default 5)."),
        QStringLiteral("s"), QStringLiteral("5"));
    parser.addOption(secondsOption);
    parser.process(application);
    const double seconds = std::max(0.5, parser.value(secondsOption).toDouble());

    AutoRunProject record;
    InstantDevice device;
    QuietPanel panel(record, seconds);
    SilentPresenter presenter;
    AutoRunEngine engine(record, device, panel, presenter, [] { return 1; });
    engine.InitHighResCounter();

    // CPU and wall time are read just around Run, so setup and printing are not counted.
    const double cpuBefore = tarnix::testing::processCpuSeconds();
    const tarnix::testing::Stopwatch stopwatch;
    engine.Run();
    const double wall = stopwatch.seconds();
    const double cpu = tarnix::testing::processCpuSeconds() - cpuBefore;
    std::printf("run with one delay of %.1f s: %.3f s, running time %s, \"%s\"\n", seconds, wall, qPrintable(panel.runTime),
        qPrintable(presenter.last));
    // The share is CPU over wall time: 0.02 s of CPU in a 5.0 s run prints 0.400 %.
    std::printf("  CPU %.4f s = %.3f %% of one core (goal < 0.5 %%), %s\n", cpu, 100.0 * cpu / wall,
                qPrintable(tarnix::testing::machineLoad()));
    // The exit status reflects only whether the run reached its completion message; the CPU goal
    // is printed, not enforced.
    return presenter.last == QStringLiteral("The project is completed.") ? 0 : 1;
}
