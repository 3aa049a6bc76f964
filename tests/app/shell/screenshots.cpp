// Writes the main window's pictures for the documentation: both panels, in
// English and in Chinese, connected to the simulator.
//
// Usage: shell_screenshots <folder>   (writes main-window-en.png and main-window-zh.png)

#include "screenshotstart.h"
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
    const std::optional<QDir> pictures = tarnix::testing::screenshotFolder(argc, argv, "shell_screenshots");
    if (!pictures)
        return 2;
    QApplication app(argc, argv);
    const QString componentFolder = QCoreApplication::applicationDirPath();
    constexpr int kPort = 1;
    if (!tarnix::testing::freshDemoParameters(componentFolder, kPort))
        return 1;
    tarnix::testing::SimulatorProcess simulator(kPort);
    simulator.registerIn(componentFolder);
    if (!tarnix::testing::startedOrSaid(simulator))
        return 1;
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
        window.grab().save(pictures->filePath(QLatin1String(name)));
        window.BrellRun1()->PortClose();
    }
    QFile::remove(QDir(componentFolder).filePath(tarnix::parameterFileName(kPort)));
    return 0;
}
