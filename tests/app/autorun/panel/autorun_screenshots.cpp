// Writes the documentation's pictures of the auto-run panel, connected to the
// simulator, in English and in Chinese: with a project opened from its file,
// and after that project has run.
//
// Usage: autorun_screenshots <folder>
//   writes autorun-en.png, autorun-run-en.png, autorun-zh.png, autorun-run-zh.png

#include "recordingpresenter.h"
#include "screenshotstart.h"
#include "simulatorprocess.h"

#include "autoruncommands.h"

#include "autorunpanel.h"
#include "shell/cooltoolbar.h"
#include "shell/frmmain.h"
#include "shell/settingsfile.h"
#include "shell/simulatorstart.h"

#include <tarnix/brellrun.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Opens the one project file it was given.
class OneFile final : public orvane::autorun::FileDialogs {
public:
    // Every open request gets the stored path, so each Open Project click in the loop opens the
    // sample project; save requests get no name.
    explicit OneFile(QString path) : m_path(std::move(path)) { }
    std::optional<QString> saveFileName(const orvane::autorun::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> openFileName(const orvane::autorun::FileDialogRequest&) override { return m_path; }

private:
    QString m_path;
};

// Two cycles: X (translation stage, mm) out and back, Y (rotary stage, degrees) turned.
const char kProject[] = "110000\t2\r\n"
                        "5\t0\t0\t0\t0\t0\r\n"
                        "0\t1\t2\t2\t2\t2\r\n"
                        "3\r\n"
                        "0\t2.5\t120\t0.1\t2\r\n"
                        "1\t15\t200\t0\t1\r\n"
                        "0\t-5\t120\t0.2\t1\r\n";

} // namespace

int main(int argc, char** argv)
{
    // Without a usable picture folder the program ends with 2; each failed set-up below ends with
    // 1.
    const std::optional<QDir> pictures = tarnix::testing::screenshotFolder(argc, argv, "autorun_screenshots");
    if (!pictures)
        return 2;
    QApplication app(argc, argv);
    const QDir out = *pictures;
    const QString componentFolder = QCoreApplication::applicationDirPath();
    constexpr int kPort = 1;
    // A fresh parameter file for the simulated port is put in the folder the component is loaded
    // from; it is removed again before the program returns.
    if (!tarnix::testing::freshDemoParameters(componentFolder, kPort))
        return 1;
    tarnix::testing::SimulatorProcess simulator(kPort, {QStringLiteral("--time-scale"), QStringLiteral("20")});
    simulator.registerIn(componentFolder);
    if (!tarnix::testing::startedOrSaid(simulator))
        return 1;
    QTemporaryDir settings;
    const QString projectPath = settings.filePath(QStringLiteral("sample scan.arp"));
    // The write must take every byte of the project text, which is the array's size less its
    // closing NUL.
    if (QFile file(projectPath); !file.open(QIODevice::WriteOnly) || file.write(kProject) != qint64(sizeof kProject - 1))
        return 1;

    // Language 1 is English and 0 Chinese; the settings file is rewritten on each pass so that
    // pass's window starts in that language on the simulator port.
    for (const auto& [language, suffix] : {std::pair{1, "en"}, std::pair{0, "zh"}}) {
        const QString info = orvane::settingsFilePath(settings.path());
        if (!orvane::SaveSettings(info, {std::int16_t(language), std::int16_t(kPort)}))
            return 1;
        tarnix::testing::RecordingPresenter presenter; // the completion message is not drawn
        OneFile dialogs(projectPath);
        orvane::FrmMain window(info, &presenter);
        window.autoRun().setFileDialogs(&dialogs);
        window.setSimulatorPort(kPort);
        window.Form_Load();
        if (window.CoolToolBar1()->isVisible())
            window.manualOperationCommand();
        window.show();
        window.autoRunCommand();
        orvane::AutoRunPanel& panel = window.autoRun().panel();
        panel.CmdOpenProject->click();
        // Events are handled before the grab so the opened project is laid out in the picture.
        QApplication::processEvents();
        window.grab().save(out.filePath(QStringLiteral("autorun-%1.png").arg(QLatin1String(suffix))));
        // As in the window tests, the click returns when the run is over, so the second picture
        // shows the panel after the run.
        panel.CmdBeginAutoRun->click();
        QApplication::processEvents();
        window.grab().save(out.filePath(QStringLiteral("autorun-run-%1.png").arg(QLatin1String(suffix))));
        // The presenter only records messages, so each one is printed with its language suffix
        // instead.
        for (const tarnix::Message& message : presenter.shown)
            std::printf("%s: %s\n", suffix, qPrintable(message.text));
        // The port is closed before the next pass opens a window on the same port.
        window.BrellRun1()->PortClose();
        window.autoRun().flags().blnProjectSaved = true;
    }
    QFile::remove(QDir(componentFolder).filePath(tarnix::parameterFileName(kPort)));
    return 0;
}
