#pragma once
// A component and an auto-run for the remote control's logic: moves take
// a set time and wait in an event loop as the real ones do, stops end them,
// refusals are set by the test.

#include "remotedevice.h"
#include "remoteproject.h"
#include "stationlink.h"

#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <array>
#include <optional>

namespace orvane::remote::testing {

class FakeDevice final : public RemoteDevice {
public:
    FakeDevice();

    bool connected() const override { return isConnected; }
    bool busy() const override { return isBusy; }
    int port() const override { return 1; }
    int speedNumber() const override { return speed; }
    AxisState axis(int index) const override { return axes.at(std::size_t(index)); }
    QString axisName(int index) const override;
    QString programVersion() const override { return QStringLiteral("Orvane test"); }
    QString componentVersion() const override { return QStringLiteral("2.5.12"); }
    bool english() const override { return inEnglish; }
    Refusal actionRefusal(int axis) const override;
    Refusal moveRefusal(int axis, double amount, bool absolute, Unit unit) const override;
    Refusal busyRefusal() const override;
    std::optional<MotionUnderWay> motionUnderWay() const override { return underWay; }
    bool handShake() override { return answers; }
    MotionEnd runStep(int axis, std::int32_t steps) override;
    MotionEnd runPos(int axis, double displacement) override;
    MotionEnd runZero(int axis, int mode) override;
    void stopRun() override;
    Refusal changeSpeed(int number) override;
    Refusal setReferenceZero(int axis, std::int32_t steps, std::int32_t low, std::int32_t high) override;

    // Waits `moveMilliseconds` (or until stopped), then the axis stands
    // where the move took it (half way when stopped), or where it began when
    // `failure` is set (which then ends the motion).
    MotionEnd move(int axis, double steps, bool homing = false);

    std::array<AxisState, kAxisCount> axes{};
    bool isConnected = true;
    bool isBusy = false;
    bool answers = true;
    bool inEnglish = true;
    int speed = 100;
    int moveMilliseconds = 300;
    std::optional<Refusal> refusal; // returned by the checks when set
    std::optional<MotionEnd> failure;
    std::optional<MotionUnderWay> underWay; // while move() waits
    QStringList calls;
    int stops = 0;

private:
    QEventLoop* m_moving = nullptr;
};

class FakeProject final : public RemoteProject {
public:
    Refusal open(const QString& path) override;
    Refusal validate() override { return checkRefusal; }
    RunEnd run(const std::function<void()>& started) override;
    bool running() const override { return isRunning; }
    bool paused() const override { return isPaused; }
    void togglePause() override { isPaused = !isPaused; }
    void stop() override;
    ProjectStatus status() const override;
    // Ends the run under way as completed, whatever its time.
    void complete();

    Refusal checkRefusal;
    int runMilliseconds = 300;
    // The status changes at every read (its run time counts the reads), so
    // a listener of the project is sent one at every tick of the events.
    bool statusTicks = false;
    bool isRunning = false;
    bool isPaused = false;
    QString opened;

private:
    QEventLoop* m_running = nullptr;
    bool m_stopped = false;
    mutable int m_statusReads = 0;
};

// The window's reconnection: a connection asked for waits `connectMilliseconds`
// in an event loop, then ends as `outcome` says.
class FakeStation final : public StationLink {
public:
    StationState state() const override { return current; }
    Refusal reconnecting() const override { return {QStringLiteral("reconnecting"), QStringLiteral("Reconnecting.")}; }
    ConnectOutcome connectNow() override;

    StationState current = StationState::Disconnected;
    ConnectOutcome outcome{true, QStringLiteral("Reconnected.")};
    int connectMilliseconds = 300;
    int connects = 0;
};

} // namespace orvane::remote::testing
