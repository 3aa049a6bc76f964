#pragma once
// The controller's trace: each command sequence with its arguments and how it
// ended, the parameter file read at connection, and every message shown. Off
// unless switched on (QT_LOGGING_RULES="tarnix.controller.debug=true").

#include <QLoggingCategory>

namespace tarnix {

Q_DECLARE_LOGGING_CATEGORY(lcController)

} // namespace tarnix
