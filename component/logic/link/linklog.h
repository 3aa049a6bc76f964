#pragma once
// The link's trace: every command written, every piece of a reply as it
// arrives, and how and when each wait ended. Off unless switched on
// (QT_LOGGING_RULES="tarnix.link.debug=true").

#include <QLoggingCategory>

namespace tarnix {

Q_DECLARE_LOGGING_CATEGORY(lcLink)

} // namespace tarnix
