#include "autorunlog.h"

namespace orvane::autorun {

// Only warnings pass unless the rules switch the debug messages on.
Q_LOGGING_CATEGORY(lcAutoRun, "orvane.autorun", QtWarningMsg)

} // namespace orvane::autorun
