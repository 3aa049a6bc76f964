#include "logic/link/linklog.h"

namespace tarnix {

// Only warnings pass unless the rules switch the debug messages on.
Q_LOGGING_CATEGORY(lcLink, "tarnix.link", QtWarningMsg)

} // namespace tarnix
