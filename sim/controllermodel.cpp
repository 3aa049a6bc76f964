/*
 * Plays the controller against the caller's clock. receive gathers bytes into a line until CR, and
 * answerCommand turns that line into a query, a setting or a motion. A motion is kept as a list of
 * timed legs rather than stepped, and position, nextEventTime and advance read those legs against
 * the given time. At most one motion exists; its command's reply goes out with an empty answer,
 * and advance supplies the answer once the last leg ends.
 */
#include "controllermodel.h"

#include <cmath>
#include <cstdlib>

namespace brellsim {

namespace {

constexpr char kCommandEnd = '\r';
constexpr char kLineEnd = '\n';
constexpr qsizetype kMaxLineLength = 64; // longer lines are refused whole
constexpr std::int64_t kLargestStepCount = std::int64_t(1) << 31; // the magnitude of the most negative count

const QByteArray kOk = "OK\n";
const QByteArray kLimitReached = "ERR1\n";
const QByteArray kRefused = "ERR5\n";

// A run of 1 to 10 decimal digits and nothing else.
std::optional<std::int64_t> digitsValue(QByteArrayView text)
{
    // Ten digits at most keeps the value below 10^10, so the int64 arithmetic cannot overflow;
    // signs, spaces and an empty run are refused.
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

int axisOf(char letter) { return tarnix::protocol::axisOfLetter(QChar(QLatin1Char(letter))); }

QByteArray line(const QByteArray& text) { return text + kLineEnd; }

} // namespace

double stepsPerSecond(int speedNumber) { return (speedNumber + 1) * 22000.0 / 720.0; }

ControllerModel::ControllerModel(double timeScale)
    : m_timeScale(timeScale > 0 ? timeScale : 1.0)
{
}

void ControllerModel::setSpeed(int speedNumber) { m_speed = speedNumber; }
void ControllerModel::setPosition(int axis, std::int64_t steps) { m_positions[std::size_t(axis)] = steps; }
void ControllerModel::setLimit(int axis, TravelLimit limit) { m_limits[std::size_t(axis)] = limit; }

std::int64_t ControllerModel::legPosition(const Leg& leg, double now) const
{
    const std::int64_t length = std::llabs(leg.to - leg.from);
    const double elapsed = std::max(0.0, now - leg.start);
    // Only whole steps count, floored and capped at the leg's length; at speed 0 (about 30.56
    // steps per second), 1 s into a 100-step leg gives 30.
    const auto done = std::min<std::int64_t>(length, std::int64_t(std::floor(elapsed * m_motion->stepsPerSecond)));
    return leg.to >= leg.from ? leg.from + done : leg.from - done;
}

std::int64_t ControllerModel::position(int axis, double now) const
{
    if (!m_motion || m_motion->axis != axis)
        return m_positions[std::size_t(axis)];
    std::size_t at = m_motion->current;
    // Steps past legs whose end has gone by without changing any state, so a query between advance
    // calls still finds the right leg; the last leg's cap holds the axis at its target.
    while (at + 1 < m_motion->legs.size() && now >= m_motion->legs[at].end)
        ++at;
    return legPosition(m_motion->legs[at], now);
}

std::optional<double> ControllerModel::nextEventTime() const
{
    if (!m_motion)
        return std::nullopt;
    return m_motion->legs[m_motion->current].end;
}

std::vector<Reply> ControllerModel::advance(double now)
{
    std::vector<Reply> replies;
    // One call may finish several legs, as in a two-leg homing; positions and zero flags are set
    // leg by leg, but a reply is made only after the last leg.
    while (m_motion && now >= m_motion->legs[m_motion->current].end) {
        const Leg& leg = m_motion->legs[m_motion->current];
        m_positions[std::size_t(m_motion->axis)] = leg.to;
        if (leg.reachesZero)
            m_zeroFlags[std::size_t(m_motion->axis)] = true;
        if (++m_motion->current == m_motion->legs.size()) {
            replies.push_back({m_motion->command, {}, m_motion->endAnswer});
            m_motion.reset();
        }
    }
    return replies;
}

std::vector<Reply> ControllerModel::receive(const QByteArray& bytes, double now)
{
    // Motions that ended before these bytes are answered first, so replies stay in time order.
    std::vector<Reply> replies = advance(now);
    for (char c : bytes) {
        if (c == kLineEnd)
            continue; // a client that ends its lines with CR LF is understood too
        if (c != kCommandEnd) {
            // The line grows to at most 65 characters, one past the limit, so a 70-character line
            // reaches answerCommand longer than 64 and is refused whole.
            if (m_pendingLine.size() <= kMaxLineLength)
                m_pendingLine.append(c);
            continue;
        }
        const QByteArray command = m_pendingLine;
        m_pendingLine.clear();
        replies.push_back({command, command + kCommandEnd, answerCommand(command, now)});
        // A motion of no length is over at once.
        for (Reply& ended : advance(now))
            replies.push_back(std::move(ended));
    }
    return replies;
}

QByteArray ControllerModel::answerCommand(const QByteArray& command, double now)
{
    if (command.isEmpty())
        return {};
    if (command.size() > kMaxLineLength)
        return kRefused;
    if (m_refusal)
        if (auto refusal = m_refusal(command))
            return *refusal;
    if (command == "?R")
        return kOk;
    if (command == "?V")
        return line("V" + QByteArray::number(m_speed));
    if (command == "?H") {
        QByteArray flags = "H";
        for (bool flag : m_zeroFlags)
            flags += flag ? '1' : '0';
        return line(flags);
    }
    // A position query is '?' and an axis letter; 250 steps read as P+250, and -40 as P-40.
    if (command.size() == 2 && command[0] == '?' && axisOf(command[1]) >= 0) {
        const std::int64_t steps = position(axisOf(command[1]), now);
        return line(QByteArray("P") + (steps < 0 ? '-' : '+') + QByteArray::number(std::llabs(steps)));
    }
    if (command == "S")
        return stop(now);
    if (command[0] == 'V') {
        const auto speed = digitsValue(QByteArrayView(command).sliced(1));
        if (!speed || *speed > tarnix::kHighestSpeedNumber)
            return kRefused;
        m_speed = int(*speed);
        return kOk;
    }
    // The mode is capped at 9 before narrowing to int, so a long digit run still reaches
    // startHome, which refuses all but 0 and 1.
    if (command.size() >= 3 && command[0] == 'H' && axisOf(command[1]) >= 0) {
        const auto mode = digitsValue(QByteArrayView(command).sliced(2));
        return mode ? startHome(command, axisOf(command[1]), int(std::min<std::int64_t>(*mode, 9)), now) : kRefused;
    }
    // A move is an axis letter, a sign and digits, as in X+100 or Y-25.
    if (command.size() >= 3 && axisOf(command[0]) >= 0 && (command[1] == '+' || command[1] == '-')) {
        const auto magnitude = digitsValue(QByteArrayView(command).sliced(2));
        if (!magnitude || *magnitude > kLargestStepCount)
            return kRefused;
        return startMove(command, axisOf(command[0]), command[1] == '-' ? -*magnitude : *magnitude, now);
    }
    return kRefused;
}

QByteArray ControllerModel::startMove(const QByteArray& command, int axis, std::int64_t steps, double now)
{
    if (m_motion)
        return kRefused; // one motion at a time
    const std::int64_t from = m_positions[std::size_t(axis)];
    std::int64_t target = from + steps;
    Motion motion{axis, command, {}, 0, 0, kOk};
    if (const auto& limit = m_limits[std::size_t(axis)]) {
        // A move past a limit is cut to it and ends with ERR1: from 900 with high 1000, +500 stops
        // at 1000; from 1200, max keeps the target at 1200, a zero-length motion that ends at
        // once.
        if (steps > 0 && target > limit->high) {
            target = std::max(from, limit->high);
            motion.endAnswer = kLimitReached;
        } else if (steps < 0 && target < limit->low) {
            target = std::min(from, limit->low);
            motion.endAnswer = kLimitReached;
        }
    }
    startMotion(std::move(motion), {{target, false}}, now);
    return {};
}

QByteArray ControllerModel::startHome(const QByteArray& command, int axis, int mode, double now)
{
    if (m_motion || (mode != 0 && mode != 1))
        return kRefused;
    const std::int64_t from = m_positions[std::size_t(axis)];
    // Homing always goes to 0 and ignores travel limits; only the leg that reaches 0 sets the zero
    // flag.
    std::vector<std::pair<std::int64_t, bool>> targets{{0, true}};
    if (mode == 1)
        targets.push_back({from, false}); // and back to where it was
    startMotion(Motion{axis, command, {}, 0, 0, kOk}, targets, now);
    return {};
}

void ControllerModel::startMotion(Motion motion, const std::vector<std::pair<std::int64_t, bool>>& targets, double now)
{
    // Speed and scale are fixed when the motion starts, so a later V affects only the next motion;
    // at speed 0 and scale 1, 100 steps take about 3.27 s.
    motion.stepsPerSecond = stepsPerSecond(m_speed) * m_timeScale;
    std::int64_t from = m_positions[std::size_t(motion.axis)];
    double start = now;
    for (const auto& [to, reachesZero] : targets) {
        const double end = start + double(std::llabs(to - from)) / motion.stepsPerSecond;
        motion.legs.push_back({from, to, start, end, reachesZero});
        from = to;
        start = end;
    }
    m_motion = std::move(motion);
}

QByteArray ControllerModel::stop(double now)
{
    // The motion ends where the axis is; the answer completes the motion's reply.
    if (m_motion) {
        // The remaining legs are dropped, so a homing stopped early never sets its zero flag.
        m_positions[std::size_t(m_motion->axis)] = position(m_motion->axis, now);
        m_motion.reset();
    }
    return kOk;
}

} // namespace brellsim
