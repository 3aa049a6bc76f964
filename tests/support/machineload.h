#pragma once
// The machine's load beside a benchmark's figures: the machines are shared,
// and a figure means little without how busy the machine was while it was
// taken.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tarnix::testing {

// The 1, 5 and 15 minute load averages, as /proc/loadavg gives them
// ("load 1.02 0.87 0.64"); "load unknown" where the system does not say.
inline QString machineLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("load unknown");
    const QList<QByteArray> fields = file.readLine().split(' ');
    if (fields.size() < 3)
        return QStringLiteral("load unknown");
    return QStringLiteral("load ") + QString::fromLatin1(fields[0] + ' ' + fields[1] + ' ' + fields[2]);
}

} // namespace tarnix::testing
