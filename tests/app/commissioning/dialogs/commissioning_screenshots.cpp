// Writes the documentation's pictures of commissioning, in English and in
// Chinese: DlgSerialPorts with the simulator's device typed, probed and
// mapped to port 1 beside an unplugged adapter's entry, and DlgSelfTest after
// a self test of X and Y on the simulator.
//
// Usage: commissioning_screenshots <folder>
//   writes serial-ports-en.png, serial-ports-zh.png, self-test-en.png, self-test-zh.png

#include "recordingpresenter.h"
#include "screenshotstart.h"
#include "simulatorprocess.h"

#include "commissioning/dialogs/commissioningwindow.h"
#include "commissioning/dialogs/dlgselftest.h"
#include "commissioning/dialogs/dlgserialports.h"
#include "commissioning/logic/portmapfile.h"

#include "shell/frmmain.h"
#include "shell/settingsfile.h"
#include "shell/simulatorstart.h"

#include <tarnix/brellrun.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// The port number the simulator, the demo parameters and the mapping all use; the dialog's port
// combo takes kPort - 1 because its index 0 is port 1.
constexpr int kPort = 1;
// A by-id device path mapped to port 2, so the picture also shows an entry whose device is not
// plugged in.
const QString kUnplugged = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");

} // namespace

int main(int argc, char** argv)
{
    // With no folder returned, the program exits with 2, apart from the 1 used for every later
    // setup failure.
    const std::optional<QDir> pictures = tarnix::testing::screenshotFolder(argc, argv, "commissioning_screenshots");
    if (!pictures)
        return 2;
    QApplication app(argc, argv);
    const QDir out = *pictures;
    const QString componentFolder = QCoreApplication::applicationDirPath();
    const QString mapFile = QDir(componentFolder).filePath(QStringLiteral("SerialPorts.ini"));
    // The port map and the parameter file live in the folder beside the executable;
    // BrellParameter1.ini is removed from it again before a successful return.
    if (!tarnix::testing::freshDemoParameters(componentFolder, kPort))
        return 1;
    // One temporary settings folder serves both passes; each pass rewrites its settings file with
    // its own language.
    QTemporaryDir settings;

    // English first (language 1), then Chinese (language 0); the number goes into the settings,
    // the suffix into the picture names.
    for (const auto& [language, suffix] : {std::pair{1, "en"}, std::pair{0, "zh"}}) {
        // The simulator in a folder of its own: the dialog maps it.
        tarnix::testing::SimulatorProcess simulator(kPort, {QStringLiteral("--position"), QStringLiteral("X:4000"),
                                                            QStringLiteral("--position"), QStringLiteral("Y:4000")});
        if (!tarnix::testing::startedOrSaid(simulator))
            return 1;
        // Port 1 is written empty so the dialog's save below maps it afresh, and port 2 gets the
        // unplugged path; both are written empty again after the loop.
        if (!orvane::commissioning::writePortMapEntry(kPort, QString(), mapFile)
            || !orvane::commissioning::writePortMapEntry(2, kUnplugged, mapFile))
            return 1;
        const QString info = orvane::settingsFilePath(settings.path());
        if (!orvane::SaveSettings(info, {std::int16_t(language), 0}))
            return 1;
        tarnix::testing::RecordingPresenter presenter;
        orvane::FrmMain window(info, &presenter);
        auto* commissioning = new orvane::commissioning::CommissioningWindow(window, {});
        window.Form_Load();
        window.show();

        commissioning->serialPortsCommand();
        auto* ports = commissioning->serialPortsDialog();
        // The device path is typed before the save, before the probe and before the grab, so the
        // field shows the simulator's path whatever each click left in it.
        ports->TxtDevicePath->setText(simulator.devicePath());
        ports->CboPortNumber->setCurrentIndex(kPort - 1);
        ports->CmdSaveMapping->click();
        ports->TxtDevicePath->setText(simulator.devicePath());
        ports->CmdProbe->click();
        // A probe that does not end within 10 s is only reported; the picture is still taken.
        if (!QTest::qWaitFor([&] { return !ports->probing(); }, 10000))
            std::fprintf(stderr, "the probe did not end\n");
        ports->TxtDevicePath->setText(simulator.devicePath());
        // No row is selected, so no highlight appears in the picture.
        ports->TblSerialDevices->clearSelection();
        // At least 1180 by 420 pixels, larger if the dialog's size hint asks for more.
        ports->resize(ports->sizeHint().expandedTo({1180, 420}));
        QApplication::processEvents();
        ports->grab().save(out.filePath(QStringLiteral("serial-ports-%1.png").arg(QLatin1String(suffix))));
        ports->close();

        // Index kPort - 1 connects port 1 for the self test; the same call after the grab
        // disconnects it again.
        window.connectCommand(kPort - 1);
        commissioning->selfTestCommand();
        auto* selfTest = commissioning->selfTestDialog();
        // Boxes 0 and 1 are X and Y, the axes the simulator was given positions for.
        selfTest->ChkSelfTestAxis[0]->setChecked(true);
        selfTest->ChkSelfTestAxis[1]->setChecked(true);
        // The self test asks a yes/no question before moving; the presenter answers Yes.
        presenter.answers = {tarnix::MessageAnswer::Yes};
        selfTest->CmdStartSelfTest->click();
        // Up to 60 s for the test to end; if it does not, this is only reported and the picture is
        // still taken.
        if (!QTest::qWaitFor([&] { return !selfTest->selfTest().running(); }, 60000))
            std::fprintf(stderr, "the self test did not end\n");
        selfTest->resize(selfTest->sizeHint().expandedTo({900, 520}));
        QApplication::processEvents();
        selfTest->grab().save(out.filePath(QStringLiteral("self-test-%1.png").arg(QLatin1String(suffix))));
        selfTest->close();
        window.connectCommand(kPort - 1);
    }
    // Both entries are written back empty, so the mapped simulator and the unplugged path do not
    // outlive the run.
    if (!orvane::commissioning::writePortMapEntry(kPort, QString(), mapFile)
        || !orvane::commissioning::writePortMapEntry(2, QString(), mapFile))
        return 1;
    QFile::remove(QDir(componentFolder).filePath(QStringLiteral("BrellParameter1.ini")));
    return 0;
}
