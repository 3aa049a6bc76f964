#include "shell/shelllog.h"

namespace orvane {

// Only warnings pass unless the rules switch the debug messages on.
Q_LOGGING_CATEGORY(lcShell, "orvane.shell", QtWarningMsg)

} // namespace orvane
