/*
 * Resolves a numbered serial port to a device path. An entry in the port map file, found through
 * FilePlaces, wins. Otherwise the number indexes the machine's enumerated serial devices, sorted
 * by family and then by numeric suffix. defaultSerialDevices passes bare names through
 * conventionalOrder and prefixes "/dev/" to the results, and devicePathForPort tries the map first
 * and this list second.
 */
#include "serialportmap.h"

#include "profilefile.h"

#include <QRegularExpression>
#include <QSerialPortInfo>
#include <algorithm>
#include <tuple>

namespace tarnix {
namespace {

// Ranks by name prefix: ttyS is 0, ttyUSB 1, ttyACM 2 and any other name 3, the first element of
// the sort key.
int familyRank(const QString& name)
{
    if (name.startsWith(QLatin1String("ttyS")))
        return 0;
    if (name.startsWith(QLatin1String("ttyUSB")))
        return 1;
    if (name.startsWith(QLatin1String("ttyACM")))
        return 2;
    return 3;
}

} // namespace

FilePlaces defaultComponentPlaces()
{
    return FilePlaces::forProgram(folderOfThisBinary(), QString::fromLatin1(kComponentParty));
}

QString portMapKey(int portNumber) { return QStringLiteral("COM") + QString::number(portNumber); }

QStringList conventionalOrder(QStringList deviceNames)
{
    // Within a family, by the name before the trailing number, then by the number.
    auto key = [](const QString& name) {
        // Walks back over trailing digits. For "ttyUSB10" the key is (1, "ttyUSB", 10), so it
        // sorts after "ttyUSB2" instead of before it as plain text would. A name without trailing
        // digits gets 0 from converting the empty rest.
        qsizetype digits = name.size();
        while (digits > 0 && name[digits - 1].isDigit())
            --digits;
        return std::tuple(familyRank(name), name.left(digits), name.mid(digits).toLongLong());
    };
    // A stable sort keeps the enumeration order among names whose keys tie.
    std::stable_sort(deviceNames.begin(), deviceNames.end(),
                     [&](const QString& a, const QString& b) { return key(a) < key(b); });
    return deviceNames;
}

QStringList defaultSerialDevices()
{
    // The port enumeration already leaves out on-board ttyS nodes that have no
    // hardware behind them.
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    QStringList paths;
    for (const QString& name : conventionalOrder(names))
        paths << QStringLiteral("/dev/") + name;
    return paths;
}

QString mappedDevicePath(int portNumber, const FilePlaces& places)
{
    return ReadIniValue(QString::fromLatin1(kPortMapSection), portMapKey(portNumber),
                        places.readPath(QString::fromLatin1(kPortMapFileName)))
        .trimmed();
}

QString devicePathForPort(int portNumber, const FilePlaces& places)
{
    const QString mapped = mappedDevicePath(portNumber, places);
    // The value is trimmed first, so a blank or whitespace-only entry falls through to the default
    // convention.
    if (!mapped.isEmpty())
        return mapped;
    const QStringList devices = defaultSerialDevices();
    // Port numbers count from 1: port 1 is the first device. Zero, negatives and numbers past the
    // device count give an empty path.
    if (portNumber >= 1 && portNumber <= devices.size())
        return devices.at(portNumber - 1);
    return {};
}

} // namespace tarnix
