#pragma once
// Every text of the main window in English and Simplified Chinese, and the
// captions that are built from pieces.

#include "bilingual.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

using tarnix::isEnglish;
using TextPair = tarnix::Bilingual;

namespace texts {

// Window caption.
inline constexpr TextPair kWindowCaption{u"Orvane Motion Control v2.5.15", u"Orvane3v2.5.15运动控制软件"};

// Menus.
inline constexpr TextPair kMnuFile{u"File(&F)", u"文件(&F)"};
inline constexpr TextPair kMnuExit{u"Exit(&E)", u"退出(&E)"};
inline constexpr TextPair kMnuConnect{u"Connection(&C)", u"通讯(&C)"};
inline constexpr TextPair kMnuConnectCom1{u"serial port 1(&1)", u"串口1(&1)"};
inline constexpr TextPair kMnuConnectCom2{u"serial port 2(&2)", u"串口2(&2)"};
inline constexpr TextPair kMnuComOthers{u"other serial port", u"其它串口"};
inline constexpr TextPair kMnuExtend{u"Function(&E)", u"功能(&E)"};
inline constexpr TextPair kMnuHandRun{u"Manual operation(&M)", u"手动运行(&M)"};
inline constexpr TextPair kMnuAutoRun{u"AutoRun(&A)", u"自动运行(&A)"};
inline constexpr TextPair kMnuLanguage{u"Language", u"语言"};
inline constexpr TextPair kMnuChinese{u"Chinese(simplified)", u"中文(简体)"};
inline constexpr TextPair kMnuEnglish{u"English", u"英文"};

// Caption of the other-ports item of port n (3 to 16): the fixed text, the
// number with its sign blank, "(&", the number with its blank again, ")".
QString otherPortCaption(int port, bool inEnglish);

// Toolbar tooltips.
inline constexpr TextPair kTipConnectCom1{u"serial port 1", u"串口 1"};
inline constexpr TextPair kTipConnectCom2{u"serial port 2", u"串口 2"};
inline constexpr TextPair kTipHandRun{u"Manual operation", u"手动运行"};
inline constexpr TextPair kTipAutoRun{u"AutoRun", u"自动运行"};
inline constexpr TextPair kTipExitAll{u"Exit", u"退出"};

// Panel captions.
inline constexpr TextPair kManualPanelCaption{u"Manual Operation", u"手动运行"};
inline constexpr TextPair kAutoRunPanelCaption{u"AutoRun", u"自动运行"};

// Messages of the connect command, the exit and the auto-run command.
inline constexpr TextPair kCannotDisconnect{u"You can't disconnect to controller due to the project is running.",
                                            u"正在运行，不能关闭连接！"};
inline constexpr TextPair kNoNeedToChangePort{u"Connection is successful, it's not necessary to change serial port.",
                                              u"已经通讯成功，无需更改串口！"};
inline constexpr TextPair kStillConnecting{u"A connection attempt is still waiting for the controller. Please wait "
                                           u"until it has ended.",
                                           u"正在连接控制器，请等待本次连接结束！"};
inline constexpr TextPair kCannotExit{u"You can't exit software due to the project is running.",
                                      u"请先停止运行再关闭程序！"};
inline constexpr TextPair kExitUnsaved{u"The project has not been saved, do you want to exit?",
                                       u"自动运行方案还没保存,真的要退出吗？"};
inline constexpr TextPair kStopProjectFirst{u"Pleas stop the project firstly.", u"请先停止自动运行!"};

// Status bar.
QString simulatorInUse(int port, bool inEnglish);

// Axis headings of the run area before any unit was chosen.
QString initialAxisHeading(int axis, bool inEnglish);
// Axis names (participation captions, axis cells of the step table).
QString axisName(int axis, bool inEnglish);
// The name of the same axis in the language, for a text that is an axis name
// in either language (the step table's axis cells); any other text as it is.
QString axisNameIn(const QString& name, bool inEnglish);
// Unit list entries as the language routine fills them: mm, degree, step.
QStringList unitEntries(bool inEnglish);
// Axis name with the unit text in brackets, full-width ones in Chinese.
QString axisWithUnit(int axis, const QString& unit, bool inEnglish);

// Auto-run panel captions.
inline constexpr TextPair kLabel5{u"Total Cycle Times", u"总 循 环 次 数："};
inline constexpr TextPair kLabel2{u"Running Axis", u"参与轴"};
inline constexpr TextPair kLabel1{u"Unit", u"运行单位"};
inline constexpr TextPair kLabel4{u"Initial position", u"初始位置"};
inline constexpr TextPair kLblProjectName{u"Project Name:", u"方 案 名 称："};
inline constexpr TextPair kNewProjectName{u"New Project", u"新方案"};
// The project name after a change of language: the default name of the new
// language where the box held the default name of the language left (or at
// start-up, when no language is left), else what the user named it.
QString projectNameAfterSwitch(const QString& shown, std::optional<bool> leftEnglish, bool inEnglish);
inline constexpr TextPair kCmdAdd{u"Add", u"添  加"};
inline constexpr TextPair kCmdInsert{u"Insert", u"插  入"};
inline constexpr TextPair kCmdDelete{u"Delete", u"删  除"};
inline constexpr TextPair kCmdOpenProject{u"Open Project", u"打开方案"};
inline constexpr TextPair kCmdSaveProject{u"Save Project", u"保存方案"};
inline constexpr TextPair kCmdAddProject{u"New Project", u"新增方案"};
inline constexpr TextPair kLabel6{u"Current Cycle Time", u"当 前 循 环 次 数"};
inline constexpr TextPair kLabel7{u"Current Procedure", u"当   前   步   骤"};
inline constexpr TextPair kLabel9{u"Current Running Time", u"当   前   次   数"};
inline constexpr TextPair kCmdBeginAutoRun{u"Run", u"运  行"};
inline constexpr TextPair kCmdPause{u"Pause", u"暂  停"};
inline constexpr TextPair kCmdStop{u"Stop", u"停  止"};
inline constexpr TextPair kCmdComeback{u"Back", u"返  回"};
inline constexpr TextPair kLabel3{u"Total running time:", u"运 行 总 时 间："};
inline constexpr TextPair kStopToolTip{u"Stop the run (Esc)", u"停止运行（Esc）"};

// Step table.
inline constexpr TextPair kGridFormat{
    u"^    Procedures|^  Running Axis|^  Displacement|^  Speed|^  Delay(s)|^  Running Time",
    u"^     步骤|^    运行轴|^    运行距离|^    运行速度|^    延时(秒)|^    循环次数"};
inline constexpr TextPair kFirstStepLabel{u"Procedures 1", u"步骤1"};

} // namespace texts
} // namespace orvane
