#pragma once
// Gives the main window its motion journal (see journalwindow.h).

#include <QString>

namespace orvane {

class FrmMain;

namespace journal {
class MotionJournal;
class Reconnection;
} // namespace journal

// Once the window is built, before its start-up runs; `folder` holds the
// application's settings (PositionTrust.ini), `stateFolder` its records
// (logs/). The journal lives as long as the window.
void attachJournal(FrmMain& window, const QString& folder, const QString& stateFolder);

// The journal of a window it was attached to (null otherwise): the log, the
// plot's data and the position trust that other parts read.
journal::MotionJournal* journalOf(FrmMain& window);
// Its reconnection after a lost device (null when none was attached).
journal::Reconnection* reconnectionOf(FrmMain& window);

} // namespace orvane
