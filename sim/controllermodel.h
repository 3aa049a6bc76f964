#pragma once
// The six-axis stepper controller as the simulator plays it, without any
// device: it is fed the bytes that arrive and the time they arrive at, and it
// gives back what the controller sends. Time is in seconds on any clock that
// only goes forward; motions run against it, so a position query during a
// motion reports where the axis is at that moment.

#include "controllerlimits.h"
#include "logic/link/protocol.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace brellsim {

using tarnix::kAxisCount; // X, Y, Z, R, T1, T2

// Steps per second of a speed number: (n + 1) × 22000 / 720.
double stepsPerSecond(int speedNumber);

// Hardware limits of an axis: a move that would pass one ends there with "ERR1".
struct TravelLimit {
    std::int64_t low = 0;
    std::int64_t high = 0;
};

// What the controller sends for one command, or at the end of a motion.
struct Reply {
    QByteArray command; // the command line without its CR (for a motion end: the motion's command)
    QByteArray echo;    // the command and its CR; empty for a motion end
    QByteArray answer;  // the answer; empty while the motion the command started runs
};

class ControllerModel {
public:
    // `timeScale` makes every motion that many times faster.
    explicit ControllerModel(double timeScale = 1.0);

    // Initial state; meant for before the first command.
    void setSpeed(int speedNumber);
    void setPosition(int axis, std::int64_t steps);
    void setLimit(int axis, TravelLimit limit);
    // A command this gives an answer for is answered so and not carried out.
    using Refusal = std::function<std::optional<QByteArray>(const QByteArray& command)>;
    void setRefusal(Refusal refusal) { m_refusal = std::move(refusal); }

    int speed() const { return m_speed; }
    std::int64_t position(int axis, double now) const;
    bool zeroFlag(int axis) const { return m_zeroFlags[std::size_t(axis)]; }
    bool inMotion() const { return m_motion.has_value(); }
    // When the current leg of the motion in progress ends; nothing when idle.
    std::optional<double> nextEventTime() const;

    // Takes arrived bytes: every command completed by a CR is answered in
    // order, and motions that ended before `now` are answered first.
    std::vector<Reply> receive(const QByteArray& bytes, double now);
    // Ends the motion whose time is over by `now`; its answer, if it ended.
    std::vector<Reply> advance(double now);

private:
    // One straight run of an axis at the speed in force when the motion began.
    struct Leg {
        std::int64_t from = 0;
        std::int64_t to = 0;
        double start = 0;
        double end = 0;
        bool reachesZero = false; // a homing leg: the zero flag is set when it ends
    };
    struct Motion {
        int axis = 0;
        QByteArray command;
        std::vector<Leg> legs;
        std::size_t current = 0;
        double stepsPerSecond = 0;
        QByteArray endAnswer;
    };

    QByteArray answerCommand(const QByteArray& command, double now);
    QByteArray startMove(const QByteArray& command, int axis, std::int64_t steps, double now);
    QByteArray startHome(const QByteArray& command, int axis, int mode, double now);
    QByteArray stop(double now);
    void startMotion(Motion motion, const std::vector<std::pair<std::int64_t, bool>>& targets, double now);
    std::int64_t legPosition(const Leg& leg, double now) const;

    double m_timeScale;
    int m_speed = 0;
    std::array<std::int64_t, kAxisCount> m_positions{};
    std::array<bool, kAxisCount> m_zeroFlags{};
    std::array<std::optional<TravelLimit>, kAxisCount> m_limits{};
    std::optional<Motion> m_motion;
    QByteArray m_pendingLine;
    Refusal m_refusal;
};

} // namespace brellsim
