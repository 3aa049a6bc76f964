// Writes the main window's pictures for the documentation: both panels, in
// English and in Chinese, connected to the simulator.
//
// Usage: shell_screenshots <folder>   (writes main-window-en.png and main-window-zh.png)

#include "simulatorprocess.h"

#include "shell/cooltoolbar.h"
#include "shell/frmmain.h"
#include "shell/settingsfile.h"
#include "shell/simulatorstart.h"
#include "twips.h"

#include <tarnix/brellrun.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: shell_screenshots <folder>\n");
        return 2;
    }
    const QString componentFolder = QCoreApplication::applicationDirPath();
    constexpr int kPort = 1;
    const QString parameters = QDir(componentFolder).filePath(QStringLiteral("BrellParameter1.ini"));
    QFile::remove(parameters);
    if (!orvane::writeDemoParameterFile(componentFolder, kPort))
        return 1;
    tarnix::testing::SimulatorProcess simulator(kPort);
    simulator.registerIn(componentFolder);
    QString reason;
    if (!simulator.start(&reason)) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 1;
    }
    QTemporaryDir settings;
    for (const auto& [language, name] : {std::pair{1, "main-window-en.png"}, std::pair{0, "main-window-zh.png"}}) {
        const QString info = orvane::settingsFilePath(settings.path());
        if (!orvane::SaveSettings(info, {std::int16_t(language), std::int16_t(kPort)}))
            return 1;
        orvane::FrmMain window(info);
        window.setSimulatorPort(kPort);
        window.Form_Load();
        window.show();
        window.autoRunCommand();
        window.manualOperationCommand(); // hides it: start-up had shown it
        window.manualOperationCommand(); // shown again, in front
        // Beside the auto-run panel's set-up area rather than over it.
        orvane::CoolToolBar* manual = window.CoolToolBar1();
        manual->setLeft(float(tarnix::pixelsToTwips(window.centralWidget()->width() - manual->width() - 4)));
        QApplication::processEvents();
        window.grab().save(QDir(QString::fromLocal8Bit(argv[1])).filePath(QLatin1String(name)));
        window.BrellRun1()->PortClose();
    }
    QFile::remove(parameters);
    return 0;
}
