#pragma once
// Who may move the stages: the window (at start and whenever no script
// holds control) or one client at a time. A client takes control only while
// nothing moves, no project runs and the program is not
// reconnecting to the controller; the window gets control back when the
// owner releases it or goes away, when the window's Stop or Esc stops a
// motion, and when the user takes it back from the menu.

#include <QString>

namespace orvane::remote {

struct Owner {
    int client = 0; // 0: the window
    qint64 pid = 0;
    QString note;
    bool window() const { return client == 0; }
};

enum class TakeRefusal { None, OtherScript, Moving, ProjectRunning, Reconnecting };

class ControlOwner {
public:
    const Owner& owner() const { return m_owner; }
    bool ownedBy(int client) const { return client != 0 && m_owner.client == client; }

    // What stands in the way of a new owner.
    struct Hindrances {
        bool moving = false;
        bool projectRunning = false;
        bool reconnecting = false; // the program reconnects to the controller
    };
    // The owner taking it again only renews the note.
    TakeRefusal take(int client, qint64 pid, const QString& note, const Hindrances& hindrances);
    // Back to the window; false when the window had it already.
    bool toWindow();

private:
    Owner m_owner;
};

} // namespace orvane::remote
