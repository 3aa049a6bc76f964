#pragma once
// The window's component BrellRun as the remote control's device, through
// its published interface. Refusals the component would show in a message
// box come back as Refusals instead.

#include "remotedevice.h"
#include "routedmessages.h"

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
    bool handShake() override;
    void runStep(int axis, std::int32_t steps) override;
    void runPos(int axis, double displacement) override;
    void runZero(int axis, int mode) override;
    void stopRun() override;
    Refusal changeSpeed(int number) override;
    Refusal setReferenceZero(int axis, std::int32_t steps, std::int32_t lowTravel, std::int32_t highTravel) override;

    // The source the motion journal names for the moves made through this
    // device (the script that holds control); empty: the component's own.
    void setMotionSource(const QString& source) { m_source = source; }

private:
    // Calls the component with this device's source in force.
    template <typename Call>
    void asSource(Call call);


    tarnix::BrellRun& m_component;
    RoutedMessages& m_messages;
    std::function<int()> m_language;
    QString m_source;
};

} // namespace orvane::remote
