/*
 * Builds the dialog's list of serial devices: each device QSerialPortInfo reports, or the list
 * DeviceSources gives instead, becomes a SerialDevice with its kernel path, its stable by-id name,
 * the port numbers the map gives it and its access check, in the conventional order of the port
 * numbers. Each path the port map names that matches none of them is then appended the same way.
 * The stable names come from one scan of the by-id folder, keyed by the canonical file each link
 * resolves to, and fromPath looks them up in both directions.
 */
#include "serialdevices.h"

#include "logic/link/serialportmap.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

namespace orvane::commissioning {
namespace {

// The USB ids stay empty optionals when a port has none, so usbId() gives an empty text for it.
QList<SystemDevice> systemDevices()
{
    QList<SystemDevice> found;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SystemDevice device{info.systemLocation(), info.manufacturer(), info.description(), info.serialNumber(), {}, {}};
        if (info.hasVendorIdentifier())
            device.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            device.productId = info.productIdentifier();
        found << device;
    }
    return found;
}

// The system's devices in the order of the default port numbers.
QList<SystemDevice> inPortOrder(const QList<SystemDevice>& devices)
{
    QStringList names;
    for (const SystemDevice& device : devices)
        names << device.path;
    QList<SystemDevice> ordered;
    // Each name conventionalOrder returns picks every device with that path; a device whose path
    // it does not return is left out.
    for (const QString& name : tarnix::conventionalOrder(names))
        for (const SystemDevice& device : devices)
            if (device.path == name)
                ordered << device;
    return ordered;
}

QString canonical(const QString& path)
{
    // canonicalFilePath is empty for a path that does not exist, so an unplugged device keeps the
    // path as given.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
}

SerialDevice fromPath(const QString& path, const QHash<QString, QString>& stable, const PortMap& map,
                      const AccessSystem& access)
{
    SerialDevice device;
    const QString kernel = canonical(path);
    // A stable name typed or mapped stays the stable name; the kernel name is what it points to.
    if (path.startsWith(QLatin1String("/dev/serial/")) || stable.value(kernel) == path) {
        device.stableName = path;
        device.kernelPath = kernel;
    } else {
        // A kernel path such as "/dev/ttyUSB0" takes the by-id link that resolves to it as its
        // stable name; with no such link the stable name stays empty.
        device.kernelPath = path;
        device.stableName = stable.value(kernel);
    }
    // Ports and access are looked up with the path as given, not the resolved kernel path.
    device.ports = portsOf(map, path);
    device.access = checkAccess(path, access);
    return device;
}

} // namespace

QString SerialDevice::usbId() const
{
    // Both ids are needed; each prints as four zero-padded lowercase hex digits, so vendor 0x403
    // and product 0x6001 give "0403:6001".
    if (!vendorId || !productId)
        return {};
    return QStringLiteral("%1:%2").arg(*vendorId, 4, 16, QLatin1Char('0')).arg(*productId, 4, 16, QLatin1Char('0'));
}

bool SerialDevice::is(const QString& path) const
{
    if (path.isEmpty())
        return false;
    if (path == kernelPath || path == stableName)
        return true;
    // Both sides are resolved last, so another link to the same device matches; a path that
    // resolves to nothing never matches here.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return !resolved.isEmpty() && resolved == QFileInfo(kernelPath).canonicalFilePath();
}

QHash<QString, QString> stableNames(const QString& byIdFolder)
{
    QHash<QString, QString> names;
    const QDir folder(byIdFolder);
    // QDir::System lets links to device files be listed; in name order, when two links point to
    // one device, the first by name is kept.
    for (const QFileInfo& link : folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString target = link.canonicalFilePath();
        if (!target.isEmpty() && !names.contains(target))
            names.insert(target, link.absoluteFilePath());
    }
    return names;
}

QList<SerialDevice> listSerialDevices(const PortMap& map, const DeviceSources& sources)
{
    const QHash<QString, QString> stable = stableNames(sources.byIdFolder);
    QList<SerialDevice> devices;
    // An empty systemDevices function means the real ports.
    const QList<SystemDevice> listed = sources.systemDevices ? sources.systemDevices() : systemDevices();
    for (const SystemDevice& system : inPortOrder(listed)) {
        SerialDevice device = fromPath(system.path, stable, map, sources.access);
        device.maker = system.maker;
        device.product = system.product;
        device.serialNumber = system.serialNumber;
        device.vendorId = system.vendorId;
        device.productId = system.productId;
        devices << device;
    }
    // Each map entry is checked against the list as it grows, so two entries naming one unlisted
    // device add it once.
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        const bool known = std::any_of(devices.cbegin(), devices.cend(),
                                       [&](const SerialDevice& d) { return d.is(entry.value()); });
        if (!known)
            devices << fromPath(entry.value(), stable, map, sources.access);
    }
    return devices;
}

SerialDevice describeDevice(const QString& path, const PortMap& map, const DeviceSources& sources)
{
    // The by-id folder is scanned afresh for each call.
    return fromPath(path, stableNames(sources.byIdFolder), map, sources.access);
}

} // namespace orvane::commissioning
