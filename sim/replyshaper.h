#pragma once
// Turns the controller's replies into bytes due at given times: the line's
// character time when pacing, and the fault a test asks for (no answer, late
// answers, answers in single characters, garbage before answers, a wrong
// handshake answer).

#include "controllermodel.h"

#include <QString>
#include <deque>
#include <optional>

namespace brellsim {

enum class FaultKind {
    None,
    Silent,         // nothing is sent at all
    Late,           // every answer comes `lateSeconds` after its echo
    Split,          // every character is sent on its own, a short gap apart
    Garbage,        // a few stray characters come before every answer
    BadHandshake,   // "?R" is answered with an error text
    HangupInMotion, // the device goes away in the middle of a motion
};

struct FaultMode {
    FaultKind kind = FaultKind::None;
    double lateSeconds = 0;
};

// "silent", "late:MS", "split", "garbage", "bad-handshake", "hangup-in-motion".
std::optional<FaultMode> parseFault(const QString& text);

// One character at 9600 baud with 8 data bits, a start and a stop bit.
inline constexpr double kCharacterTime = 10.0 / 9600.0;
// Long enough for single characters to arrive in reads of their own.
inline constexpr double kSplitGap = 0.005;
// Sent before every answer under the garbage fault; no digit, no line end.
inline constexpr char kGarbage[] = "#~*";
inline constexpr char kBadHandshakeAnswer[] = "ERR5\n";

class ReplyShaper {
public:
    ReplyShaper(FaultMode fault, bool paced);

    void schedule(const Reply& reply, double now);

    // The bytes due by `now`, in order; they stay queued until dropped.
    QByteArray due(double now) const;
    void drop(qsizetype count);
    std::optional<double> nextDue() const;

private:
    void append(const QByteArray& bytes, double earliest);

    struct Timed {
        double due;
        char byte;
    };
    FaultMode m_fault;
    double m_spacing;
    double m_lastDue = -1e300; // the line has always been free
    std::deque<Timed> m_queue;
};

} // namespace brellsim
