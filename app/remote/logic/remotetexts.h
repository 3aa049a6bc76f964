/*
 * Holds the bilingual message constants. Each one is picked by in(english), and its %1 and %2
 * placeholders are filled by arg calls in the order written, as the server does for the socket,
 * client-limit, line-length, protocol and control texts. Some texts are whole sentences and others
 * are fragments set into another text: the four folder reasons fill the %2 of kFolderRefused. For
 * example, kFolderRefused with folder /tmp/orvane-1000 and kFolderMissing reads "the folder
 * /tmp/orvane-1000 does not exist".
 */
#pragma once
// Every text the remote control sends or shows of its own, in English and
// Simplified Chinese. Refusals of the window's checks carry the window's
// own texts instead (the component's and the auto-run's messages).

#include "bilingual.h"

namespace orvane::remote {

using RemoteText = tarnix::Bilingual;

namespace texts {

// kParseError and kInvalidRequest have no placeholders; they describe a line that cannot be read
// as a request at all.
inline constexpr RemoteText kParseError{u"The request is not valid JSON.", u"请求不是有效的 JSON。"};
inline constexpr RemoteText kInvalidRequest{u"The request is not a JSON-RPC 2.0 request object.",
                                            u"请求不是 JSON-RPC 2.0 请求对象。"};
// %1 is the method name exactly as the client sent it.
inline constexpr RemoteText kMethodNotFound{u"Unknown method: %1.", u"未知的方法：%1。"};
// %1 is the parameter's name, as it also is in kParamOutOfRange.
inline constexpr RemoteText kInvalidParam{u"The parameter \"%1\" is missing or of the wrong kind.",
                                          u"参数“%1”缺失或类型不对。"};
inline constexpr RemoteText kParamOutOfRange{u"The parameter \"%1\" is out of range.", u"参数“%1”超出范围。"};
// %1 is this program's protocol number, and %2 is the number the client gave in hello.
inline constexpr RemoteText kProtocolVersion{
    u"This program speaks remote-control protocol %1; the client speaks protocol %2.",
    u"本程序的远程控制协议版本为 %1，客户端的协议版本为 %2。"};
inline constexpr RemoteText kHelloFirst{u"Send hello first.", u"请先发送 hello。"};
// %1 is the server's client limit at the time of the refusal.
inline constexpr RemoteText kTooManyClients{u"Too many clients are connected (at most %1).",
                                            u"连接的客户端过多（最多 %1 个）。"};
// %1 is the connection's line limit in bytes.
inline constexpr RemoteText kLineTooLong{u"A request line is longer than %1 bytes.", u"请求行超过 %1 字节。"};
inline constexpr RemoteText kWindowHasControl{u"The window has control; take control first (control.take).",
                                              u"控制权在窗口，请先获取控制权（control.take）。"};
// %1 is the holding script's process id, and %2 is the note it gave when taking control, which may
// be empty.
inline constexpr RemoteText kScriptHasControl{u"Another script has control (process %1: %2).",
                                              u"另一个脚本正在控制（进程 %1：%2）。"};
inline constexpr RemoteText kTakeWhileMoving{u"Control can only be taken while nothing moves.",
                                             u"只能在没有运动时获取控制权。"};
inline constexpr RemoteText kTakeWhileProject{u"Control can only be taken while no project runs.",
                                              u"只能在没有自动运行时获取控制权。"};
// Used when the releasing client holds control and its operations are still active.
inline constexpr RemoteText kReleaseWhileMoving{
    u"Your motion is still under way: wait for its end or stop it before releasing control.",
    u"您的运动仍在进行：请等待其结束或先停止，再交还控制权。"};
inline constexpr RemoteText kNoSuchOperation{u"There is no operation %1.", u"没有编号为 %1 的操作。"};
// %1 is the operation number and %2 the seconds waited; the operation itself is not stopped.
inline constexpr RemoteText kWaitTimedOut{u"Operation %1 has not ended within %2 s; it goes on.",
                                          u"操作 %1 在 %2 秒内未结束，仍在进行。"};
inline constexpr RemoteText kTooManyWaits{u"Too many waits are pending on this connection.",
                                          u"此连接上等待中的请求过多。"};
inline constexpr RemoteText kProjectNotRunning{u"No project is running.", u"没有正在运行的自动运行方案。"};
inline constexpr RemoteText kProjectMissing{u"The file does not exist.", u"文件不存在。"};
inline constexpr RemoteText kProjectNotReadable{u"The file cannot be read.", u"文件无法读取。"};
// %1 is a line number within the file.
inline constexpr RemoteText kProjectNotAProject{u"It is not a project file: line %1 is wrong or missing.",
                                                u"这不是方案文件：第 %1 行有误或缺失。"};
inline constexpr RemoteText kProjectHasNoSteps{u"The project has no steps.", u"方案没有运行步骤。"};
inline constexpr RemoteText kProjectNotAFile{u"%1 is not a regular file (a folder, a device or a pipe is not a project).",
                                             u"%1 不是普通文件（文件夹、设备或管道都不是方案）。"};
// %1 names the file, and %2 is the size limit in KiB.
inline constexpr RemoteText kProjectFileTooLarge{u"The project file %1 is larger than %2 KiB.",
                                                 u"方案文件 %1 大于 %2 KiB。"};
inline constexpr RemoteText kProjectFileNotReadable{u"The project file %1 may not be read.", u"无权读取方案文件 %1。"};
inline constexpr RemoteText kProjectUnderWay{u"A project is running: no other motion may start until it has ended.",
                                             u"自动运行方案正在运行：结束前不能开始其他运动。"};
inline constexpr RemoteText kNoAnswer{u"The controller did not answer.", u"控制器没有应答。"};
inline constexpr RemoteText kNothingSent{u"The component sent nothing to the controller.", u"控件未向控制器发送命令。"};
// %1 is the speed asked for, and %2 is the speed the controller keeps.
inline constexpr RemoteText kSpeedNotTaken{u"The controller did not take the speed number %1; it stays at %2.",
                                           u"控制器未接受速度 %1，速度仍为 %2。"};
inline constexpr RemoteText kSpeedDeviceLost{u"The device went away before it took the speed number %1.",
                                             u"设备在接受速度 %1 之前已断开。"};
inline constexpr RemoteText kAlreadyConnected{u"The controller on serial port %1 is connected already.",
                                              u"串口%1的控制器已连接。"};
inline constexpr RemoteText kNoConnectionHere{u"This program does not connect on a script's request.",
                                              u"本程序不接受脚本的连接请求。"};

// Starting the server.
inline constexpr RemoteText kSocketInUse{u"The remote-control socket %1 is in use by Orvane process %2.",
                                         u"远程控制套接字 %1 正被 Orvane 进程 %2 使用。"};
// Chosen when the listener's process id is unknown: either it answered but its id could not be
// read, or its queue was full.
inline constexpr RemoteText kSocketTaken{u"The remote-control socket %1 is in use by a program that takes no connections.",
                                         u"远程控制套接字 %1 正被一个不接受连接的程序使用。"};
// %1 is the folder and %2 one of the four reason fragments below. The fragments have no subject
// and no full stop because this sentence supplies them.
inline constexpr RemoteText kFolderRefused{u"Remote control stays off: the folder %1 %2.",
                                           u"远程控制未开启：文件夹 %1 %2。"};
inline constexpr RemoteText kFolderOfOtherUser{u"belongs to another user", u"属于其他用户"};
inline constexpr RemoteText kFolderNotFolder{u"is not a folder", u"不是文件夹"};
inline constexpr RemoteText kFolderNotMade{u"cannot be created", u"无法创建"};
inline constexpr RemoteText kFolderMissing{u"does not exist", u"不存在"};
// %1 is the socket path, and %2 is the listener's own error text.
inline constexpr RemoteText kCannotListen{u"Remote control could not listen on %1: %2",
                                          u"远程控制无法在 %1 上监听：%2"};

} // namespace texts
} // namespace orvane::remote
