// The real Orvane program on a private X display against the simulator: the
// user opens the auto-run panel, composes a step in the table with the
// floating editors, sets the cycles and runs the project; the simulator sees
// every repetition of every cycle.

#include "programfolder.h"
#include "programrun.h"
#include "simulatorprocess.h"
#include "xsession.h"

#include "autoruncommands.h"
#include "steptableeditor.h"

#include "autorunpanel.h"
#include "shell/frmmain.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QToolBar>
#include <gtest/gtest.h>

namespace orvane::testing {
namespace {

XServer* server = nullptr;
constexpr int kPort = 2;
const QString kTitle = QStringLiteral("Orvane Motion Control");

// Where the program's widgets lie in its main window, measured on a window
// built the same way in this process (same display, same fonts), never put on
// the screen.
struct Places {
    QPoint autoRunButton;
    std::array<QPoint, 6> firstStepCells;
    QPoint totalCycles;
    QPoint run;
};

Places measurePlaces(const QString& folder)
{
    FrmMain measure(QDir(folder).filePath(QStringLiteral("measure.ini")));
    auto* commands = &measure.autoRun().commands();
    measure.setAttribute(Qt::WA_DontShowOnScreen);
    measure.languageCommand(1);
    measure.show();
    QApplication::processEvents();
    measure.autoRunCommand();
    QApplication::processEvents();
    const auto centre = [&](QWidget* widget) { return widget->mapTo(&measure, widget->rect().center()); };
    Places places;
    auto* toolbar = measure.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    places.autoRunButton = centre(toolbar->widgetForAction(measure.findChild<QAction*>(QStringLiteral("AutoRun"))));
    autorun::StepTableEditor& table = commands->table();
    for (int c = 0; c < 6; ++c) {
        const QRect cell = table.visualRect(table.model()->index(0, c));
        places.firstStepCells[std::size_t(c)] = table.viewport()->mapTo(&measure, cell.center());
    }
    places.totalCycles = centre(measure.autoRun().panel().TxtTotalCyc);
    places.run = centre(measure.autoRun().panel().CmdBeginAutoRun);
    return places;
}

bool xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(environmentFor(server->display()));
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Each input is followed by a wait until the program has handled it, and
// what it set going (a panel shown, an editor laid over a cell).
unsigned long programWindow = 0;
bool handled(bool sent) { return sent && waitUntilHandled(server->display(), programWindow); }
bool typeText(const QString& text) { return handled(xdotool({"type", "--delay", "40", text})); }
bool pressKeys(const QString& keys) { return handled(xdotool({"key", "--delay", "40", keys})); }

qsizetype countOf(const tarnix::testing::SimulatorProcess& simulator, const QString& command)
{
    return simulator.loggedCommands().count(command);
}

bool waitForCount(const tarnix::testing::SimulatorProcess& simulator, const QString& command, qsizetype count,
                  int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (countOf(simulator, command) >= count)
            return true;
        QThread::msleep(100);
    }
    return false;
}

TEST(OrvaneAutoRun, ComposesAProjectInThePanelAndRunsItOnTheController)
{
    ProgramRun run;
    const QString failure = run.start(kPort, server->display(), kTitle, ORVANE_PATH, TARNIX_PATH, TARNIX_SONAME);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    const QTemporaryDir& folder = run.folder;
    const tarnix::testing::SimulatorProcess& simulator = *run.simulator;
    QProcess& orvane = run.orvane;
    const auto& window = run.window;
    const Places places = measurePlaces(folder.path());
    const QPoint origin = window->geometry.topLeft();
    programWindow = window->id;
    const auto click = [&](const QPoint& at) { return handled(clickAt(server->display(), origin + at)); };

    ASSERT_TRUE(click(places.autoRunButton));
    // Step 1: the axis list offers X first; the value cells take typed texts.
    ASSERT_TRUE(click(places.firstStepCells[1]));
    const char* const values[] = {"200", "255", "0", "3"};
    for (int c = 2; c <= 5; ++c) {
        ASSERT_TRUE(click(places.firstStepCells[std::size_t(c)]));
        ASSERT_TRUE(typeText(QLatin1String(values[c - 2])));
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    }
    ASSERT_TRUE(click(places.totalCycles));
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(typeText(QStringLiteral("2")));
    const qsizetype before = countOf(simulator, QStringLiteral("X+200"));

    ASSERT_TRUE(click(places.run));
    EXPECT_TRUE(waitForCount(simulator, QStringLiteral("X+200"), before + 6, 30000))
        << simulator.loggedCommands().join(' ').toStdString();
    // The run's end is said in a box of the program's name: no move comes after it.
    EXPECT_TRUE(waitForWindow(server->display(), QStringLiteral("Orvane"), 30000, TitleMatch::Whole));
    EXPECT_EQ(countOf(simulator, QStringLiteral("X+200")), before + 6);
    EXPECT_TRUE(simulator.loggedCommands().contains(QStringLiteral("V255")));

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
