/*
 * Builds the captions and messages that need numbers or lists inserted, each in English or Chinese
 * depending on the flag.
 */
#include "shell/shelltexts.h"

namespace orvane::texts {
namespace {

// A number as the language's number-to-text conversion writes it: a blank
// in the sign position of a positive number.
QString withSignBlank(int n) { return (n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n); }

} // namespace

QString otherPortCaption(int port, bool inEnglish)
{
    const QString fixed = inEnglish ? QStringLiteral("serial port ") : QStringLiteral("串口 ");
    // Port 3 in English gives "serial port  3(& 3)": the fixed text's trailing space plus the sign
    // blank makes two spaces.
    return fixed + withSignBlank(port) + QStringLiteral("(&") + withSignBlank(port) + QStringLiteral(")");
}

QString simulatorInUse(int port, bool inEnglish)
{
    return inEnglish ? QStringLiteral("Controller simulator in use on serial port %1 (no controller is configured for "
                                      "that port).")
                           .arg(port)
                     : QStringLiteral("正在使用控制器模拟程序（串口 %1 未配置控制器）。").arg(port);
}

QString cannotWrite(const QStringList& problems, bool inEnglish)
{
    // Entries are joined with "; ", and an empty list leaves the place blank.
    const QString places = problems.join(QStringLiteral("; "));
    return inEnglish ? QStringLiteral("Cannot write %1. What belongs there is not kept.").arg(places)
                     : QStringLiteral("无法写入 %1，应保存在那里的内容不会被保留。").arg(places);
}

} // namespace orvane::texts
