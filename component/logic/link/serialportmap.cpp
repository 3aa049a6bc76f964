#include "serialportmap.h"

#include "profilefile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <algorithm>
#include <tuple>
#include <dlfcn.h>

namespace tarnix {
namespace {

QString& folderOverride()
{
    static QString folder;
    return folder;
}

// Folder of the binary that holds this code: the component library, or the
// program it is linked into.
QString folderOfThisBinary()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&folderOfThisBinary), &info) == 0 || info.dli_fname == nullptr)
        return QDir::currentPath();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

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

QString componentFolder()
{
    return folderOverride().isEmpty() ? folderOfThisBinary() : folderOverride();
}

void setComponentFolder(const QString& folder) { folderOverride() = folder; }

QString componentFilePath(const QString& fileName)
{
    QString folder = componentFolder();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + fileName;
}

QString portMapKey(int portNumber) { return QStringLiteral("COM") + QString::number(portNumber); }

QStringList conventionalOrder(QStringList deviceNames)
{
    // Within a family, by the name before the trailing number, then by the number.
    auto key = [](const QString& name) {
        qsizetype digits = name.size();
        while (digits > 0 && name[digits - 1].isDigit())
            --digits;
        return std::tuple(familyRank(name), name.left(digits), name.mid(digits).toLongLong());
    };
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

QString mappedDevicePath(int portNumber)
{
    return ReadIniValue(QString::fromLatin1(kPortMapSection), portMapKey(portNumber),
                        componentFilePath(QString::fromLatin1(kPortMapFileName)))
        .trimmed();
}

QString devicePathForPort(int portNumber)
{
    const QString mapped = mappedDevicePath(portNumber);
    if (!mapped.isEmpty())
        return mapped;
    const QStringList devices = defaultSerialDevices();
    if (portNumber >= 1 && portNumber <= devices.size())
        return devices.at(portNumber - 1);
    return {};
}

} // namespace tarnix
