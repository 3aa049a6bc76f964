// The estimate's line time against the simulator's own line on a virtual
// clock (brellsim --pace without the pseudo-terminal): a client that writes
// each command the moment the reply before it is complete, as the
// component's sequences do, and nothing else in between.

#include "duration.h"
#include "runcosts.h"

#include "controllerline.h"
#include "logic/link/protocol.h"

#include <gtest/gtest.h>

using namespace orvane::dryrun;

namespace {

struct Command {
    QString text;
    int mode; // tarnix::protocol::LineReply or MotionReply
};

// Writes the commands one after another; returns when the last reply was complete.
double sequenceEndsAt(brellsim::ControllerLine& line, const std::vector<Command>& commands)
{
    double now = 0;
    for (const Command& command : commands) {
        line.write((command.text + u'\r').toLatin1(), now);
        QString reply;
        for (std::optional<double> at = now; at; at = line.nextEvent(false)) {
            line.advance(*at);
            const QByteArray bytes = line.due(*at);
            line.drop(bytes.size());
            reply += QString::fromLatin1(bytes);
            if (tarnix::protocol::replyComplete(command.mode, reply)) {
                now = *at;
                break;
            }
        }
        EXPECT_TRUE(tarnix::protocol::replyComplete(command.mode, reply)) << command.text.toStdString();
    }
    return now;
}

TEST(LineModel, EveryKindOfExchangeTakesAsLongAsOnThePacedSimulator)
{
    using tarnix::protocol::LineReply;
    using tarnix::protocol::MotionReply;
    struct Case {
        const char* what;
        int speed;          // in force, and of the change
        std::int64_t from;  // position of the axis before
        int axis;
        std::int32_t steps; // a move and its read-back; 0 with `change` set: a speed change
        bool change;
    };
    const Case cases[] = {
        {"no move: the echo sets the pace", 100, 0, 0, 0, false},
        {"one step at 255: shorter than its echo", 255, 7, 1, 1, false},
        {"20 steps at 255: still within the echo", 255, -5, 2, 20, false},
        {"1500 steps at 100: the motion sets the pace", 100, 0, 0, 1500, false},
        {"backwards across zero to a longer position", 31, 120, 3, -12000, false},
        {"the most negative step count", 255, 0, 5, std::numeric_limits<std::int32_t>::min(), false},
        {"speed 7", 7, 0, 0, 0, true},
        {"speed 255", 255, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        brellsim::ControllerModel model(1.0);
        model.setSpeed(c.change ? 0 : c.speed);
        model.setPosition(c.axis, c.from);
        brellsim::ControllerLine line(model, {}, true);
        Duration estimate;
        std::vector<Command> commands;
        if (c.change) {
            addSpeedChanges(estimate, c.speed, 1);
            commands = {{tarnix::protocol::setSpeedCommand(c.speed), LineReply},
                        {tarnix::protocol::speedQueryCommand(), LineReply}};
        } else {
            addMoves(estimate, c.axis, c.steps, c.speed, 1);
            addPositionDigits(estimate, Count(decimalDigits(magnitudeOf(Signed(c.from) + c.steps))));
            commands = {{tarnix::protocol::moveCommand(c.axis, c.steps), MotionReply},
                        {tarnix::protocol::positionQueryCommand(c.axis), LineReply}};
        }
        const double simulated = sequenceEndsAt(line, commands);
        EXPECT_NEAR(estimate.seconds(), simulated, 1e-9 * std::max(1.0, simulated)) << c.what;
    }
}

} // namespace
