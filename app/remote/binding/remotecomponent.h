#pragma once
// The window's component BrellRun as the remote control's device, through
// its published interface. Refusals the component would show in a message
// box come back as Refusals instead; how a motion ended is what the
// component reported of it (motionEnded), as the motion journal has it.

#include "remotedevice.h"
#include "routedmessages.h"

#include <tarnix/motionreport.h>

#include <QObject>
#include <functional>

namespace tarnix {
class BrellRun;
}

namespace orvane::remote {

class ComponentDevice final : public RemoteDevice {
public:
    // `language` is the application's language in force.
    ComponentDevice(tarnix::BrellRun& component, RoutedMessages& messages, std::function<int()> language);

    bool connected() const override;
    bool busy() const override;
    int port() const override;
    int speedNumber() const override;
    AxisState axis(int index) const override;
    QString axisName(int index) const override;
    QString programVersion() const override;
    QString componentVersion() const override;
    bool english() const override;
    Refusal actionRefusal(int axis) const override;
    Refusal moveRefusal(int axis, double amount, bool absolute, Unit unit) const override;
    Refusal busyRefusal() const override;
    std::optional<MotionUnderWay> motionUnderWay() const override { return m_underWay; }
    bool handShake() override;
    MotionEnd runStep(int axis, std::int32_t steps) override;
    MotionEnd runPos(int axis, double displacement) override;
    MotionEnd runZero(int axis, int mode) override;
    void stopRun() override;
    Refusal changeSpeed(int number) override;
    Refusal setReferenceZero(int axis, std::int32_t steps, std::int32_t lowTravel, std::int32_t highTravel) override;

    // The source the motion journal names for the moves made through this
    // device (the script that holds control); empty: the component's own.
    void setMotionSource(const QString& source) { m_source = source; }

private:
    // Calls the component and returns what it reported of this request: the
    // report announced at the call's own delivery depth (a request the user
    // makes while this one waits is announced deeper, and is not this one's).
    MotionEnd carryOut(const std::function<void()>& motion);
    void motionStarted(const tarnix::MotionReport& report);
    void motionEnded(const tarnix::MotionReport& report);

    tarnix::BrellRun& m_component;
    RoutedMessages& m_messages;
    std::function<int()> m_language;
    QString m_source;
    QObject m_announcements; // receives the component's announcements while this lives
    std::optional<MotionUnderWay> m_underWay;
    qint64 m_underWayStartedMs = 0;
};

// A motion's report as the protocol tells its end; `busy` is the text of a
// request refused as busy.
MotionEnd motionEndOf(const tarnix::MotionReport& report, bool english, const QString& busy);

} // namespace orvane::remote
