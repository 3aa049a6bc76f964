#pragma once
// The motion-control component as the remote control sees it. The binding
// forwards to the window's BrellRun; tests use a fake. Members that talk to
// the controller wait for it while events go on (so other clients are
// served meanwhile) and never show a message box: a refusal comes back as a
// Refusal carrying the text the window would have shown.

#include <QJsonObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>

namespace orvane::remote {

inline constexpr int kAxisCount = 6;

// Stage type codes and running unit codes as the component has them.
enum StageCode : int { NoStage = 0, TranslationStage = 1, RotaryStage = 2, GoniometerStage = 3, LabJack = 4 };
enum class Unit : int { Millimetre = 0, Degree = 1, Step = 2 };

// One axis as the component last knew it (its published properties).
struct AxisState {
    int type = NoStage;
    int runUnit = -1;            // 0 mm, 1 degree, 2 step, -1 none chosen
    double minDisplace = 0.0;    // mm or degrees per step
    double travel = 0.0;         // mm, or degrees of a goniometer without reference zero
    std::int32_t lowTravel = 0;  // whole degrees below the reference zero
    std::int32_t highTravel = 0; // whole degrees above it
    std::int32_t zeroPos = 0;    // reference zero in steps; 0 = none
    std::int32_t steps = 0;      // last position read back
    double position = 0.0;       // the same in mm or degrees (from the reference zero)
    bool zeroFlag = false;
    double speed = 0.0;          // in the running unit per second
};

// A refusal by the window's checks: a short machine-readable reason and
// the message the window shows, in the language in force.
struct Refusal {
    QString reason;
    QString text;
    QJsonObject data = {}; // more about it, for the answer's data

    explicit operator bool() const { return !reason.isEmpty(); }
};

// How a motion ended, as the component reported it to its motion journal:
// done, stopped, or failed with a short reason ("controller-error",
// "no-answer", "device-lost", "not-sent", "unreadable-answer",
// "link-failed", "busy", or a refusal's reason) and the words the window
// says of it; and whether the axis's position was read back afterwards (the
// axis's steps and position then are the controller's count).
struct MotionEnd {
    enum class Outcome { Done, Stopped, Failed };
    Outcome outcome = Outcome::Failed;
    QString reason;
    QString text;
    bool positionRead = false;
};

// A motion of the component under way, whoever asked for it (a script, a
// project, the manual page): the axis, a move's signed displacement in steps
// (a homing's is unknown) and when its command went out.
struct MotionUnderWay {
    int axis = 0;
    bool homing = false;
    double steps = 0.0;
    std::chrono::steady_clock::time_point began;
};

class RemoteDevice {
public:
    virtual ~RemoteDevice() = default;

    virtual bool connected() const = 0;
    virtual bool busy() const = 0;
    virtual int port() const = 0;
    virtual int speedNumber() const = 0;
    virtual AxisState axis(int index) const = 0;
    // The axis's name as the window shows it, in the language in force.
    virtual QString axisName(int index) const = 0;
    // The program's version text and the component's version.
    virtual QString programVersion() const = 0;
    virtual QString componentVersion() const = 0;
    virtual bool english() const = 0;

    // The manual page's checks, without moving anything.
    virtual Refusal actionRefusal(int axis) const = 0;
    virtual Refusal moveRefusal(int axis, double amount, bool absolute, Unit unit) const = 0;
    // What the manual page says while the component is busy.
    virtual Refusal busyRefusal() const = 0;
    virtual std::optional<MotionUnderWay> motionUnderWay() const = 0;

    // These wait for the controller.
    virtual bool handShake() = 0;
    virtual MotionEnd runStep(int axis, std::int32_t steps) = 0;
    virtual MotionEnd runPos(int axis, double displacement) = 0;
    virtual MotionEnd runZero(int axis, int mode) = 0;
    virtual void stopRun() = 0;
    // A refusal also when the controller did not take the number (reason
    // "not-taken", or "device-lost").
    virtual Refusal changeSpeed(int number) = 0;
    // Reference zero of a goniometer stage in steps (0 removes it), and its
    // travel ranges when given (negative values: leave as they are).
    virtual Refusal setReferenceZero(int axis, std::int32_t steps, std::int32_t lowTravel,
                                     std::int32_t highTravel) = 0;
};

} // namespace orvane::remote
