#pragma once
// Acting in the middle of a call that waits in an event loop (a move, a
// run, a delay) at the moment a condition holds, not after a time: the
// condition is asked on every pass of whatever event loop runs.

#include <QObject>
#include <QTimer>
#include <functional>

namespace tarnix::testing {

// Runs `act` once `condition` holds; the poll belongs to `owner`.
inline void onceTrue(QObject* owner, const std::function<bool()>& condition, const std::function<void()>& act)
{
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, condition, act] {
        if (!condition())
            return;
        poll->stop();
        poll->deleteLater();
        act();
    });
    poll->start(10);
}

} // namespace tarnix::testing
