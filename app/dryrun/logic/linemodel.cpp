#include "linemodel.h"

#include "logic/link/protocol.h"

namespace orvane::dryrun::line {

namespace {
constexpr int kCommandEnd = 1; // CR
}

int positionAnswer(Count magnitude) { return kPositionAnswerFrame + decimalDigits(magnitude); }
int speedAnswer(int speedNumber) { return 2 + decimalDigits(Count(speedNumber)); }

int moveCommand(int axis, std::int32_t steps)
{
    return int(tarnix::protocol::moveCommand(axis, steps).size()) + kCommandEnd;
}
int positionQueryCommand(int axis) { return int(tarnix::protocol::positionQueryCommand(axis).size()) + kCommandEnd; }
int setSpeedCommand(int speedNumber) { return int(tarnix::protocol::setSpeedCommand(speedNumber).size()) + kCommandEnd; }
int speedQueryCommand() { return int(tarnix::protocol::speedQueryCommand().size()) + kCommandEnd; }

int lineExchange(int commandLength, int answerLength) { return commandLength + commandLength + answerLength - 1; }

MoveTime moveTime(int commandLength, Count steps, int speedNumber)
{
    // The motion outlasts the echo when steps × 9 / (275 (n + 1)) >= commandLength / 960.
    const bool motionCounts = steps * kMotionNumerator * kCharactersPerSecond
                              >= Count(commandLength) * motionDenominator(speedNumber);
    // The answer's first character leaves when the motion has ended, or one
    // character time after the echo's last one.
    const int afterCommand = motionCounts ? 0 : commandLength;
    return {commandLength + afterCommand + kOkAnswer - 1, motionCounts};
}

} // namespace orvane::dryrun::line
