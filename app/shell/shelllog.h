#pragma once
// The shell's trace: start-up with its settings, the connection commands,
// language switches, the panels and the exit. Off unless switched on
// (QT_LOGGING_RULES="orvane.shell.debug=true").

#include <QLoggingCategory>

namespace orvane {

Q_DECLARE_LOGGING_CATEGORY(lcShell)

} // namespace orvane
