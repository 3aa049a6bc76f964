#pragma once
// Hooks for tests and in-process tools that link the component's objects
// (TarnixStatic): not part of the published interface, not exported.

#include <tarnix/brellrun.h>

#include <memory>

namespace tarnix {

class SerialChannel;
class StageController;

// The component talks through this channel from now on.
void installSerialChannel(BrellRun& component, std::unique_ptr<SerialChannel> channel);

// The headless controller under the component's pages.
StageController& controllerOf(BrellRun& component);

} // namespace tarnix
