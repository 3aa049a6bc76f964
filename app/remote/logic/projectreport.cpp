/*
 * Builds the protocol's JSON for the window's project status and rewrites the panel's running time
 * as H:MM:SS.mmm.
 */
#include "projectreport.h"

#include <QStringList>
#include <cmath>

namespace orvane::remote {

QString runTimeText(const QString& panelText)
{
    // Any text that is not three numbers separated by colons comes back unchanged; an empty text
    // splits into one part, so it stays empty.
    const QStringList parts = panelText.split(u':');
    if (parts.size() != 3)
        return panelText;
    bool ok[3] = {false, false, false};
    const qint64 hours = parts[0].toLongLong(&ok[0]);
    const qint64 minutes = parts[1].toLongLong(&ok[1]);
    const double seconds = parts[2].toDouble(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return panelText;
    // For example, "00:01:5.25" gives 5250 + 60000 = 65250 ms, written as "0:01:05.250". The hours
    // are not padded and are not wrapped at 24.
    const auto milliseconds = qint64(std::llround(seconds * 1000.0)) + (hours * 60 + minutes) * 60000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(milliseconds / 3600000)
        .arg(milliseconds / 60000 % 60, 2, 10, QChar(u'0'))
        .arg(milliseconds / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(milliseconds % 1000, 3, 10, QChar(u'0'));
}

QJsonObject projectStatusObject(const ProjectStatus& s)
{
    return {{QStringLiteral("name"), s.name},
            {QStringLiteral("running"), s.running},
            {QStringLiteral("paused"), s.paused},
            {QStringLiteral("cycle"), s.cycle},
            {QStringLiteral("step"), s.step},
            {QStringLiteral("repetition"), s.repetition},
            {QStringLiteral("percent"), QJsonObject{{QStringLiteral("repetitions"), s.percent[0]},
                                                    {QStringLiteral("steps"), s.percent[1]},
                                                    {QStringLiteral("cycles"), s.percent[2]}}},
            {QStringLiteral("run_time"), runTimeText(s.runTime)}};
}

} // namespace orvane::remote
