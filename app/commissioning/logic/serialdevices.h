#pragma once
// The serial devices of the machine as the dialog lists them: each one the
// system knows (QSerialPortInfo), with its stable name under
// /dev/serial/by-id when it has one, and every device path the port map
// names that the system does not list (a pseudo-terminal, a device unplugged).

#include "deviceaccess.h"
#include "portmapfile.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::commissioning {

struct SerialDevice {
    QString kernelPath;  // "/dev/ttyUSB0"; for a path the system does not know, the path as given
    QString stableName;  // "/dev/serial/by-id/usb-…", or empty
    QString maker;
    QString product;
    QString serialNumber;
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
    QList<int> ports;    // the port numbers the map gives it, in order
    DeviceAccess access;

    // The name to map: the stable one when there is one.
    QString mapName() const { return stableName.isEmpty() ? kernelPath : stableName; }
    // "0403:6001", or empty.
    QString usbId() const;
    // The device is this path (its kernel name, its stable name, or a link to either).
    bool is(const QString& path) const;
};

// One device the system lists, as QSerialPortInfo describes it.
struct SystemDevice {
    QString path;
    QString maker;
    QString product;
    QString serialNumber;
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
};

// Where to look. Tests give a folder of their own for the stable names and
// their own device list.
struct DeviceSources {
    QString byIdFolder = QStringLiteral("/dev/serial/by-id");
    std::function<QList<SystemDevice>()> systemDevices; // empty: QSerialPortInfo
    AccessSystem access = AccessSystem::real();
};

// The stable names in the folder by the canonical path they point to.
QHash<QString, QString> stableNames(const QString& byIdFolder);

// Every device, the system's first in the conventional order of the port
// numbers, then the map's others in port order.
QList<SerialDevice> listSerialDevices(const PortMap& map, const DeviceSources& sources = {});

// One device for a typed path (a device the system does not list).
SerialDevice describeDevice(const QString& path, const PortMap& map, const DeviceSources& sources = {});

} // namespace orvane::commissioning
