#pragma once
// The port map SerialPorts.ini as the commissioning dialog reads and edits
// it: port numbers 1 to 16 and the device each names. The file's place is
// the component's (its file places); writing it is one function.

#include "filewrite.h"

#include <QMap>
#include <QString>

namespace orvane::commissioning {

inline constexpr int kFirstPort = 1;
inline constexpr int kLastPort = 16;

// Port number → device path, for the entries the file holds.
using PortMap = QMap<int, QString>;

// The file the component reads.
QString portMapFilePath();

PortMap readPortMap(const QString& filePath = portMapFilePath());

// Sets the port's entry to the device (an empty device removes it): one
// atomic replace of the file that keeps every other entry and line. Fails
// with the reason when the file could not be written.
tarnix::FileWrite writePortMapEntry(int port, const QString& device, const QString& filePath = portMapFilePath());

// The device the component opens for the port: its entry, else the
// machine's n-th serial device; empty when neither names one.
QString deviceOfPort(int port);

// The ports whose entry names this device (by path or by what it points to).
QList<int> portsOf(const PortMap& map, const QString& devicePath);

} // namespace orvane::commissioning
