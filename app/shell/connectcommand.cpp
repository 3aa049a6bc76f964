#include "shell/connectcommand.h"

namespace orvane {

ConnectAction decideConnect(const LinkState& state, int port)
{
    if (state.connected) {
        if (state.busy || state.autoRunning)
            return ConnectAction::RefuseDisconnectWhileRunning;
        return port == state.currentPort ? ConnectAction::Disconnect : ConnectAction::RefuseChangeOfPort;
    }
    // Not connected but busy: a connection attempt is still waiting inside
    // the component. Opening again from within that wait would start a second
    // sequence on the same link, so the command is refused.
    if (state.busy)
        return ConnectAction::RefuseWhileConnecting;
    return ConnectAction::Connect;
}

} // namespace orvane
