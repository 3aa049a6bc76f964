#pragma once
// Serial port numbers 1 to 16 name devices. "SerialPorts.ini" among the
// component's files (fileplaces.h) maps them: section "Ports", key "COM" and the number,
// value the device path. Without an entry, port n is the n-th serial device
// of the machine, on-board ports (ttyS) before USB adapters (ttyUSB, ttyACM),
// phantom on-board nodes skipped.

#include "fileplaces.h"

#include <QString>
#include <QStringList>

namespace tarnix {

inline constexpr auto kPortMapFileName = "SerialPorts.ini";
inline constexpr auto kPortMapSection = "Ports";

// Where a component keeps its files when its host chooses nothing: beside
// the binary that holds it (the library, or the program it is linked into)
// when the portable marker lies there, else the per-user folders of "tarnix".
FilePlaces defaultComponentPlaces();

QString portMapKey(int portNumber); // "COM3"

// Device path of port n: the entry of the port map among `places`, else the
// default convention; empty when neither names a device.
QString devicePathForPort(int portNumber, const FilePlaces& places);
// The mapped entry of port n alone among `places`; empty when the port map has none.
QString mappedDevicePath(int portNumber, const FilePlaces& places);

// The default order of serial devices (the n-th entry is port n).
QStringList defaultSerialDevices();

// Sorts device names the conventional way: ttyS before ttyUSB before ttyACM
// before the rest, numbers in numeric order. Exposed for tests.
QStringList conventionalOrder(QStringList deviceNames);

} // namespace tarnix
