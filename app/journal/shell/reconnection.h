#pragma once
// The reconnection after the device went away (the cable pulled, the
// adapter gone): the status bar says so, the last positions stay, a running
// project is stopped (and not resumed), and every second for two minutes the
// same port is connected again as the connection command does, quietly. When
// the controller is back, the status bar says which axes' counts changed
// (the journal marks them untrusted). An attempt opens only what the port
// map names for the port, or the very device that went away (mayReopen).

#include "journal/logic/reconnectpolicy.h"

#include <QList>
#include <QObject>

namespace orvane {
class FrmMain;
}

namespace orvane::journal {

class MotionJournal;

class Reconnection : public QObject {
    Q_OBJECT
public:
    Reconnection(FrmMain& window, MotionJournal& journal, ReconnectPolicy::Timing timing = {});

    ReconnectPolicy& policy() { return m_policy; }
    // The language changed: a reconnection still under way says so again.
    void applyLanguage();

    // The link as others report it: connected, reconnecting while the
    // attempts go on, disconnected once they ended (or when nothing was lost).
    enum class Link { Connected, Reconnecting, Disconnected };
    Link link() const;
    // What the status bar says while reconnecting, in the language in force.
    QString reconnectingText() const;
    // Connects the lost port (the saved one when none was lost) once more,
    // quietly, as an attempt does, and says so in the status bar as an
    // attempt's end does. Nothing while attempts go on or when connected.
    struct Outcome {
        bool connected = false;
        QString message; // the status bar's text of the reconnection, or why the port did not open
    };
    Outcome connectNow();

private:
    enum class State { Idle, Waiting, Reconnected, GaveUp };

    void deviceLost();
    void attempt(int port);
    // The connection command on the port, without its messages and leaving
    // the panels as they were; whether it connected.
    bool connectQuietly(int port);
    QString stateText() const;
    void showState();

    FrmMain& m_window;
    ReconnectPolicy m_policy;
    State m_state = State::Idle;
    int m_port = 0;
    int m_secondsLeft = 0;
    bool m_projectStopped = false;
    bool m_attempting = false;
    QList<int> m_changedAxes;
    // The device of the connection, and of the one that went away.
    ResolvedPort m_connected;
    ResolvedPort m_lost;
};

} // namespace orvane::journal
