// The dry run in the main window: the button and the displays in both
// languages, a dry run from the button with its report in DlgDryRun, and the
// remaining time during a real run, against the controller simulator.

#include "shellfixture.h"

#include "dlgdryrun.h"
#include "dryruncommands.h"

#include "autoruncommands.h"
#include "steptableeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace orvane::dryrun {
namespace {

using orvane::testing::ShellTest;
using tarnix::testing::SimulatorProcess;

// The texts of labels and buttons under `root` that their widgets do not
// show in full: a wrapped label higher than it is, another text wider or
// higher than the widget's room for it, a button smaller than its size hint.
QStringList clippedTexts(const QWidget* root)
{
    QStringList clipped;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || label->text().isEmpty())
            continue;
        const QRect room = label->contentsRect();
        const QSize needed = label->wordWrap()
                                 ? QSize(0, label->heightForWidth(label->width()))
                                 : label->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), 0, label->text()).size();
        if (needed.width() > room.width() || needed.height() > label->height())
            clipped << label->objectName() + QStringLiteral(": ") + label->text();
    }
    for (const QPushButton* button : root->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(root) || button->text().isEmpty())
            continue;
        const QSize hint = button->sizeHint();
        if (hint.width() > button->width() || hint.height() > button->height())
            clipped << button->objectName() + QStringLiteral(": ") + button->text();
    }
    return clipped;
}

class DryRunWindowTest : public ShellTest {
protected:
    static constexpr int kPort = 4;

    void start(int language, int port = 0)
    {
        writeInfo("Set Language", "Language", QString::number(language));
        writeInfo("Port", "Com", QString::number(port));
        createWindow(false);
        autoRun = &window->autoRun().commands();
        commands = new DryRunCommands(*window, *autoRun, SimulatorProcess::executablePath());
        window->Form_Load();
        window->autoRunCommand();
        presenter.shown.clear();
    }
    AutoRunPanel& panel() const { return window->autoRun().panel(); }
    // X in millimetres from 1 mm: `steps` of {displacement, speed, delay, running time}.
    void project(const char* cycles, const std::vector<std::array<QString, 4>>& steps)
    {
        for (int i = 0; i < orvane::kAxisCount; ++i)
            panel().ChkAxis[std::size_t(i)]->setChecked(i == 0);
        panel().CboUnit[0]->setCurrentIndex(autorun::UnitMillimetre);
        panel().TxtStartPos[0]->setText("1");
        panel().TxtTotalCyc->setText(QLatin1String(cycles));
        for (std::size_t row = 0; row < steps.size(); ++row) {
            while (autoRun->table().rowCount() <= int(row))
                panel().CmdAdd->click();
            autoRun->table().setCellText(int(row), 1, "X-Axis");
            for (int c = 0; c < 4; ++c)
                autoRun->table().setCellText(int(row), c + 2, steps[row][std::size_t(c)]);
        }
    }

    autorun::AutoRunCommands* autoRun = nullptr; // children of the window
    DryRunCommands* commands = nullptr;
};

TEST_F(DryRunWindowTest, TheButtonSpeaksBothLanguagesAndTheDisplaysWaitForARun)
{
    start(1);
    auto* button = window->findChild<QPushButton*>("CmdDryRun");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Dry Run");
    for (const char* name : {"LblRemainingTime", "LblExpectedEnd"}) {
        auto* label = window->findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_FALSE(label->isVisibleTo(window.get())) << name;
    }
    window->languageCommand(0);
    EXPECT_EQ(button->text(), "模拟运行");

    button->click(); // not connected
    expectMessages({orvane::testing::information("模拟运行需要控制器的当前位置，请先连接！")});
    EXPECT_EQ(commands->dialog(), nullptr);
}

TEST_F(DryRunWindowTest, ADryRunFromTheButtonReportsInItsDialogAndSendsNothing)
{
    SimulatorProcess& controller = startSimulator(kPort, {"--position", "X:400"});
    start(1, kPort);
    ASSERT_TRUE(window->BrellRun1()->blnConnectStatus());
    project("2", {{"1", "100", "0", "3"}, {"-3", "50", "0", "1"}});
    const qsizetype logged = controller.loggedCommands().size();

    commands->CmdDryRun->click();

    EXPECT_TRUE(presenter.shown.isEmpty());
    EXPECT_EQ(controller.loggedCommands().size(), logged);
    DlgDryRun* dialog = commands->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "DlgDryRun");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Dry Run");
    EXPECT_TRUE(dialog->LblVerdict->text().startsWith("The project can run")) << dialog->LblVerdict->text().toStdString();
    // Moves: 1 to the start, 4 a cycle; speed changes: 100 is in force, 50, then 100 and 50 again.
    EXPECT_EQ(dialog->LblCommands->text(), QString::number(2 * (1 + 2 * 4) + 2 * 3));
    // 1200 steps each way a cycle; none to the start.
    EXPECT_EQ(dialog->LblTravel->text(), "X-Axis: 4800 steps = 12 mm");
    EXPECT_TRUE(dialog->LblDuration->text().contains(QRegularExpression("^0:00:0\\d$"))) << dialog->LblDuration->text().toStdString();
    EXPECT_TRUE(dialog->CmdCloseDryRun->isEnabled());
    EXPECT_FALSE(dialog->CmdStopDryRun->isEnabled());
    EXPECT_EQ(window->BrellRun1()->lngStep(0), 400);

    window->languageCommand(0); // which sets every unit to step again
    panel().CboUnit[0]->setCurrentIndex(autorun::UnitMillimetre);
    commands->CmdDryRun->click();
    EXPECT_EQ(dialog->windowTitle(), "模拟运行");
    EXPECT_EQ(dialog->LblTravel->text(), "X轴：4800 步 = 12 毫米");
    EXPECT_TRUE(dialog->LblVerdict->text().startsWith("方案可以运行")) << dialog->LblVerdict->text().toStdString();
}

// Esc as soon as the dialog shows (the rehearsal's simulator still
// starting) and while the rehearsal goes.
TEST_F(DryRunWindowTest, EscClosesTheDialogAtOnceWhileItRehearsesAndStopsTheRehearsal)
{
    startSimulator(kPort);
    start(1, kPort);
    ASSERT_TRUE(window->BrellRun1()->blnConnectStatus());
    project("1", {{"1", "100", "100000", "1"}}); // a rehearsal of about 20 s, most of it the delay
    for (const char* when : {"Rehearsing…", "Rehearsing:"}) {
        bool hiddenAtOnce = false;
        // Looks at every pass of the event loop: the simulator's start may
        // last only a pass or two.
        QTimer user;
        user.setInterval(0);
        QObject::connect(&user, &QTimer::timeout, [&] {
            DlgDryRun* dialog = commands->dialog();
            if (dialog == nullptr || !dialog->isVisible() || !dialog->LblRehearsal->text().startsWith(when))
                return;
            user.stop();
            QTest::keyClick(dialog, Qt::Key_Escape);
            hiddenAtOnce = !dialog->isVisible();
        });
        user.start();

        commands->CmdDryRun->click();

        EXPECT_TRUE(hiddenAtOnce) << when;
        DlgDryRun* dialog = commands->dialog();
        EXPECT_FALSE(dialog->isVisible()) << when;
        EXPECT_TRUE(dialog->LblVerdict->text().contains("the rehearsal was stopped"))
            << when << ": " << dialog->LblVerdict->text().toStdString();
        EXPECT_TRUE(dialog->LblRehearsal->text().startsWith("Stopped ")) << when << ": " << dialog->LblRehearsal->text().toStdString();
        EXPECT_TRUE(commands->CmdDryRun->isEnabled()) << when;
    }
}

TEST_F(DryRunWindowTest, NoTextOfTheDialogOrTheButtonIsClippedInEitherLanguage)
{
    startSimulator(kPort, {"--position", "X:400"});
    start(1, kPort);
    ASSERT_TRUE(window->BrellRun1()->blnConnectStatus());
    for (int language : {1, 0}) {
        window->languageCommand(language); // which sets every unit to step again
        // A report that can run, then the longer one of a travel-range refusal.
        for (const char* displacement : {"1", "60"}) {
            project("2", {{displacement, "100", "0", "3"}, {"-3", "50", "0", "1"}});
            panel().CboUnit[0]->setCurrentIndex(autorun::UnitMillimetre);
            commands->CmdDryRun->click();
            DlgDryRun* dialog = commands->dialog();
            ASSERT_NE(dialog, nullptr);
            ASSERT_FALSE(dialog->LblRehearsal->text().isEmpty());
            EXPECT_EQ(dialog->LblRehearsal->text().startsWith(language == 1 ? QStringLiteral("Not rehearsed")
                                                                            : QStringLiteral("未进行模拟运行")),
                      QLatin1String(displacement) == QLatin1String("60"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return clippedTexts(dialog).isEmpty(); }, 5000))
                << language << ": " << clippedTexts(dialog).join(" | ").toStdString();
        }
        // The displays of a real run, with their longest usual texts.
        commands->LblRemainingTime->setText(remainingText(Count(999) * 3600 + 3599, language));
        commands->LblExpectedEnd->setText(expectedEndText(QDateTime::currentDateTime(), Count(86400) * 400, language));
        commands->LblRemainingTime->show();
        commands->LblExpectedEnd->show();
        const QStringList panelClipped = clippedTexts(commands->CmdDryRun->parentWidget());
        for (const char* name : {"CmdDryRun", "LblRemainingTime", "LblExpectedEnd"})
            EXPECT_TRUE(panelClipped.filter(QLatin1String(name) + QStringLiteral(": ")).isEmpty())
                << language << ": " << panelClipped.join(" | ").toStdString();
        commands->LblRemainingTime->hide();
        commands->LblExpectedEnd->hide();
    }
}

TEST_F(DryRunWindowTest, ARealRunShowsTheRemainingTimeAndTheEndUntilItIsOver)
{
    startSimulator(kPort, {"--time-scale", "20"});
    start(1, kPort);
    ASSERT_TRUE(window->BrellRun1()->blnConnectStatus());
    project("1", {{"0.5", "100", "1", "2"}});
    QString remaining, end;
    bool shownDuringRun = false;
    QTimer::singleShot(500, [&] {
        shownDuringRun = !commands->LblRemainingTime->isHidden() && !commands->LblExpectedEnd->isHidden();
        remaining = commands->LblRemainingTime->text();
        end = commands->LblExpectedEnd->text();
    });

    panel().CmdBeginAutoRun->click();

    EXPECT_TRUE(shownDuringRun);
    EXPECT_TRUE(remaining.contains(QRegularExpression("^Remaining 0:00:0[1-3]$"))) << remaining.toStdString();
    EXPECT_TRUE(end.startsWith("Expected end ")) << end.toStdString();
    EXPECT_TRUE(commands->LblRemainingTime->isHidden());
    EXPECT_TRUE(commands->LblExpectedEnd->isHidden());
}

} // namespace
} // namespace orvane::dryrun
