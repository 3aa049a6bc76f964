/*
 * Turns an OpenFailure into one sentence for the user, in English or in Chinese. A helper first
 * names the port, adding the device path in brackets only when one is known. The main function
 * then picks a sentence by the failure's kind and fills in that port name, and for some kinds also
 * the detail text or the axis.
 */
#include "logic/link/openfailure.h"

namespace tarnix {
namespace {

// "serial port 3 (/dev/ttyUSB0)" or "serial port 3" when no device is known.
QString portName(const OpenFailure& f, bool english)
{
    if (english)
        return f.device.isEmpty() ? QStringLiteral("serial port %1").arg(f.port)
                                  : QStringLiteral("serial port %1 (%2)").arg(f.port).arg(f.device);
    return f.device.isEmpty() ? QStringLiteral("串口 %1").arg(f.port)
                              : QStringLiteral("串口 %1（%2）").arg(f.port).arg(f.device);
}

} // namespace

QString describeOpenFailure(const OpenFailure& f, bool english)
{
    const QString port = portName(f, english);
    switch (f.kind) {
    case OpenFailure::NoSuchDevice:
        return english ? QStringLiteral("There is no such device: %1 names no serial device on this machine.").arg(port)
                       : QStringLiteral("设备不存在：%1 在本机上没有对应的串口设备。").arg(port);
    case OpenFailure::PermissionDenied:
        return english ? QStringLiteral("Permission denied: you may not open %1. Join the \"dialout\" group "
                                        "(sudo usermod -aG dialout $USER), then log in again.")
                             .arg(port)
                       : QStringLiteral("权限不足：无法打开%1。请将当前用户加入 \"dialout\" 组"
                                        "（sudo usermod -aG dialout $USER），然后重新登录。")
                             .arg(port);
    case OpenFailure::InUse:
        // Where the port name opens the English sentence, its first letter is raised, so "serial
        // port 3" becomes "Serial port 3 is in use by another program."; the Chinese text is left
        // as it is.
        return english ? QStringLiteral("%1 is in use by another program. Close that program and connect again.")
                             .arg(port.left(1).toUpper() + port.mid(1))
                       : QStringLiteral("%1正被其他程序占用，请关闭该程序后重新连接。").arg(port);
    case OpenFailure::NotSerialDevice:
        return english ? QStringLiteral("Not a serial device: %1 is not a serial port.").arg(port)
                       : QStringLiteral("不是串口设备：%1 不是串口。").arg(port);
    case OpenFailure::OtherOpenError:
        // The two-argument form of arg fills both markers in one pass, so any text in the port
        // name that looks like a marker is not filled again with the detail.
        return english ? QStringLiteral("%1 could not be opened: %2.").arg(port.left(1).toUpper() + port.mid(1), f.detail)
                       : QStringLiteral("无法打开%1：%2。").arg(port, f.detail);
    case OpenFailure::NoController:
        return english ? QStringLiteral("No controller answering on %1.").arg(port)
                       : QStringLiteral("%1上没有控制器应答。").arg(port);
    case OpenFailure::UnusableParameter:
        // The axis is held counting from 0 and shown counting from 1: axis 0 reads as axis 1, and
        // axis 5 as axis 6.
        return english ? QStringLiteral("The parameter file of %1 holds an unusable value for axis %2 (key \"%3\").")
                             .arg(port).arg(f.axis + 1).arg(f.detail)
                       : QStringLiteral("%1的参数文件中第 %2 轴的参数不可用（键 \"%3\"）。")
                             .arg(port).arg(f.axis + 1).arg(f.detail);
    case OpenFailure::UnreadableAnswer:
        return english ? QStringLiteral("The controller on %1 answered a number that could not be read.").arg(port)
                       : QStringLiteral("%1上的控制器返回了无法读取的数值。").arg(port);
    case OpenFailure::DeviceLost:
        return english ? QStringLiteral("The device of %1 went away: %2.").arg(port, f.detail)
                       : QStringLiteral("%1的设备已断开：%2。").arg(port, f.detail);
    }
    // Every listed kind returns inside the switch, so only a kind value outside the enumeration
    // gets here, and it gets an empty text.
    return {};
}

} // namespace tarnix
