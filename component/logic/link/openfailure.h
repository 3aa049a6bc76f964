#pragma once
// Why a connection failed, in plain words for the user: the port names no
// device, the user may not open it, another program holds it, it is no
// serial device, or no controller answered on it. The text is made in the
// language in force when it is asked for.

#include <QString>
#include <optional>

namespace tarnix {

struct OpenFailure {
    enum Kind {
        NoSuchDevice,      // the port number names no device, or the device is missing
        PermissionDenied,  // the user may not open the device
        InUse,             // another program holds the device
        NotSerialDevice,   // the path names something that is not a serial port
        OtherOpenError,    // any other refusal of the system (detail says which)
        NoController,      // the port opened, but nothing answered the handshake
        UnusableParameter, // the parameter file holds a value the axis cannot use
        UnreadableAnswer,  // the controller answered a number that does not fit
        DeviceLost,        // the device went away during the connection
    };
    OpenFailure(Kind kind_ = OtherOpenError, int port_ = 0, QString device_ = {}, QString detail_ = {}, int axis_ = -1)
        : kind(kind_), port(port_), device(std::move(device_)), detail(std::move(detail_)), axis(axis_)
    {
    }

    Kind kind;
    int port;
    QString device; // the device path, when one is known
    QString detail; // the system's own words, or the key of an unusable value
    int axis;       // the axis of an unusable value (0 to 5)

    bool operator==(const OpenFailure&) const = default;
};

// The failure as a sentence in English (english = true) or Chinese.
QString describeOpenFailure(const OpenFailure& failure, bool english);

} // namespace tarnix
