#pragma once
// The connect command for serial port n, decided without widgets: what the
// command does given the state of the component and of the auto-run.

#include <cstdint>

namespace orvane {

struct LinkState {
    bool connected = false;  // blnConnectStatus
    bool busy = false;       // blnBusyStatus
    bool autoRunning = false; // blnAutoRunning
    std::int16_t currentPort = 0; // intCurrentPort
};

enum class ConnectAction {
    RefuseDisconnectWhileRunning, // connected, and the component is busy or a project runs
    Disconnect,                   // connected on this very port: close the link
    RefuseChangeOfPort,           // connected on another port: nothing to change
    RefuseWhileConnecting,        // an earlier connection attempt still waits for the controller
    Connect,                      // not connected: open the port
};

ConnectAction decideConnect(const LinkState& state, int port);

} // namespace orvane
