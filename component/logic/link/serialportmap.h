#pragma once
// Serial port numbers 1 to 16 name devices. "SerialPorts.ini" in the
// component's folder maps them: section "Ports", key "COM" and the number,
// value the device path. Without an entry, port n is the n-th serial device
// of the machine, on-board ports (ttyS) before USB adapters (ttyUSB, ttyACM),
// phantom on-board nodes skipped.

#include <QString>
#include <QStringList>

namespace tarnix {

inline constexpr auto kPortMapFileName = "SerialPorts.ini";
inline constexpr auto kPortMapSection = "Ports";

// The folder that holds the component's own file (the library, or the program
// it is linked into). Tests may point it elsewhere.
QString componentFolder();
void setComponentFolder(const QString& folder);

// Full path of a file in the component's folder.
QString componentFilePath(const QString& fileName);

QString portMapKey(int portNumber); // "COM3"

// Device path of port n: the mapped entry, else the default convention;
// empty when neither names a device.
QString devicePathForPort(int portNumber);
// The mapped entry of port n alone; empty when SerialPorts.ini has none.
QString mappedDevicePath(int portNumber);

// The default order of serial devices (the n-th entry is port n).
QStringList defaultSerialDevices();

// Sorts device names the conventional way: ttyS before ttyUSB before ttyACM
// before the rest, numbers in numeric order. Exposed for tests.
QStringList conventionalOrder(QStringList deviceNames);

} // namespace tarnix
