#pragma once
// The run engine's trace: each run's checks, moves, delays, pauses and
// stops, and how it ended. Off unless switched on
// (QT_LOGGING_RULES="orvane.autorun.debug=true").

#include <QLoggingCategory>

namespace orvane::autorun {

Q_DECLARE_LOGGING_CATEGORY(lcAutoRun)

} // namespace orvane::autorun
