/*
 * Adds the line characters and the motion time of moves and speed changes to a Duration, and tells
 * whether a move's answer comes after the component's motion wait.
 */
#include "runcosts.h"

#include "linemodel.h"

#include <tarnix/linktimeouts.h>

namespace orvane::dryrun {

void addMoves(Duration& duration, int axis, std::int32_t steps, int speedNumber, Count times)
{
    // Zero times adds nothing, not even the move's characters.
    if (times == 0)
        return;
    const Count magnitude = magnitudeOf(steps);
    const line::MoveTime move = line::moveTime(line::moveCommand(axis, steps), magnitude, speedNumber);
    const int readBack = line::lineExchange(line::positionQueryCommand(axis), line::kPositionAnswerFrame);
    // The move and its position query count once per time; the digits of the position read back
    // are left to addPositionDigits.
    duration.addCharacters(Count(move.characters + readBack) * times);
    // Motion time is added only when the move time says the motion counts, as the magnitude times
    // the number of moves.
    if (move.motionCounts)
        duration.addMotion(speedNumber, magnitude * times);
}

void addSpeedChanges(Duration& duration, int speedNumber, Count times)
{
    const int setting = line::lineExchange(line::setSpeedCommand(speedNumber), line::kOkAnswer);
    const int readBack = line::lineExchange(line::speedQueryCommand(), line::speedAnswer(speedNumber));
    duration.addCharacters(Count(setting + readBack) * times);
}

bool outlastsMotionWait(std::int32_t steps, int speedNumber)
{
    // The wait comes from a default LinkTimeouts and is cut to whole seconds before the
    // comparison, so both sides stay whole numbers.
    const double wait = tarnix::LinkTimeouts{}.motionReply;
    // steps × 9 / (275 (n + 1)) > wait, in whole numbers (the wait is whole seconds).
    return magnitudeOf(steps) * line::kMotionNumerator > Count(wait) * line::motionDenominator(speedNumber);
}

} // namespace orvane::dryrun
