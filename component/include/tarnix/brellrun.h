#pragma once
// BrellRun: the motion-control component. A host embeds it as a widget and
// drives the controller through the members below. The members raise no
// events: a host learns about changes by reading properties after a call.
// Hosts that keep a journal of the motions may in addition listen to the
// signals at the end, which only announce what happened.
//
// Types follow the component's interface: Integer = int16_t, Long = int32_t,
// Double = double, Boolean = bool, String = QString. Bad arguments are shown
// to the user in a message box and the member returns without effect (a
// property read then returns 0).

#include <tarnix/export.h>
#include <tarnix/linktimeouts.h>
#include <tarnix/messagepresenter.h>
#include <tarnix/motionreport.h>

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

namespace tarnix {

class SerialChannel;
class StageController;

class TARNIX_EXPORT BrellRun : public QWidget {
    Q_OBJECT
public:
    explicit BrellRun(QWidget* parent = nullptr);
    ~BrellRun() override;

    // Properties.
    bool blnConnectStatus() const;
    bool blnParameterFlag() const;
    bool blnBusyStatus() const;
    std::int16_t intCurrentPort() const;
    double dblTravel(std::int16_t Index) const;
    double dblMinDisplace(std::int16_t Index) const;
    std::int16_t intObjectType(std::int16_t Index) const;
    std::int16_t intRunUnit(std::int16_t Index) const;
    std::int32_t lngLowTravel(std::int16_t Index) const;
    std::int32_t lngHighTravel(std::int16_t Index) const;
    std::int32_t lngZeroPos(std::int16_t Index) const;
    std::int32_t lngStep(std::int16_t Index) const;
    double dblPos(std::int16_t Index) const;
    bool blnZeroFlag(std::int16_t Index) const;
    std::int16_t intSpeed() const;
    double dblSpeed(std::int16_t Index) const;
    QString strEdition() const;
    // Write-only: 1 selects English, any other value Simplified Chinese.
    void setIntLanguage(std::int16_t value);

    // Methods.
    void PortOpen(std::int16_t CurrentPort);
    void PortClose();
    void StopDelay();
    void SetMinDisplace(std::int16_t Index, double dblMinDisplace);
    void SetObjectType(std::int16_t Index, std::int16_t ObjectType);
    void SetTravel(std::int16_t Index, std::int32_t Travel);
    void SetZeroStep(std::int16_t Index, std::int32_t ZeroStep);
    void SetZeroPos(std::int16_t Index, std::int32_t ZeroPos);
    void SetLowTravel(std::int16_t Index, std::int32_t LowTravel);
    void SetHighTravel(std::int16_t Index, std::int32_t HighTravel);
    void ChangeSpeed(std::int16_t intNumber);
    void RunZero(std::int16_t Index, std::int16_t& Mode);
    void RunStep(std::int16_t Index, std::int32_t lngDisplace);
    void RunPos(std::int16_t Index, double dblDisplace);
    void StopRun();
    bool HandShake();

    // Hosting. The presenter is not owned; null restores the default.
    void setMessagePresenter(MessagePresenter* presenter);
    // Protocol time-outs (hosts keep the defaults; tests shorten them).
    void setLinkTimeouts(const LinkTimeouts& timeouts);
    // Why the last PortOpen failed (port missing, in use, no permission, no
    // controller answering); empty after a successful one.
    QString lastConnectionError() const;
    // The device PortOpen opens for a port now: the port's entry in
    // SerialPorts.ini (`mapped`), else the machine's n-th serial device; an
    // empty path when neither names one. A host that connects again after
    // deviceLost asks first, so as to open no other device than the one it
    // lost.
    struct PortDevice {
        QString path;
        bool mapped = false;
    };
    PortDevice portDevice(std::int16_t port) const;

    // For hosts that move the axes on someone else's behalf (a script through
    // the application's remote control): what the manual page would refuse,
    // without sending, showing or changing anything. `reason` is a short
    // name ("not-connected", "busy", "not-configured", "unit", "not-whole",
    // "negative-target", "below-zero", "beyond-travel",
    // "below-negative-travel", "beyond-positive-travel", "soft-limit"), `text` the message
    // the page would show in the component's language; both empty when the
    // action may go on.
    struct Refusal {
        QString reason;
        QString text;
        explicit operator bool() const { return !reason.isEmpty(); }
    };
    // The checks every action of a manual page starts with: connected, not
    // busy, parameters set up, and a stage on the axis (kAnyAxis: the checks
    // that concern no particular axis, as for a speed change).
    static constexpr std::int16_t kAnyAxis = -1;
    Refusal actionRefusal(std::int16_t Index) const;
    // Those checks, then the move's own: a relative move by `amount` or a
    // move to the target `amount`, in steps (unit 2) or in millimetres or
    // degrees (units 0 and 1; a target counts from the reference zero of a
    // goniometer stage), whatever the axis's running unit.
    Refusal moveRefusal(std::int16_t Index, double amount, bool absolute, std::int16_t unit) const;
    // The refusal the pages show while a command sequence runs ("busy"),
    // whether one runs now or not: for a host that refuses on its own
    // account while a motion it started is under way.
    Refusal busyRefusal() const;
    // Motion settings of an axis of the connected port: backlash
    // compensation and soft limits, in the axis's running unit (steps, or
    // millimetres or degrees counted as the target box counts). Kept in
    // BrellMotion<port>.ini beside the parameter file. While none is set,
    // every move runs as without them.
    struct MotionSettings {
        double backlash = 0.0;          // 0: no compensation
        bool approachFromAbove = false; // the side every target is reached from
        std::optional<double> softLow;  // none: no limit
        std::optional<double> softHigh;

        bool operator==(const MotionSettings&) const = default;
    };
    // The settings in force (all unset after a bad index).
    MotionSettings motionSettings(std::int16_t Index) const;
    // Checks the settings against the axis's travel and stores them: the
    // messages that refused them (nothing stored), in the component's
    // language; empty when they are in force.
    QStringList setMotionSettings(std::int16_t Index, const MotionSettings& settings);
    // Why stored settings were not used at the last connection, one message each.
    QStringList motionSettingsProblems() const;
    // Motion journal. The source that the reports of this host's motion
    // requests name from now on ("host" when empty): a host that runs a
    // project or a script says so before its calls.
    void setMotionSource(const QString& source);
    QString motionSource() const;
    // Files. The folder of the port map SerialPorts.ini and the parameter
    // files BrellParameter<n>.ini. Empty (the default): beside the library
    // when the marker file "Orvane.portable" lies there; otherwise the
    // user's $XDG_CONFIG_HOME/tarnix (~/.config/tarnix), where a file the
    // user has not got yet is read from $XDG_CONFIG_DIRS/tarnix
    // (/etc/xdg/tarnix) and copied there at its first change. A folder set
    // here holds every file. Takes effect from the next PortOpen.
    void setFileFolder(const QString& folder);
    // The folder the component writes its files to.
    QString fileFolder() const;

    struct Private;

signals:
    // A motion's command went out (the first one of its request).
    void motionStarted(const tarnix::MotionReport& report);
    // A motion request ended: done, stopped, failed, or refused without
    // anything sent (a message instead, or busy).
    void motionEnded(const tarnix::MotionReport& report);
    // A connection has read the speed, every configured axis's position and
    // the zero flags: the per-axis properties hold the controller's counts.
    void positionsRead();
    // The device went away while connected (cable pulled, adapter gone): the
    // component is disconnected and keeps the last positions it read.
    void deviceLost(const QString& reason);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend void installSerialChannel(BrellRun&, std::unique_ptr<SerialChannel>);
    friend StageController& controllerOf(BrellRun&);
    std::unique_ptr<Private> d;
};

// Creates a control by its class name ("Tarnix.BrellRun"); null for any
// other name.
TARNIX_EXPORT QWidget* createControl(const QString& className, QWidget* parent = nullptr);

} // namespace tarnix
