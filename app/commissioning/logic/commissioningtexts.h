/*
 * Holds every commissioning text as a Bilingual pair, English first and Simplified Chinese second;
 * the code picks one with .in(english). Placeholders %1, %2 and so on are filled by QString::arg
 * where a text is used, so both languages of a pair must carry the same placeholders. A new text
 * needs both strings.
 */
#pragma once
// Every text of commissioning in English and Simplified Chinese: the menu
// items, the dialogs DlgSerialPorts and DlgSelfTest, the probe's verdicts,
// the devices' states, the port map's messages, the self test's checks and
// the status bar's hint.

#include "deviceaccess.h"

#include "bilingual.h"

#include <QString>

namespace orvane::commissioning {

using Text = tarnix::Bilingual;
using tarnix::isEnglish;

namespace texts {

// Menu items: Connection → Serial ports…, Function → Self test…
inline constexpr Text kMnuSerialPorts{u"Serial ports…", u"串口设置…"};
// The Function menu's item that opens the self test dialog.
inline constexpr Text kMnuSelfTest{u"Self test…", u"自检…"};

// The status bar when the saved port names no device.
inline constexpr Text kNoControllerConfigured{u"No controller is configured for serial port %1: Connection → Serial ports…",
                                              u"串口 %1 未配置控制器：通讯 → 串口设置…"};

// DlgSerialPorts.
inline constexpr Text kSerialPortsTitle{u"Serial ports", u"串口设置"};
// The column headers follow the Column enum of the serial port dialog, from Stable name to State.
inline constexpr Text kColumnStableName{u"Stable name", u"固定名称"};
inline constexpr Text kColumnDevice{u"Device", u"设备"};
inline constexpr Text kColumnMaker{u"Maker", u"制造商"};
inline constexpr Text kColumnProduct{u"Product", u"产品"};
inline constexpr Text kColumnSerialNumber{u"Serial number", u"序列号"};
inline constexpr Text kColumnUsbId{u"USB ID", u"USB 标识"};
inline constexpr Text kColumnPort{u"Port", u"端口"};
inline constexpr Text kColumnState{u"State", u"状态"};
inline constexpr Text kCmdProbe{u"Probe", u"探测"};
inline constexpr Text kCmdProbeAll{u"Probe all", u"全部探测"};
inline constexpr Text kCmdSaveMapping{u"Map to port", u"映射到端口"};
inline constexpr Text kCmdRemoveMapping{u"Remove mapping", u"删除映射"};
inline constexpr Text kCmdRefresh{u"Refresh", u"刷新"};
inline constexpr Text kCmdClose{u"Close", u"关闭"};
inline constexpr Text kPortLabel{u"Serial port:", u"串口："};
inline constexpr Text kDevicePathLabel{u"Device path:", u"设备路径："};
// A placeholder hint in the path field, shown only while the field is empty.
inline constexpr Text kDevicePathHint{u"a device the system does not list, e.g. /dev/pts/3",
                                      u"系统未列出的设备，例如 /dev/pts/3"};

// The states of a device for this user.
inline constexpr Text kUsable{u"usable", u"可用"};
inline constexpr Text kMissing{u"missing", u"不存在"};
// Both %1 take the group: accessText calls arg(group, user), so %2 gets the user name in the
// usermod command.
inline constexpr Text kPermissionDenied{u"permission denied: the device belongs to the group \"%1\". Fix: sudo usermod "
                                        u"-aG %1 %2, then log out and in again",
                                        u"权限不足：设备属于 \"%1\" 组。解决：sudo usermod -aG %1 %2，然后注销并重新登录"};
inline constexpr Text kInUseByProcess{u"in use by process %1", u"被进程 %1 占用"};
inline constexpr Text kInUse{u"in use by another program", u"被其他程序占用"};
// %1 is the connected port number; stateText shows this only for a port other than 0.
inline constexpr Text kConnectedState{u"connected (serial port %1)", u"已连接（串口 %1）"};

// The probe.
inline constexpr Text kProbing{u"Probing %1…", u"正在探测 %1…"};
// Filled with index + 1, the total and the device path, so the first of three devices reads "1 of
// 3".
inline constexpr Text kProbingOf{u"Probing %1 of %2: %3…", u"正在探测第 %1 个（共 %2 个）：%3…"};
inline constexpr Text kControllerAnswers{u"A controller answers.", u"控制器已应答。"};
inline constexpr Text kNoAnswer{u"No answer within %1 ms.", u"%1 毫秒内无应答。"};
inline constexpr Text kNotController{u"Something answered, but not a controller: %1", u"有应答，但不是控制器：%1"};
inline constexpr Text kDeviceGone{u"The device went away during the probe: %1", u"探测期间设备已断开：%1"};
inline constexpr Text kCannotOpen{u"The device could not be opened: %1", u"无法打开设备：%1"};
inline constexpr Text kProbeCancelled{u"Probe cancelled.", u"探测已取消。"};
inline constexpr Text kConnectedNotProbed{u"%1 is the device of the connected serial port %2: it is not probed. "
                                          u"Disconnect first to probe it.",
                                          u"%1 是已连接的串口 %2 的设备，不予探测。如需探测，请先断开连接。"};
inline constexpr Text kNoDeviceChosen{u"Select a device in the table or type its path first.",
                                      u"请先在表中选择设备或输入设备路径。"};
inline constexpr Text kNothingToProbe{u"No usable device to probe.", u"没有可探测的可用设备。"};
// %1 takes a count and %2 a list of devices, with kNone available when the list is empty.
inline constexpr Text kProbeAllDone{u"Probed %1 devices; controllers answer on: %2", u"已探测 %1 个设备；有控制器应答的：%2"};
inline constexpr Text kNone{u"none", u"无"};
// Makes the lines of the probe-all summary: %1 is the device path and %2 the outcome text.
inline constexpr Text kResultLine{u"%1: %2", u"%1：%2"};

// The port map.
inline constexpr Text kReplaceMapping{u"Serial port %1 is mapped to %2 now. Replace it with %3?",
                                      u"串口 %1 当前映射到 %2。要替换为 %3 吗？"};
// %1 takes the port and %2 the device's mapName.
inline constexpr Text kMapped{u"Serial port %1 is mapped to %2.", u"串口 %1 已映射到 %2。"};
inline constexpr Text kMappingRemoved{u"The mapping of serial port %1 is removed.", u"串口 %1 的映射已删除。"};
inline constexpr Text kNotMapped{u"Serial port %1 is mapped to no device.", u"串口 %1 没有映射设备。"};
// %1 is the port map file path and %2 the write's failure text.
inline constexpr Text kMapNotWritten{u"The port map %1 could not be written: %2.", u"无法写入串口映射文件 %1：%2。"};

// DlgSelfTest.
inline constexpr Text kSelfTestTitle{u"Self test", u"自检"};
inline constexpr Text kSelfTestIntro{u"Each ticked axis moves a small distance forward and back on the connected "
                                     u"controller. The read-backs, the times and the speed are checked.",
                                     u"所选各轴在已连接的控制器上前后移动一小段距离，检查回读位置、运动时间和速度。"};
inline constexpr Text kDistanceLabel{u"Distance:", u"距离："};
inline constexpr Text kCmdStartSelfTest{u"Start", u"开始"};
inline constexpr Text kCmdStopSelfTest{u"Stop", u"停止"};
inline constexpr Text kCmdCopyResults{u"Copy results", u"复制结果"};
// Both languages use the same unit symbol, so the unit column reads the same either way.
inline constexpr Text kMillimetres{u"mm", u"mm"};
inline constexpr Text kDegrees{u"°", u"°"};
inline constexpr Text kSteps{u"steps", u"步"};
// %1 takes the confirmation lines joined by newlines, one per planned axis.
inline constexpr Text kConfirmSelfTest{u"The self test moves these axes forward and back:\n%1\nMake sure nothing is in "
                                       u"the way. Start?",
                                       u"自检将使以下各轴前后移动：\n%1\n请确认运动范围内没有障碍物。开始吗？"};
// Filled with the axis name, the distance, the unit and the unsigned step count of the first move,
// for example "…: 1.5 mm (400 steps)".
inline constexpr Text kConfirmLine{u"%1: %2 %3 (%4 steps)", u"%1：%2 %3（%4 步）"};
inline constexpr Text kRefusedProject{u"The self test cannot run while a project runs.", u"自动运行方案正在运行，不能自检。"};
inline constexpr Text kRefusedScript{u"The self test cannot run while a script controls the stages.",
                                     u"脚本正在控制位移台，不能自检。"};
inline constexpr Text kRefusedNotConnected{u"Connect to the controller first.", u"请先连接控制器。"};
inline constexpr Text kRefusedBusy{u"The controller is busy: wait until the motion has ended.", u"控制器正忙，请等待运动结束。"};
inline constexpr Text kRefusedNoAxis{u"Tick at least one configured axis.", u"请至少选择一个已配置的轴。"};
// %1 takes the axis name; the Chinese text sets it without a space in front.
inline constexpr Text kRefusedDistance{u"The distance of the %1 must be a number above 0.", u"%1的距离必须是大于 0 的数。"};
inline constexpr Text kRefusedRange{u"The %1 cannot move %2 steps either way: %3", u"%1无法向任一方向移动 %2 步：%3"};

inline constexpr Text kColumnAxis{u"Axis", u"轴"};
inline constexpr Text kColumnMove{u"Move", u"运动"};
inline constexpr Text kColumnCommanded{u"Commanded", u"指令"};
inline constexpr Text kColumnReadBack{u"Read back", u"回读"};
// The model and measured columns are times in seconds.
inline constexpr Text kColumnModel{u"Model (s)", u"模型 (s)"};
inline constexpr Text kColumnMeasured{u"Measured (s)", u"实测 (s)"};
inline constexpr Text kColumnResult{u"Result", u"结果"};
inline constexpr Text kForward{u"forward", u"正向"};
inline constexpr Text kBack{u"back", u"反向"};
inline constexpr Text kSpeedReadBack{u"speed read-back", u"速度回读"};
inline constexpr Text kPassed{u"passed", u"通过"};
inline constexpr Text kReadBackWrong{u"read-back differs from the commanded steps", u"回读步数与指令不符"};
inline constexpr Text kSlower{u"slower than the model by more than half: wrong speed number, drag or a slipping coupling",
                              u"比模型慢一半以上：速度号错误、阻力过大或联轴器打滑"};
inline constexpr Text kFaster{u"faster than the model by more than half: wrong speed number or a slipping coupling",
                              u"比模型快一半以上：速度号错误或联轴器打滑"};
inline constexpr Text kSpeedWrong{u"the controller reads back another speed number", u"控制器回读的速度号不符"};
inline constexpr Text kStopped{u"stopped", u"已停止"};
// Shown from Start until finished arrives, when onFinished replaces it with one of the next three
// texts.
inline constexpr Text kSelfTestRunning{u"Self test running… (Stop or Esc stops it)", u"正在自检……（按停止或 Esc 停止）"};
inline constexpr Text kSelfTestPassed{u"Self test passed.", u"自检通过。"};
inline constexpr Text kSelfTestProblems{u"Self test found problems: see the results.", u"自检发现问题，请查看结果。"};
inline constexpr Text kSelfTestStopped{u"Self test stopped.", u"自检已停止。"};

} // namespace texts

// The state of a device for this user, as the table shows it.
QString accessText(const DeviceAccess& access, bool english);

} // namespace orvane::commissioning
