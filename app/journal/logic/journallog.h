#pragma once
// The journal's trace: writes of the motion log, the position trust and the
// export that failed. Warnings only unless switched on
// (QT_LOGGING_RULES="orvane.journal.debug=true").

#include <QLoggingCategory>

namespace orvane::journal {

Q_DECLARE_LOGGING_CATEGORY(lcJournal)

} // namespace orvane::journal
