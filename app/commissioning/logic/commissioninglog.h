#pragma once
// The trace of commissioning: device listings, probes and their bytes, port
// map edits, the self test's moves. Off unless switched on
// (QT_LOGGING_RULES="orvane.commissioning.debug=true").

#include <QLoggingCategory>

namespace orvane::commissioning {

Q_DECLARE_LOGGING_CATEGORY(lcCommissioning)

} // namespace orvane::commissioning
