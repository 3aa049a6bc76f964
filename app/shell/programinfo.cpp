/*
 * Answers the information options on the terminal before any window exists. asksForInformation
 * scans the raw argv for an exact match of one of four option strings, so the caller can decide
 * early to skip the GUI. answerInformation then prints the answer for the first matching argument
 * and returns 0, or returns 2 when none matches. The help text is chosen by the system locale's
 * language, and --paths reuses ProgramPlaces::describe.
 */
#include "shell/programinfo.h"

#include "shell/programplaces.h"

#include <QLocale>
#include <QtGlobal>
#include <cstdio>
#include <cstring>

namespace orvane {
namespace {

// "-h" is an alias that answerInformation treats like "--help"; an option added here must also be
// handled there, or it returns 2.
constexpr const char* kOptions[] = {"--help", "-h", "--version", "--paths"};

QString helpText(bool inChinese)
{
    if (inChinese)
        return QStringLiteral(
            "用法：Orvane [--demo] [--remote]\n"
            "多轴步进电机控制器的运动控制程序。\n\n"
            "  --demo     已保存的串口（未保存时为串口 1）未配置控制器时，启动控制器模拟程序\n"
            "  --remote   启动时打开远程控制（本用户的脚本通过套接字控制本程序）\n"
            "  --paths    显示文件模式及读写的每个文件\n"
            "  --version  显示程序、远程协议和 Qt 的版本\n"
            "  --help     显示本帮助\n\n"
            "程序所在文件夹中有 Orvane.portable 文件时为便携模式，所有文件都在该文件夹中；\n"
            "否则文件保存在 $XDG_CONFIG_HOME/orvane、$XDG_CONFIG_HOME/tarnix 和 $XDG_STATE_HOME/orvane 中。\n");
    return QStringLiteral(
        "Usage: Orvane [--demo] [--remote]\n"
        "Motion control of a six-axis stepper-motor controller.\n\n"
        "  --demo     start the controller simulator when no controller is configured for the saved serial\n"
        "             port (port 1 when none is saved)\n"
        "  --remote   switch remote control on at start (scripts of this user drive the program through\n"
        "             its socket)\n"
        "  --paths    print the mode and every file the program reads and writes\n"
        "  --version  print the versions of the program, the remote protocol and Qt\n"
        "  --help     print this help\n\n"
        "Portable when the program's folder holds a file Orvane.portable: every file lives in that folder.\n"
        "Otherwise the files live in $XDG_CONFIG_HOME/orvane, $XDG_CONFIG_HOME/tarnix and\n"
        "$XDG_STATE_HOME/orvane.\n");
}

// toLocal8Bit converts to the locale's encoding, so the Chinese help depends on the terminal's
// locale being able to represent it.
void print(const QString& text) { std::fputs(text.toLocal8Bit().constData(), stdout); }

} // namespace

bool asksForInformation(int argc, char** argv)
{
    // Starts at 1 to skip the program name; a match must be exact, so "--help=1" does not count.
    for (int i = 1; i < argc; ++i)
        for (const char* option : kOptions)
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

int answerInformation(const QStringList& arguments, const QString& programFolder, int remoteProtocol)
{
    // Argument order decides: with "--paths --version" only the paths are printed.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            print(helpText(QLocale::system().language() == QLocale::Chinese));
            return 0;
        }
        if (argument == QLatin1String("--version")) {
            print(QStringLiteral("Orvane %1\nremote protocol %2\nQt %3 (built with %4)\n")
                      .arg(QStringLiteral(ORVANE_VERSION))
                      .arg(remoteProtocol)
                      .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR)));
            return 0;
        }
        if (argument == QLatin1String("--paths")) {
            print(ProgramPlaces::of(programFolder).describe().join(u'\n') + u'\n');
            return 0;
        }
    }
    // Reached only when `arguments` holds none of the options, for example when it differs from
    // the argv that asksForInformation checked.
    return 2;
}

} // namespace orvane
