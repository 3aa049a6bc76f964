#pragma once
// Whether the step count of each axis can be trusted. After every confirmed
// read-back the last confirmed count, the reference zero and whether the axis
// was homed since the connection are stored per port and axis in a small
// file of their own beside Info.ini ("PositionTrust.ini", replaced
// atomically). The file is written at most once a second (each write goes
// through to the disk), and when the store goes; a crash within that second
// can only make an axis untrusted that was not, never the other way round.
// At the next connection an axis whose controller count differs
// from the stored one (the controller was switched off, or something else
// moved the axis) is untrusted until it is homed or the user confirms its
// position. Nothing moves because of it. Until a connection has compared
// its count with a stored one (or it was homed), an axis is neither: its
// trust is unknown.
//
// The file: section "Port<n>", keys "<axis>.Step", "<axis>.Zero",
// "<axis>.Homed", "<axis>.Compared", "<axis>.Trusted" and, while untrusted,
// "<axis>.Expected" (the count that was confirmed before), with <axis> X, Y,
// Z, R, T1, T2.

#include "controllerlimits.h"
#include "filewrite.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace orvane::journal {

struct AxisTrust {
    bool known = false;            // a confirmed count is stored
    std::int32_t steps = 0;        // the last confirmed count
    std::int32_t zero = 0;         // the reference zero with it
    bool homed = false;            // homed since the connection
    bool compared = false;         // a connection compared the count with a stored one, or a homing set it
    bool trusted = true;           // false only after a comparison that disagreed
    std::int32_t expectedSteps = 0; // untrusted: the count confirmed before the connection

    bool operator==(const AxisTrust&) const = default;
};

// A configured axis's count and reference zero as a connection read them.
struct AxisCount {
    std::int32_t steps = 0;
    std::int32_t zero = 0;
};
using ConnectionCounts = std::array<std::optional<AxisCount>, tarnix::kAxisCount>;

class PositionTrust : public QObject {
    Q_OBJECT
public:
    static constexpr int kWriteDelayMs = 1000;

    explicit PositionTrust(const QString& filePath, QObject* parent = nullptr, int writeDelayMs = kWriteDelayMs);
    ~PositionTrust() override; // writes what is still to be written

    // The counts of a connection on the port: the axes whose count differs
    // from the stored one become untrusted (returned); every count is
    // stored, and no axis counts as homed any more.
    QList<int> connected(int port, const ConnectionCounts& counts);
    // A position read back from the controller after a motion; a homing
    // also marks the axis trusted and homed.
    void confirmed(int port, int axis, std::int32_t steps, std::int32_t zero, bool homing);
    // The user confirms that the axis stands where its count says.
    void confirmedByUser(int port, int axis);

    // Not untrusted (an axis never compared counts as trusted here: only a
    // disagreement marks it).
    bool trusted(int port, int axis) const;
    AxisTrust axis(int port, int axis) const;

    // Writes the changes now rather than when their delay has passed; the
    // first failure, when a write failed.
    tarnix::FileWrite flush();

signals:
    void trustChanged(int port, int axis, bool trusted);
    // A write of the file went through (empty failure) or failed with the
    // system's reason.
    void writeReported(const QString& filePath, const QString& failure);

private:
    using PortTrust = std::array<AxisTrust, tarnix::kAxisCount>;
    PortTrust& port(int portNumber);
    const PortTrust& port(int portNumber) const;
    void setTrusted(int portNumber, int axis, bool trusted);
    void changed(int portNumber);

    QString m_file;
    // Read from the file when a port is first asked for.
    mutable std::map<int, PortTrust> m_ports;
    QSet<int> m_unsaved;
    QTimer m_write;
};

} // namespace orvane::journal
