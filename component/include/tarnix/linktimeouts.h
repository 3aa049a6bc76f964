#pragma once

namespace tarnix {

// The named time-outs of the controller protocol, in seconds. Hosts keep the
// defaults; tests shorten them.
struct LinkTimeouts {
    double connectHandshake = 2.0; // "?R" while connecting
    double handshake = 1.0;        // "?R" on an open port
    double lineReply = 2.0;        // queries and the speed setting
    double motionReply = 1000.0;   // moves and homing
    double stopPause = 0.5;        // after the stop command
};

} // namespace tarnix
