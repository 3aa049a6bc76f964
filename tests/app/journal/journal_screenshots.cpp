// Writes the documentation's pictures of the motion journal: the log panel
// and the position plot, in English and in Chinese, after about a minute of
// moves against the simulator (manual moves, a host's moves, a refused move,
// a homing and a project of three cycles), with X untrusted because the
// controller counted 0 where 1200 steps had been confirmed.
//
// Usage: journal_screenshots <folder>   (writes motion-log-en.png,
// motion-log-zh.png, position-plot-en.png and position-plot-zh.png)

#include "headlesshost.h"
#include "screenshotstart.h"
#include "simulatorprocess.h"

#include "autoruncommands.h"
#include "journal/shell/journalwindow.h"
#include "steptableeditor.h"

#include "profilefile.h"
#include "autorunpanel.h"
#include "shell/cooltoolbar.h"
#include "shell/frmmain.h"
#include "shell/settingsfile.h"
#include "shell/simulatorstart.h"

#include <tarnix/brellrun.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

constexpr int kPort = 1;

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void pressIncrement(tarnix::BrellRun& component, int axis, const char* button, const QString& text)
{
    component.findChild<QComboBox*>(QStringLiteral("CboRelativePos_%1").arg(axis))->setEditText(text);
    component.findChild<QPushButton*>(QStringLiteral("%1_%2").arg(QLatin1String(button)).arg(axis))->click();
}

// Three cycles of X by 4 mm and back by 2 mm, and Z by 5 degrees, with
// delays between them.
void runProject(orvane::FrmMain& window, orvane::autorun::AutoRunCommands& autoRun)
{
    orvane::AutoRunPanel& panel = window.autoRun().panel();
    window.autoRunCommand();
    panel.TxtProjectName->setText(QStringLiteral("Sample 7"));
    panel.TxtTotalCyc->setText(QStringLiteral("3"));
    for (int i = 0; i < orvane::kAxisCount; ++i)
        panel.ChkAxis[std::size_t(i)]->setChecked(i == 0 || i == 2);
    panel.CboUnit[0]->setCurrentIndex(0); // mm
    panel.CboUnit[2]->setCurrentIndex(1); // degree
    panel.TxtStartPos[0]->setText(QStringLiteral("2"));
    panel.TxtStartPos[2]->setText(QStringLiteral("0"));
    const QList<std::array<QString, 5>> steps{{"X-Axis", "4", "150", "3", "1"},
                                               {"X-Axis", "-2", "150", "2", "2"},
                                               {"Z-Axis", "5", "150", "4", "1"}};
    for (int row = 0; row < steps.size(); ++row) {
        while (autoRun.table().rowCount() <= row)
            panel.CmdAdd->click();
        for (int c = 0; c < 5; ++c)
            autoRun.table().setCellText(row, c + 1, steps[row][std::size_t(c)]);
    }
    panel.CmdBeginAutoRun->click();
    window.autoRunCommand(); // hidden again
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<QDir> pictures = tarnix::testing::screenshotFolder(argc, argv, "journal_screenshots");
    if (!pictures)
        return 2;
    QApplication app(argc, argv);
    const QDir docs = *pictures;
    const QString componentFolder = QCoreApplication::applicationDirPath();
    if (!tarnix::testing::freshDemoParameters(componentFolder, kPort))
        return 1;
    tarnix::testing::SimulatorProcess simulator(kPort);
    simulator.registerIn(componentFolder);
    if (!tarnix::testing::startedOrSaid(simulator))
        return 1;

    QTemporaryDir folder;
    if (!orvane::SaveSettings(orvane::settingsFilePath(folder.path()), {1, std::int16_t(kPort)}))
        return 1;
    // 1200 steps of X were confirmed before; the controller counts 0 now.
    if (!tarnix::WriteIniValue(QStringLiteral("Port1"), QStringLiteral("X.Step"), QStringLiteral("1200"),
                          QDir(folder.path()).filePath(QStringLiteral("PositionTrust.ini"))))
        return 1;
    {
        tarnix::testing::PrintingPresenter presenter; // the refusal and the end of the project
        orvane::FrmMain window(orvane::settingsFilePath(folder.path()), &presenter);
        auto* autoRun = &window.autoRun().commands();
        auto* journal = new orvane::journal::JournalWindow(window, {folder.path()});
        window.Form_Load();
        window.show();
        tarnix::BrellRun& component = *window.BrellRun1();

        pressIncrement(component, 0, "CmdRelativeAdd", QStringLiteral("5"));
        pause(3000);
        component.RunStep(1, 8000);
        pause(2000);
        pressIncrement(component, 0, "CmdRelativeAdd", QStringLiteral("120")); // beyond the travel: refused
        pause(2000);
        std::int16_t mode = 0;
        component.RunZero(2, mode);
        pause(2000);
        runProject(window, *autoRun);
        pause(2000);
        pressIncrement(component, 0, "CmdRelativeSub", QStringLiteral("1.5"));
        pause(1000);

        journal->motionLogCommand();
        QEventLoop read; // the log is read in the background
        QObject::connect(&journal->journal(), &orvane::journal::MotionJournal::recentEntriesRead, &read, &QEventLoop::quit);
        if (!journal->journal().recentEntriesLoaded())
            read.exec();
        journal->positionPlotCommand();
        for (const auto& [language, suffix] : {std::pair{1, "en"}, std::pair{0, "zh"}}) {
            window.languageCommand(std::int16_t(language));
            QApplication::processEvents();
            pause(100);
            journal->logPanel()->grab().save(docs.filePath(QStringLiteral("motion-log-%1.png").arg(QLatin1String(suffix))));
            journal->plotPanel()->grab().save(
                docs.filePath(QStringLiteral("position-plot-%1.png").arg(QLatin1String(suffix))));
        }
        component.PortClose();
    }
    QFile::remove(QDir(componentFolder).filePath(tarnix::parameterFileName(kPort)));
    return 0;
}
