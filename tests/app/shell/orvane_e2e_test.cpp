// The real Orvane program on a private X display against the simulator: it
// connects at start-up, and a click on the manual panel's increment button
// moves the axis on the simulator.

#include "programfolder.h"
#include "programrun.h"
#include "simulatorprocess.h"
#include "xsession.h"

#include "shell/frmmain.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace orvane::testing {
namespace {

XServer* server = nullptr;
constexpr int kPort = 2;
const QString kTitle = QStringLiteral("Orvane Motion Control");

// Where the increment button of axis X lies in the main window, measured on a
// window built the same way in this process (same display, same fonts), never
// put on the screen.
QPoint incrementButtonInWindow(const QString& folder)
{
    FrmMain measure(QDir(folder).filePath(QStringLiteral("measure.ini")));
    measure.setAttribute(Qt::WA_DontShowOnScreen);
    measure.languageCommand(1);
    measure.ShowManualPanel(true);
    measure.show();
    QApplication::processEvents();
    auto* button = measure.findChild<QPushButton*>(QStringLiteral("CmdRelativeAdd_0"));
    if (button == nullptr)
        return {};
    return button->mapTo(&measure, button->rect().center());
}

bool waitForCommand(const tarnix::testing::SimulatorProcess& simulator, const QString& prefix, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        for (const QString& command : simulator.loggedCommands())
            if (command.startsWith(prefix))
                return true;
        QThread::msleep(50);
    }
    return false;
}

TEST(OrvaneProgram, ConnectsAtStartAndMovesFromTheManualPanel)
{
    ProgramRun run;
    const QString failure = run.start(kPort, server->display(), kTitle, ORVANE_PATH, TARNIX_PATH, TARNIX_SONAME);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    const QTemporaryDir& folder = run.folder;
    const tarnix::testing::SimulatorProcess& simulator = *run.simulator;
    QProcess& orvane = run.orvane;
    const auto& window = run.window;

    // Connected before the window was shown: handshake, speed, positions, zero flags.
    const QStringList commands = simulator.loggedCommands();
    EXPECT_TRUE(commands.contains("?R")) << commands.join(' ').toStdString();
    EXPECT_TRUE(commands.contains("?V"));
    EXPECT_TRUE(commands.contains("?X"));
    EXPECT_TRUE(commands.contains("?H"));

    const QPoint offset = incrementButtonInWindow(folder.path());
    ASSERT_FALSE(offset.isNull());
    ASSERT_TRUE(clickAt(server->display(), window->geometry.topLeft() + offset));
    EXPECT_TRUE(waitForCommand(simulator, QStringLiteral("X+"), 10000)) << simulator.loggedCommands().join(' ').toStdString();

    orvane.terminate();
    EXPECT_TRUE(orvane.waitForFinished(5000));
}

} // namespace
} // namespace orvane::testing

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    orvane::testing::XServer xserver;
    QString reason;
    if (!xserver.start(&reason)) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 1;
    }
    orvane::testing::server = &xserver;
    qputenv("DISPLAY", xserver.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
