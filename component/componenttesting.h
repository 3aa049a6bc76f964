#pragma once
// Hooks for tests and other in-process hosts that must control the wire:
// not part of the published interface.

#include <tarnix/brellrun.h>
#include <tarnix/export.h>

#include <memory>

namespace tarnix {

class SerialChannel;

// The component talks through this channel from now on.
TARNIX_EXPORT void installSerialChannel(BrellRun& component, std::unique_ptr<SerialChannel> channel);

} // namespace tarnix
