#pragma once
// Turns the controller's replies into bytes due at given times: the line's
// character time when pacing, and the fault a test asks for (no answer, late
// answers, answers in single characters, garbage before answers, a wrong
// handshake answer, an endless stream without a line end, random hostile
// replies).

#include "controllermodel.h"

#include <QByteArrayList>
#include <QString>
#include <deque>
#include <optional>
#include <random>

namespace brellsim {

enum class FaultKind {
    None,
    Silent,         // nothing is sent at all
    Late,           // every answer comes `lateSeconds` after its echo
    Split,          // every character is sent on its own, a short gap apart
    Garbage,        // a few stray characters come before every answer
    BadHandshake,   // "?R" is answered with an error text
    HangupInMotion, // the device goes away in the middle of a motion
    Error,          // a command is answered "ERR<code>" and not carried out
    Babble,         // from the first command on, characters without a line end, for ever
    Chaos,          // every reply is, at random, sound or hostile in one of many ways
};

struct FaultMode {
    FaultKind kind = FaultKind::None;
    double lateSeconds = 0;
    int errorCode = 0;
    std::uint32_t seed = 0;
    // Command prefixes the fault applies to; all commands when empty.
    QByteArrayList commands;

    bool appliesTo(const QByteArray& command) const;
};

// "silent", "late:MS", "split", "garbage", "bad-handshake",
// "hangup-in-motion", "error:N", "babble", "chaos:SEED".
std::optional<FaultMode> parseFault(const QString& text);

// One character at 9600 baud with 8 data bits, a start and a stop bit.
inline constexpr double kCharacterTime = 10.0 / 9600.0;
// Long enough for single characters to arrive in reads of their own.
inline constexpr double kSplitGap = 0.005;
// Sent before every answer under the garbage fault; no digit, no line end.
inline constexpr char kGarbage[] = "#~*";
inline constexpr char kBadHandshakeAnswer[] = "ERR5\n";
// Sent for ever under the babble fault: no digit, no line end.
inline constexpr char kBabble = '#';
// The babble stream leaves in chunks of this many characters, so the
// simulator does not wake for every one of them.
inline constexpr int kBabbleChunk = 16;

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
    void scheduleChaos(const Reply& reply, double now);
    // Characters of the babble stream due by `now` and not yet dropped.
    qsizetype babbleDue(double now) const;

    struct Timed {
        double due;
        char byte;
    };
    FaultMode m_fault;
    double m_spacing;
    double m_lastDue = -1e300; // the line has always been free
    std::deque<Timed> m_queue;
    std::optional<double> m_babbleFrom; // when the endless stream began
    qint64 m_babbleSent = 0;
    std::mt19937 m_random;
};

} // namespace brellsim
