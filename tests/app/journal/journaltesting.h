#pragma once
// What the journal tests share: motion reports made to order, a wait on the
// event loop, and readable QStrings in failure messages.

#include <tarnix/motionreport.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <ostream>

#ifndef JOURNAL_NO_QSTRING_PRINTER
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
#endif

namespace orvane::journal::testing {

// Runs the event loop until `done` or the time-out; whether it is done.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return done();
}

// 2024-05-01 12:00:00.000 UTC and later.
inline qint64 utcMs(int day, int hour, int minute, int second, int ms = 0)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute, second, ms), Qt::UTC).toMSecsSinceEpoch();
}

// A move of X by 400 steps from 0 at speed 100, done, on port 1.
inline tarnix::MotionReport doneMove(qint64 endedMs = utcMs(1, 12, 0, 1, 250))
{
    tarnix::MotionReport report;
    report.startedMs = endedMs - 1250;
    report.endedMs = endedMs;
    report.port = 1;
    report.axis = 0;
    report.requested = 400;
    report.stepsAfter = 400;
    report.positionAfter = 1.0;
    report.stageType = 1;
    report.speed = 100;
    report.source = QStringLiteral("manual");
    report.positionRead = true;
    return report;
}

} // namespace orvane::journal::testing
