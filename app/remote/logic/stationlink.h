#pragma once
// The station's link to its controller as scripts see it: connected, being
// reconnected after the device went away (the program tries again for a
// while on its own), or disconnected (those attempts ended, or nothing was
// connected). The window's reconnection fills this in; a script may ask for
// a connection once the attempts have ended.

#include "remotedevice.h"

#include <QString>

namespace orvane::remote {

enum class StationState { Connected, Reconnecting, Disconnected };

// "connected", "reconnecting", "disconnected".
QString stationStateName(StationState state);

// How a connection asked for ended: connected or not, and the window's
// words for it (the reconnection's status text, or why the port did not open).
struct ConnectOutcome {
    bool connected = false;
    QString message;
};

class StationLink {
public:
    virtual ~StationLink() = default;
    virtual StationState state() const = 0;
    // While reconnecting: reason "reconnecting" and what the window's status
    // bar says of it, in the language in force.
    virtual Refusal reconnecting() const = 0;
    // Connects the station's port (the lost one, or the saved one) as the
    // connection command does, without a message box; waits for the
    // controller in an event loop. Asked only while disconnected.
    virtual ConnectOutcome connectNow() = 0;
};

} // namespace orvane::remote
