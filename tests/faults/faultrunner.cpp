// Runs one cell of the fault matrix against the simulator: connects through a
// sound controller, puts the faulty one in its place, makes the call while
// measuring it, observes what the component shows, then reconnects to a
// sound controller and moves, to prove the component works again.

#include "faultmatrix.h"

#include "autorunengine.h"
#include "brellrun/componenttesting.h"
#include "brellrundevice.h"
#include "fakepanel.h"
#include "logic/axes/parameterfile.h"
#include "logic/link/openfailure.h"
#include "logic/link/qserialchannel.h"
#include "logic/link/serialportmap.h"
#include "parameterfiles.h"
#include "processtimes.h"
#include "recordingpresenter.h"
#include "simulatorprocess.h"

#include <tarnix/brellrun.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace tarnix::faults {
namespace {

using testing::SimulatorProcess;

// The faulty controller stands on its own port while the sound one that the
// component connected through is still there.
constexpr int kFaultPort = kPort + 1;
// The longest a notification of a lost device may take to land after the
// call returned.
constexpr int kSettleMs = 5000;
// The longest the release of the jog or the stop of the StopRun row may
// still be pending after the call returned.
constexpr int kPendingMs = 5000;
constexpr int kStopRunAfterMs = 200;
constexpr int kJogReleaseAfterMs = 300;
constexpr std::int32_t kRecoveryMove = 400;

std::unique_ptr<SimulatorProcess> startSimulator(int port, const QStringList& options, const QString& folder,
                                                 QString* error)
{
    auto simulator = std::make_unique<SimulatorProcess>(port, options);
    simulator->registerIn(folder);
    if (!simulator->start(error))
        return nullptr;
    return simulator;
}

long residentKb()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Times the call and what it costs the process.
void measure(Observation& seen, const std::function<void()>& call)
{
    const long peakBefore = peakResidentKb();
    const long residentBefore = residentKb();
    const double cpuBefore = testing::processCpuSeconds();
    const testing::Stopwatch stopwatch;
    call();
    seen.wallSeconds = stopwatch.seconds();
    seen.cpuSeconds = testing::processCpuSeconds() - cpuBefore;
    seen.rssGrowthKb = residentKb() - residentBefore;
    seen.peakRssGrowthKb = peakResidentKb() - peakBefore;
}

QString shownPosition(int axis, double position)
{
    // X works in millimetres, R in degrees.
    return QString::number(position, 'f', axis == 0 ? 3 : 5);
}

// Folders in memory where the machine has them: the port map and the
// parameter file are written through to the disk at every change, which would
// take longer than most cells.
QString cellFolderTemplate()
{
    const QDir memory(QStringLiteral("/dev/shm"));
    const QString name = QStringLiteral("fault-matrix-XXXXXX");
    return memory.exists() ? memory.filePath(name) : QDir::temp().filePath(name);
}

// The port's parameter file, written once and copied into every cell.
QString parameterFileTemplate()
{
    static QTemporaryDir folder(cellFolderTemplate());
    static const QString path = [] {
        testing::writeAxisParameters(folder.path(), kPort, 0, testing::translationStageInMillimetres());
        testing::writeAxisParameters(folder.path(), kPort, 3, testing::goniometerInDegrees(kZeroR));
        return parameterFilePath(folder.path(), kPort);
    }();
    return path;
}

class CellRun {
public:
    explicit CellRun(const Cell& cell) : m_cell(cell)
    {
        m_component.setFileFolder(m_folder.path());
        QFile::copy(parameterFileTemplate(), parameterFilePath(m_folder.path(), kPort));
        m_component.setMessagePresenter(&m_presenter);
        m_component.setLinkTimeouts(cell.timeouts);
    }
    Observation run()
    {
        Observation seen;
        seen.staged = stage(&seen.stagingError);
        if (!seen.staged)
            return seen;
        m_presenter.shown.clear();
        if (m_cell.fault == Fault::DeviceGone && m_cell.row != Row::StopRun)
            m_faulty->stop();
        if (m_cell.fault == Fault::GoneNoticed && !loseDevice(&seen.stagingError))
            return seen;
        measure(seen, [this, &seen] { call(seen); });
        if (!QTest::qWaitFor([this] { return !m_pending; }, kPendingMs))
            seen.stagingError = QStringLiteral("the release or stop never came");
        // A lost device is noticed through the event loop, possibly after the
        // call returned: wait until the connection flag and the number of
        // messages are what the cell defines; when they never get there, the
        // comparisons of the observation say how they differ.
        const Expectation& expected = m_cell.expected;
        static_cast<void>(QTest::qWaitFor(
            [this, &expected] {
                return m_component.blnConnectStatus() == expected.connected
                    && m_presenter.shown.size() >= expected.messages.size();
            },
            kSettleMs));
        observe(seen);
        seen.commands = m_faulty->loggedCommands();
        m_faulty->stop();
        seen.recovered = recover(&seen.recoveryError);
        return seen;
    }

private:
    // Connected through a sound controller, then the faulty one in its place
    // (the connection itself is the PortOpen row's call).
    bool stage(QString* error)
    {
        if (m_cell.row == Row::Jog || m_cell.row == Row::TargetMove) {
            m_component.show();
            m_component.activateWindow();
            if (!QTest::qWaitForWindowActive(&m_component)) {
                *error = QStringLiteral("the component's window never became active");
                return false;
            }
        }
        if (m_cell.row == Row::PortOpen) {
            m_faulty = startSimulator(kPort, m_cell.simulatorOptions, m_folder.path(), error);
            return m_faulty != nullptr;
        }
        const auto sound = startSimulator(kPort, worldOptions(), m_folder.path(), error);
        if (!sound)
            return false;
        m_component.PortOpen(kPort);
        if (!m_component.blnConnectStatus() || !m_component.blnParameterFlag()) {
            *error = QStringLiteral("no connection to the sound controller: ") + m_component.lastConnectionError();
            return false;
        }
        m_faulty = startSimulator(kFaultPort, m_cell.simulatorOptions, m_folder.path(), error);
        if (!m_faulty)
            return false;
        auto channel = std::make_unique<QSerialChannel>();
        channel->setFilePlaces(FilePlaces::inFolder(m_folder.path()));
        OpenFailure failure;
        if (!channel->open(kFaultPort, &failure)) {
            *error = QStringLiteral("cannot open the faulty controller's port: ") + describeOpenFailure(failure, true);
            return false;
        }
        installSerialChannel(m_component, std::move(channel));
        return true;
    }

    // The device goes away while the component idles, as an unplugged
    // adapter would: the component must notice by itself.
    bool loseDevice(QString* error)
    {
        m_faulty->stop();
        if (QTest::qWaitFor([this] { return !m_component.blnConnectStatus(); }, kPendingMs))
            return true;
        *error = QStringLiteral("the component still counts as connected to a device that is gone");
        return false;
    }

    void call(Observation& seen)
    {
        switch (m_cell.row) {
        case Row::PortOpen:
            m_component.PortOpen(kPort);
            break;
        case Row::HandShake:
            seen.handshake = m_component.HandShake();
            break;
        case Row::RunStep:
            m_component.RunStep(0, kStepMove);
            break;
        case Row::RunPos:
            m_component.RunPos(0, kStepMoveMm);
            break;
        case Row::StopRun:
            m_pending = true;
            QTimer::singleShot(kStopRunAfterMs, &m_component, [this] {
                if (m_cell.fault == Fault::DeviceGone)
                    m_faulty->stop();
                m_component.StopRun();
                m_pending = false;
            });
            m_component.RunStep(0, kLongMove);
            break;
        case Row::ChangeSpeed:
            m_component.ChangeSpeed(kNewSpeed);
            break;
        case Row::RunZeroHome: {
            std::int16_t mode = 0;
            m_component.RunZero(3, mode);
            break;
        }
        case Row::RunZeroBack: {
            std::int16_t mode = 1;
            m_component.RunZero(0, mode);
            break;
        }
        case Row::Jog:
            jog();
            break;
        case Row::TargetMove:
            m_component.findChild<QComboBox*>(QStringLiteral("CboAbsolutePos_0"))->setEditText(QLatin1String(kTargetText));
            QTest::mouseClick(m_component.findChild<QPushButton*>(QStringLiteral("CmdAbsoluteRun_0")), Qt::LeftButton);
            break;
        case Row::AutoRun:
            autoRun(seen);
            break;
        }
    }

    void jog()
    {
        auto* up = m_component.findChild<QPushButton*>(QStringLiteral("CmdMoveUp_0"));
        m_pending = true;
        QTimer::singleShot(kJogReleaseAfterMs, &m_component, [this, up] {
            QTest::mouseRelease(up, Qt::LeftButton);
            m_pending = false;
        });
        QTest::mousePress(up, Qt::LeftButton);
    }

    // One cycle: X in steps from where it stands, one step of 400 steps at
    // the speed in force (no speed change), no delay.
    void autoRun(Observation& seen)
    {
        using namespace orvane::autorun;
        AutoRunProject record;
        BrellRunDevice device{m_component};
        orvane::autorun::testing::FakePanel panel{record, m_presenter};
        AutoRunEngine engine{record, device, panel, m_presenter, [] { return 1; }};
        engine.InitHighResCounter();
        panel.input.totalCycles = QStringLiteral("1");
        panel.input.axes[0] = {true, true, UnitStep, QString::number(kStartX)};
        panel.input.rows = {{QStringLiteral("Procedures1"), QStringLiteral("X-Axis"), QString::number(kStepMove),
                             QString::number(kStartSpeed), QStringLiteral("0"), QStringLiteral("1")}};
        engine.Run();
        seen.autoRunning = engine.blnAutoRunning();
        m_autoRunShown = panel.positions[0];
    }

    void observe(Observation& seen)
    {
        const int axis = m_cell.axis;
        seen.busy = m_component.blnBusyStatus();
        seen.connected = m_component.blnConnectStatus();
        seen.messages = m_presenter.shown;
        seen.steps = m_component.lngStep(std::int16_t(axis));
        seen.position = m_component.dblPos(std::int16_t(axis));
        seen.currentPort = m_component.intCurrentPort();
        seen.speed = m_component.intSpeed();
        if (const auto* speeds = m_component.findChild<QComboBox*>(QStringLiteral("cboSpeed_0")))
            seen.speedShown = speeds->currentText();
        seen.zeroFlag = m_component.blnZeroFlag(std::int16_t(axis));
        if (m_cell.row == Row::AutoRun) {
            seen.positionShown = m_autoRunShown;
            seen.positionExpectedShown = QString::number(seen.steps);
        } else {
            const auto* display = m_component.findChild<QLineEdit*>(QStringLiteral("TxtPosDisplay_%1").arg(axis));
            seen.positionShown = display ? display->text() : QString();
            seen.positionExpectedShown = shownPosition(axis, seen.position);
        }
        const auto* history = m_component.findChild<QComboBox*>(QStringLiteral("CboAbsolutePos_0"));
        seen.historyHead = history && history->count() > 0 && history->itemText(0) == QLatin1String(kTargetText);
    }

    // A sound controller in place of the faulty one: the component connects
    // and moves X as if nothing had happened.
    bool recover(QString* error)
    {
        const auto sound = startSimulator(kPort, worldOptions(), m_folder.path(), error);
        if (!sound)
            return false;
        m_presenter.shown.clear();
        m_component.setLinkTimeouts(m_cell.timeouts);
        m_component.PortOpen(kPort);
        if (!m_component.blnConnectStatus()) {
            *error = QStringLiteral("no reconnection: ") + m_component.lastConnectionError();
            return false;
        }
        m_component.RunStep(0, kRecoveryMove);
        if (m_component.lngStep(0) != kStartX + kRecoveryMove || m_component.blnBusyStatus()
            || !m_presenter.shown.isEmpty()) {
            *error = QStringLiteral("the move after reconnecting ended at %1%2%3")
                         .arg(m_component.lngStep(0))
                         .arg(m_component.blnBusyStatus() ? QStringLiteral(", busy") : QString())
                         .arg(m_presenter.shown.isEmpty() ? QString() : QStringLiteral(", ") + m_presenter.shown[0].text);
            return false;
        }
        return true;
    }

    const Cell& m_cell;
    QTemporaryDir m_folder{cellFolderTemplate()}; // parameter files and the port map
    testing::RecordingPresenter m_presenter;
    BrellRun m_component;
    std::unique_ptr<SimulatorProcess> m_faulty;
    bool m_pending = false;
    QString m_autoRunShown;
};

} // namespace

Observation runCell(const Cell& cell)
{
    CellRun run(cell);
    return run.run();
}

} // namespace tarnix::faults
