#include "journallog.h"

namespace orvane::journal {

// Only warnings pass unless the rules switch the debug messages on.
Q_LOGGING_CATEGORY(lcJournal, "orvane.journal", QtWarningMsg)

} // namespace orvane::journal
