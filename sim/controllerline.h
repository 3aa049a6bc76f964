#pragma once
// The controller at the far end of its serial line, on a clock the caller
// gives. What the client writes crosses the line (LineReceiver) before the
// controller sees it, so a command is received when its CR has arrived; what
// the controller sends goes out through the ReplyShaper, counted from the
// moment it was said. Every event is handled at its own time, however late
// the caller comes to it: the program drives it from the device and the
// system clock, the tests from a virtual clock.

#include "controllermodel.h"
#include "linereceiver.h"
#include "replyshaper.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace brellsim {

// A command the controller received (without its CR), and when.
struct ReceivedCommand {
    double at = 0;
    QByteArray command;
};

class ControllerLine {
public:
    // Pacing puts both directions at the 9600-baud character time.
    ControllerLine(ControllerModel& model, FaultMode fault, bool paced);

    // Bytes the client wrote, noticed at `now`.
    void write(const QByteArray& bytes, double now);
    // Lets the controller act on everything up to `now`, in order of time:
    // the characters that have arrived and the motion legs that have ended.
    // Returns the commands received.
    std::vector<ReceivedCommand> advance(double now);

    // The bytes due to go out by `now`, in order; they stay queued until dropped.
    QByteArray due(double now) const { return m_shaper.due(now); }
    void drop(qsizetype count) { m_shaper.drop(count); }

    // When something next happens by itself: a character arrives, a motion
    // leg ends, or (unless the client takes no more output) a character is
    // due to go out. Nothing when all is quiet.
    std::optional<double> nextEvent(bool outputBlocked) const;

private:
    void endMotionsUntil(double time);

    ControllerModel& m_model;
    LineReceiver m_receiver;
    ReplyShaper m_shaper;
};

} // namespace brellsim
