#include "logic/controller/controllerlog.h"

namespace tarnix {

// Only warnings pass unless the rules switch the debug messages on.
Q_LOGGING_CATEGORY(lcController, "tarnix.controller", QtWarningMsg)

} // namespace tarnix
