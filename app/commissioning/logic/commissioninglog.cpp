#include "commissioninglog.h"

namespace orvane::commissioning {

// Only warnings pass unless the rules switch the debug messages on.
Q_LOGGING_CATEGORY(lcCommissioning, "orvane.commissioning", QtWarningMsg)

} // namespace orvane::commissioning
