#pragma once
// Every text of the main window in English and Simplified Chinese, and the
// captions that are built from pieces.

#include "bilingual.h"

#include <QString>
#include <QStringList>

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

// Panel captions (the auto-run panel names its own).
inline constexpr TextPair kManualPanelCaption{u"Manual Operation", u"手动运行"};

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

// The command line (startoptions.h).
inline constexpr TextPair kOptionNeedsValue{u"The option %1 needs a value.", u"选项 %1 需要一个值。"};
inline constexpr TextPair kOptionBadPort{u"--port takes a serial port number from 1 to 16, not \"%1\".",
                                         u"--port 需要 1 到 16 之间的串口号，而不是“%1”。"};

// Status bar.
QString simulatorInUse(int port, bool inEnglish);
// Places the application cannot write (each "path: the system's reason").
QString cannotWrite(const QStringList& problems, bool inEnglish);

} // namespace texts
} // namespace orvane
