// The table of the fault matrix: for each sequence and fault, whether the
// cell applies, how it is staged and what the component must leave behind.

#include "faultmatrix.h"

namespace tarnix::faults {
namespace {

// Late answers come after a line reply's time-out but within a motion's.
constexpr int kLateMs = 1500;
// A short motion time-out where the motion's answer never comes; the other
// faults keep a long one, so a wait that runs into it shows up as a hang.
constexpr LinkTimeouts kShortTimeouts{
    .connectHandshake = 1.0, .handshake = 0.5, .lineReply = 0.5, .motionReply = 2.5, .stopPause = 0.2};
constexpr LinkTimeouts kLongTimeouts{
    .connectHandshake = 1.0, .handshake = 0.5, .lineReply = 0.5, .motionReply = 30.0, .stopPause = 0.2};

// Moves of the StopRun and Jog rows run slowly enough to be interrupted.
constexpr int kSlowMotions = 2;

Message connectionFailed()
{
    return Message{QStringLiteral("Unable to connect to serial port %1.").arg(kPort), QStringLiteral("Information"),
                   MessageIcon::None, MessageButtons::Ok};
}

Message notConnected()
{
    return Message{QStringLiteral("Please connect to serial port first."), QString(), MessageIcon::Information,
                   MessageButtons::Ok};
}

Message runNotConnected()
{
    return Message{QStringLiteral("The project can't run because the device has not been connected."), QString(),
                   MessageIcon::Information, MessageButtons::Ok};
}

Message runCompleted()
{
    return Message{QStringLiteral("The project is completed."), QString(), MessageIcon::Information,
                   MessageButtons::Ok};
}

bool isErr(Fault fault) { return fault == Fault::Err1 || fault == Fault::Err5; }
bool deviceLost(Fault fault)
{
    return fault == Fault::HangupInMotion || fault == Fault::DeviceGone || fault == Fault::GoneNoticed;
}
// Faults after which the position query is still answered soundly, since
// they strike only the commands of the row.
bool positionAnswered(Fault fault) { return fault != Fault::Babble && !deviceLost(fault); }

bool hasMotion(Row row) { return row != Row::PortOpen && row != Row::HandShake && row != Row::ChangeSpeed; }
bool asksHandshake(Row row)
{
    return row == Row::PortOpen || row == Row::HandShake || row == Row::Jog || row == Row::TargetMove;
}

// The commands a row's fault strikes: the command under test, so that the
// connection and the position read-back stay sound.
QString faultedCommands(Row row, Fault fault)
{
    if (fault == Fault::BadHandshake)
        return QStringLiteral("?R");
    switch (row) {
    case Row::PortOpen:
        return {}; // all
    case Row::HandShake:
        return QStringLiteral("?R");
    case Row::StopRun:
        return QStringLiteral("S");
    case Row::ChangeSpeed:
        return QStringLiteral("V,?V");
    case Row::RunZeroHome:
    case Row::RunZeroBack:
        return QStringLiteral("H");
    case Row::Jog:
        return QStringLiteral("X,S");
    case Row::RunStep:
    case Row::RunPos:
    case Row::TargetMove:
    case Row::AutoRun:
        break;
    }
    return QStringLiteral("X");
}

QString faultOption(Fault fault)
{
    switch (fault) {
    case Fault::Silent:
        return QStringLiteral("silent");
    case Fault::Late:
        return QStringLiteral("late:%1").arg(kLateMs);
    case Fault::Split:
        return QStringLiteral("split");
    case Fault::Garbage:
        return QStringLiteral("garbage");
    case Fault::BadHandshake:
        return QStringLiteral("bad-handshake");
    case Fault::Err1:
        return QStringLiteral("error:1");
    case Fault::Err5:
        return QStringLiteral("error:5");
    case Fault::Babble:
        return QStringLiteral("babble");
    case Fault::HangupInMotion:
        return QStringLiteral("hangup-in-motion");
    case Fault::DeviceGone:
    case Fault::GoneNoticed:
        break;
    }
    return QStringLiteral("none");
}

QStringList simulatorOptions(Row row, Fault fault)
{
    const bool slow = (row == Row::StopRun || row == Row::Jog) && fault != Fault::HangupInMotion;
    QStringList options = worldOptions(slow ? kSlowMotions : kFastMotions);
    options << QStringLiteral("--fault") << faultOption(fault);
    if (const QString commands = faultedCommands(row, fault); !commands.isEmpty())
        options << QStringLiteral("--fault-on") << commands;
    return options;
}

// A motion wait ends by its answer, by the short time-out, or when a line
// without end outgrows the reply buffer (about four seconds of characters).
constexpr double kLongestMotionWait = 5.0;

// The longest the call may take by its waits.
double budget(Row row)
{
    const LinkTimeouts& t = kShortTimeouts;
    const double move = kLongestMotionWait + t.lineReply; // the move and its position read-back
    switch (row) {
    case Row::PortOpen:
        return t.connectHandshake + 4 * t.lineReply; // "?V", "?X", "?r", "?H"
    case Row::HandShake:
        return t.handshake;
    case Row::RunStep:
    case Row::RunPos:
        return move;
    case Row::StopRun:
        return move + t.stopPause;
    case Row::ChangeSpeed:
        return 2 * t.lineReply;
    case Row::RunZeroHome:
        return 2 * move + t.lineReply; // homing and "?H", then the move to the zero
    case Row::RunZeroBack:
        return move + t.lineReply;
    case Row::Jog:
        return t.handshake + move + t.stopPause;
    case Row::TargetMove:
        return t.handshake + move;
    case Row::AutoRun:
        return 2 * move; // the initial move and the step
    }
    return 0;
}

QString notApplicable(Row row, Fault fault)
{
    if (fault == Fault::BadHandshake && !asksHandshake(row))
        return QStringLiteral("sends no handshake");
    if (fault == Fault::HangupInMotion && !hasMotion(row))
        return QStringLiteral("starts no motion");
    if (fault == Fault::GoneNoticed && row == Row::PortOpen)
        return QStringLiteral("nothing connected to lose (see Gone)");
    if (fault == Fault::GoneNoticed && row == Row::StopRun)
        return QStringLiteral("a loss noticed during the move is the Hangup cell");
    return {};
}

PositionRule exact(std::int32_t steps) { return {PositionRule::Exact, steps, 0}; }

// Where the checked axis ends up after a row whose motion the fault let run,
// refused ("ERR") or cut off (lost device, no position answer).
std::optional<PositionRule> expectedPosition(Row row, Fault fault)
{
    // A controller that babbles from the command on never ends the motion's
    // reply: the wait ends when the reply outgrows the buffer, the sequence
    // fails there and the position stays as it was. Only the stop ends the
    // wait before, and the position query that follows is never answered.
    if (fault == Fault::Babble && hasMotion(row))
        return row == Row::StopRun ? PositionRule{PositionRule::Zero}
                                   : exact(row == Row::RunZeroHome ? kStartR : kStartX);
    switch (row) {
    case Row::PortOpen:
        return fault == Fault::Split ? std::optional(exact(kStartX)) : std::nullopt;
    case Row::HandShake:
    case Row::ChangeSpeed:
        return std::nullopt;
    case Row::RunStep:
    case Row::RunPos:
    case Row::AutoRun:
        return exact(isErr(fault) || deviceLost(fault) ? kStartX : kStartX + kStepMove);
    case Row::StopRun:
        // The controller answers in order: the position query queues behind
        // the stop's late answer and misses its time-out.
        if (fault == Fault::Late)
            return PositionRule{PositionRule::Zero};
        // Stopped on the way, whatever became of the stop's own answer; a
        // lost device leaves the position where it was.
        return PositionRule{PositionRule::Stopped, kStartX, kStartX + kLongMove};
    case Row::RunZeroHome:
        if (deviceLost(fault))
            return exact(kStartR);
        return exact(isErr(fault) ? kStartR + kZeroR : kZeroR);
    case Row::RunZeroBack:
        return exact(kStartX); // homed and back, or not homed at all
    case Row::Jog:
        if (isErr(fault) || deviceLost(fault) || fault == Fault::BadHandshake)
            return exact(kStartX);
        return PositionRule{PositionRule::Stopped, kStartX, kTravelEndX};
    case Row::TargetMove:
        return exact(isErr(fault) || deviceLost(fault) || fault == Fault::BadHandshake ? kStartX : kTargetSteps);
    }
    return std::nullopt;
}

Expectation expectation(Row row, Fault fault)
{
    Expectation e;
    e.connected = !deviceLost(fault);
    e.position = expectedPosition(row, fault);
    switch (row) {
    case Row::PortOpen:
        // Only answers in single characters still make a handshake.
        e.connected = fault == Fault::Split;
        if (!e.connected)
            e.messages = {connectionFailed()};
        // A failed connection keeps the port of the last one: none yet.
        e.currentPort = e.connected ? kPort : 0;
        break;
    case Row::HandShake:
        e.handshake = fault == Fault::Split;
        break;
    case Row::ChangeSpeed:
        // The speed read back: a missing answer reads 0, an "ERRn" answer n,
        // a lost device leaves it as it was.
        switch (fault) {
        case Fault::Split:
        case Fault::Garbage:
            e.speed = kNewSpeed;
            break;
        case Fault::Err1:
            e.speed = 1;
            break;
        case Fault::Err5:
            e.speed = 5;
            break;
        case Fault::DeviceGone:
        case Fault::GoneNoticed:
            e.speed = kStartSpeed;
            break;
        default:
            e.speed = 0;
        }
        break;
    case Row::RunZeroBack:
        // The zero flag tells whether the axis was homed.
        e.zeroFlag = positionAnswered(fault) && !isErr(fault);
        break;
    case Row::Jog:
        if (fault == Fault::GoneNoticed)
            e.messages = {notConnected()};
        break;
    case Row::TargetMove:
        // Recorded after any move the checks let through, failed or not.
        e.historyHead = fault != Fault::BadHandshake && fault != Fault::DeviceGone && fault != Fault::GoneNoticed;
        if (fault == Fault::GoneNoticed)
            e.messages = {notConnected()};
        break;
    case Row::AutoRun:
        e.messages = {fault == Fault::GoneNoticed ? runNotConnected() : runCompleted()};
        e.positionShown = fault != Fault::GoneNoticed; // a run refused shows no position
        break;
    default:
        break;
    }
    return e;
}

} // namespace

QStringList worldOptions(int timeScale)
{
    return {QStringLiteral("--speed"), QString::number(kStartSpeed),
            QStringLiteral("--position"), QStringLiteral("X:%1").arg(kStartX),
            QStringLiteral("--position"), QStringLiteral("r:%1").arg(kStartR),
            QStringLiteral("--time-scale"), QString::number(timeScale)};
}

const char* rowName(Row row)
{
    switch (row) {
    case Row::PortOpen: return "PortOpen";
    case Row::HandShake: return "HandShake";
    case Row::RunStep: return "RunStep";
    case Row::RunPos: return "RunPos";
    case Row::StopRun: return "StopRun";
    case Row::ChangeSpeed: return "ChangeSpeed";
    case Row::RunZeroHome: return "RunZero0";
    case Row::RunZeroBack: return "RunZero1";
    case Row::Jog: return "Jog";
    case Row::TargetMove: return "TargetMove";
    case Row::AutoRun: return "AutoRun";
    }
    return "?";
}

const char* faultName(Fault fault)
{
    switch (fault) {
    case Fault::Silent: return "Silent";
    case Fault::Late: return "Late";
    case Fault::Split: return "Split";
    case Fault::Garbage: return "Garbage";
    case Fault::BadHandshake: return "BadHandshake";
    case Fault::Err1: return "Err1";
    case Fault::Err5: return "Err5";
    case Fault::Babble: return "Babble";
    case Fault::HangupInMotion: return "Hangup";
    case Fault::DeviceGone: return "Gone";
    case Fault::GoneNoticed: return "Noticed";
    }
    return "?";
}

Cell cellFor(Row row, Fault fault)
{
    Cell cell;
    cell.row = row;
    cell.fault = fault;
    cell.notApplicable = notApplicable(row, fault);
    if (!cell.applies())
        return cell;
    cell.simulatorOptions = simulatorOptions(row, fault);
    cell.timeouts = fault == Fault::Silent ? kShortTimeouts : kLongTimeouts;
    cell.axis = row == Row::RunZeroHome ? 3 : 0;
    cell.budgetSeconds = budget(row);
    cell.expected = expectation(row, fault);
    return cell;
}

} // namespace tarnix::faults
