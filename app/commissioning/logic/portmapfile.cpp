#include "portmapfile.h"

#include "commissioninglog.h"

#include "logic/link/serialportmap.h"
#include "profilefile.h"

#include <QFileInfo>

namespace orvane::commissioning {
namespace {

QString section() { return QString::fromLatin1(tarnix::kPortMapSection); }

// Two names of one device: the same path, or links to the same node.
bool sameDevice(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString portMapFilePath()
{
    // The user's own map, which the component reads first: an administrator's
    // map is copied there when the user has none, so an edit keeps its entries.
    const tarnix::FilePlaces places = tarnix::defaultComponentPlaces();
    const QString name = QString::fromLatin1(tarnix::kPortMapFileName);
    const QString user = places.writePath(name);
    return user.isEmpty() ? places.readPath(name) : user;
}

PortMap readPortMap(const QString& filePath)
{
    const tarnix::ProfileSnapshot file = tarnix::ProfileSnapshot::read(filePath);
    PortMap map;
    for (int port = kFirstPort; port <= kLastPort; ++port)
        if (const QString device = file.value(section(), tarnix::portMapKey(port)).trimmed(); !device.isEmpty())
            map.insert(port, device);
    return map;
}

tarnix::FileWrite writePortMapEntry(int port, const QString& device, const QString& filePath)
{
    qCDebug(lcCommissioning) << "port map" << filePath << "port" << port << "device" << device;
    const QString key = tarnix::portMapKey(port);
    return device.isEmpty() ? tarnix::RemoveIniValue(section(), key, filePath)
                            : tarnix::WriteIniValue(section(), key, device, filePath);
}

QString deviceOfPort(int port) { return tarnix::devicePathForPort(port, tarnix::defaultComponentPlaces()); }

QList<int> portsOf(const PortMap& map, const QString& devicePath)
{
    QList<int> ports;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        if (sameDevice(entry.value(), devicePath))
            ports << entry.key();
    return ports;
}

} // namespace orvane::commissioning
