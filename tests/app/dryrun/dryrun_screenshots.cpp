// Writes the documentation's pictures of the dry run, connected to the
// simulator, in English and in Chinese: the dialog DlgDryRun after a dry run
// of a sample project, and the auto-run panel with the remaining time while
// that project runs.
//
// Usage: dryrun_screenshots <folder>
//   writes dryrun-en.png, dryrun-zh.png, dryrun-remaining-en.png, dryrun-remaining-zh.png

#include "recordingpresenter.h"
#include "screenshotstart.h"
#include "simulatorprocess.h"

#include "dlgdryrun.h"
#include "dryruncommands.h"

#include "autoruncommands.h"
#include "steptableeditor.h"

#include "autorunpanel.h"
#include "shell/cooltoolbar.h"
#include "shell/frmmain.h"
#include "shell/settingsfile.h"
#include "shell/simulatorstart.h"

#include <tarnix/brellrun.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Three cycles: X (translation stage, mm) out and back, Y (rotary stage,
// degrees) turned; {axis, displacement, speed, delay, running time}.
struct Step {
    int axis;
    std::array<QString, 4> values;
};
const Step kSteps[] = {{0, {"2.5", "120", "0.5", "2"}}, {1, {"15", "200", "0", "1"}}, {0, {"-5", "120", "1", "1"}}};

void fillProject(orvane::AutoRunPanel& panel, orvane::autorun::StepTableEditor& table, int language)
{
    for (int i = 0; i < orvane::kAxisCount; ++i)
        panel.ChkAxis[std::size_t(i)]->setChecked(i < 2);
    panel.CboUnit[0]->setCurrentIndex(orvane::autorun::UnitMillimetre);
    panel.CboUnit[1]->setCurrentIndex(orvane::autorun::UnitDegree);
    panel.TxtStartPos[0]->setText(QStringLiteral("5"));
    panel.TxtTotalCyc->setText(QStringLiteral("3"));
    panel.TxtProjectName->setText(QStringLiteral("sample scan"));
    for (int row = 0; row < int(std::size(kSteps)); ++row) {
        while (table.rowCount() <= row)
            panel.CmdAdd->click();
        table.setCellText(row, 1, orvane::autorun::AxisName(kSteps[row].axis, language));
        for (int column = 2; column <= 5; ++column)
            table.setCellText(row, column, kSteps[row].values[std::size_t(column - 2)]);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<QDir> pictures = tarnix::testing::screenshotFolder(argc, argv, "dryrun_screenshots");
    if (!pictures)
        return 2;
    QApplication app(argc, argv);
    const QDir out = *pictures;
    const QString componentFolder = QCoreApplication::applicationDirPath();
    constexpr int kPort = 1;
    if (!tarnix::testing::freshDemoParameters(componentFolder, kPort))
        return 1;
    QTemporaryDir settings;

    for (const auto& [language, suffix] : {std::pair{1, "en"}, std::pair{0, "zh"}}) {
        // A controller of its own for each language, so both pictures show the same.
        tarnix::testing::SimulatorProcess simulator(kPort, {QStringLiteral("--position"), QStringLiteral("X:2000")});
        simulator.registerIn(componentFolder);
        if (!tarnix::testing::startedOrSaid(simulator))
            return 1;
        const QString info = orvane::settingsFilePath(settings.path());
        if (!orvane::SaveSettings(info, {std::int16_t(language), std::int16_t(kPort)}))
            return 1;
        tarnix::testing::RecordingPresenter presenter;
        orvane::FrmMain window(info, &presenter);
        auto* autoRun = &window.autoRun().commands();
        auto* dryRun = new orvane::dryrun::DryRunCommands(window, *autoRun,
                                                          tarnix::testing::SimulatorProcess::executablePath());
        window.setSimulatorPort(kPort);
        window.Form_Load();
        if (window.CoolToolBar1()->isVisible())
            window.manualOperationCommand();
        window.show();
        window.autoRunCommand();
        orvane::AutoRunPanel& panel = window.autoRun().panel();
        fillProject(panel, autoRun->table(), language);

        dryRun->CmdDryRun->click();
        QApplication::processEvents();
        dryRun->dialog()->adjustSize();
        dryRun->dialog()->grab().save(out.filePath(QStringLiteral("dryrun-%1.png").arg(QLatin1String(suffix))));
        dryRun->dialog()->close();

        // A moment into the run's first delay.
        QTimer::singleShot(1500, [&] {
            QApplication::processEvents();
            window.grab().save(out.filePath(QStringLiteral("dryrun-remaining-%1.png").arg(QLatin1String(suffix))));
            panel.CmdStop->click();
        });
        panel.CmdBeginAutoRun->click();
        for (const tarnix::Message& message : presenter.shown)
            std::printf("%s: %s\n", suffix, qPrintable(message.text));
        window.BrellRun1()->PortClose();
        window.autoRun().flags().blnProjectSaved = true;
    }
    QFile::remove(QDir(componentFolder).filePath(tarnix::parameterFileName(kPort)));
    return 0;
}
