#pragma once
// The self test: for each chosen axis a small move forward and back (or back
// and forward, where forward would leave the travel) on the connected
// controller, through the motion device as a project's moves go. It checks
// the speed number the controller reads back, that each position read back
// is exactly the commanded steps away, and times each move against the dry
// run's line model: more than half slower or faster is flagged. Every move
// is journaled with the source "self-test".

#include "motiondevice.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <variant>

namespace orvane::commissioning {

inline constexpr auto kSelfTestSource = "self-test";
// Flagged when the measured time is beyond these multiples of the model's.
inline constexpr double kSlowerThanModel = 1.5;
inline constexpr double kFasterThanModel = 0.5;

// What the window says about the self test, asked before it starts and
// before every move.
struct SelfTestHost {
    // Why nothing may move for the self test now (a project runs, a script
    // controls the stages): the message, or an empty text.
    std::function<QString(bool english)> refusal;
    // The component's refusal of a relative move of `steps` on the axis (beyond
    // the travel, say), or an empty text.
    std::function<QString(int axis, std::int32_t steps)> moveRefusal;
};

// An axis the user ticked, with its distance in the axis's unit (mm or °).
struct AxisChoice {
    int axis = 0;
    double distance = 1.0;
};

// One axis of a self test: the first move's signed steps (the second goes back).
struct AxisPlan {
    int axis = 0;
    double distance = 0; // after the travel's limit
    std::int32_t firstSteps = 0;
};

// The axes' plans, or the message that refuses the test. Distances beyond the
// axis's travel are cut to it.
std::variant<QList<AxisPlan>, QString> planSelfTest(const autorun::MotionDevice& device,
                                                    const QList<AxisChoice>& choices, const SelfTestHost& host,
                                                    bool english);

// The default distance of a stage: 1 mm or 1°.
inline constexpr double kDefaultDistance = 1.0;

struct SelfTestRow {
    enum Kind { Speed, Forward, Back };
    enum Check { Passed, ReadBackWrong, Slower, Faster, SpeedWrong, Stopped };
    Kind kind = Speed;
    int axis = -1;                // -1 for the speed's row
    std::int32_t commanded = 0;   // steps, or the speed number
    std::int32_t readBack = 0;    // steps moved as read back, or the speed number read back
    double modelSeconds = 0;
    double measuredSeconds = 0;
    Check check = Passed;
};

class SelfTest : public QObject {
    Q_OBJECT
public:
    SelfTest(autorun::MotionDevice& device, SelfTestHost host, QObject* parent = nullptr);
    ~SelfTest() override;

    // Starts the plans (from planSelfTest); the moves follow as events.
    void start(const QList<AxisPlan>& plans, bool english);
    // Stop or Esc: the move under way stops, nothing further moves.
    void stop();
    bool running() const { return m_running; }
    const SelfTestHost& host() const { return m_host; }

    const QList<SelfTestRow>& rows() const { return m_rows; }
    bool passed() const;
    bool stopped() const { return m_stopped; }
    // The refusal that ended it before its end, if any.
    const QString& refusal() const { return m_refusal; }

    // The result table as tab-separated text with a header line.
    QString resultText(bool english) const;
    static QString checkText(SelfTestRow::Check check, bool english);
    static QStringList columnTitles(bool english);
    static QStringList cells(const SelfTestRow& row, bool english);

signals:
    void rowAdded(const orvane::commissioning::SelfTestRow& row);
    void finished();

private:
    void next();
    void readSpeedBack();
    void move(int axis, std::int32_t steps);
    void end();

    autorun::MotionDevice& m_device;
    SelfTestHost m_host;
    QList<std::function<void()>> m_steps;
    QList<SelfTestRow> m_rows;
    bool m_running = false;
    bool m_stopped = false;
    bool m_english = true;
    QString m_refusal;
};

} // namespace orvane::commissioning
