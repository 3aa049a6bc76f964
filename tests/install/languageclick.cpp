// Switches a running Orvane to Chinese as a user does: a click on the menu
// Language, then one on 中文 in it. Where they lie is measured on a window
// built the same way in this process (same display, same fonts, English as
// the running one), never put on the screen.
//   installed_language_click <part of the window's title>   (DISPLAY set)

#include "shell/frmmain.h"
#include "xsession.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: installed_language_click <title>\n");
        return 2;
    }
    const QString display = qEnvironmentVariable("DISPLAY");
    QTemporaryDir folder;
    orvane::FrmMain measure(QDir(folder.path()).filePath(QStringLiteral("measure.ini")));
    measure.setAttribute(Qt::WA_DontShowOnScreen);
    measure.languageCommand(1);
    measure.show();
    QApplication::processEvents();
    auto* menu = measure.findChild<QMenu*>(QStringLiteral("mnuLanguage"));
    auto* chinese = measure.findChild<QAction*>(QStringLiteral("mnuChinese"));
    if (menu == nullptr || chinese == nullptr) {
        std::fprintf(stderr, "installed_language_click: no language menu\n");
        return 1;
    }
    QMenuBar* bar = measure.menuBar();
    const QRect title = bar->actionGeometry(menu->menuAction());
    const QPoint titleCentre = bar->mapTo(&measure, title.center());
    // The menu opens below its title.
    const QPoint item = bar->mapTo(&measure, title.bottomLeft()) + QPoint(0, 1) + menu->actionGeometry(chinese).center();

    const auto window = orvane::testing::waitForWindow(display, QString::fromLocal8Bit(argv[1]), 30000);
    if (!window) {
        std::fprintf(stderr, "installed_language_click: no window titled %s\n", argv[1]);
        return 1;
    }
    // The second click reaches the menu the first one opened: the program
    // takes them in turn.
    const QPoint origin = window->geometry.topLeft();
    if (!orvane::testing::clickAt(display, origin + titleCentre) || !orvane::testing::clickAt(display, origin + item)) {
        std::fprintf(stderr, "installed_language_click: xdotool failed\n");
        return 1;
    }
    return 0;
}
