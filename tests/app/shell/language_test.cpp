// The language commands and the language routine, connected and not.

#include "shellfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

namespace orvane::testing {
namespace {

// The box's item texts in order; an empty box gives an empty list.
QStringList entries(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Reads each column's horizontal header item. The grid must have one set on every column.
QStringList headers(const QTableWidget* grid)
{
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c)
        texts << grid->horizontalHeaderItem(c)->text();
    return texts;
}

// Language 0 is Chinese and 1 is English, as the checks below show. The port value is written only
// so the tests can see that language commands leave it as it was.
class LanguageTest : public ShellTest {
protected:
    void SetUp() override
    {
        writeInfo("Set Language", "Language", "0");
        writeInfo("Port", "Com", "0");
    }
    // Finds the menu by object name and returns its title.
    QString menuTitle(const char* name) const { return window->findChild<QMenu*>(name)->title(); }
};

TEST_F(LanguageTest, EnglishWhileDisconnectedRewritesEveryCaption)
{
    createWindow();
    window->autoRun().panel().TxtProjectName->setText("My project");
    // The project is marked unsaved before the switch, so the check afterwards shows that the
    // switch does not touch the mark.
    window->autoRun().flags().blnProjectSaved = false;
    action("mnuEnglish")->trigger();

    EXPECT_TRUE(action("mnuEnglish")->isChecked());
    EXPECT_FALSE(action("mnuChinese")->isChecked());
    EXPECT_EQ(readInfo("Set Language", "Language"), "1");
    EXPECT_EQ(readInfo("Port", "Com"), "0");
    EXPECT_EQ(window->windowTitle(), "Orvane Motion Control v2.5.15");
    EXPECT_EQ(menuTitle("MnuFile"), "File(&F)");
    EXPECT_EQ(menuTitle("MnuComOthers"), "other serial port");
    // The caption shows the port, the suffix plus one: entry _2 reads port 3 and entry _15 reads
    // port 16.
    EXPECT_EQ(action("MnuConnectComOther_2")->text(), "serial port  3(& 3)");
    EXPECT_EQ(action("MnuConnectComOther_15")->text(), "serial port  16(& 16)");
    EXPECT_EQ(action("MnuHandRun")->text(), "Manual operation(&M)");
    EXPECT_EQ(action("mnuChinese")->text(), "Chinese(simplified)");
    EXPECT_EQ(action("ConnectCom2")->toolTip(), "serial port 2");
    EXPECT_EQ(action("ExitAll")->toolTip(), "Exit");
    EXPECT_EQ(window->CoolToolBar1()->Caption(), "Manual Operation");
    EXPECT_EQ(window->CoolToolBar2()->Caption(), "AutoRun");
    EXPECT_EQ(window->CoolToolBar2()->CaptionFont().family(), "Arial");

    const AutoRunPanel& p = window->autoRun().panel();
    EXPECT_EQ(p.LblAxis[0]->text(), "X-Axis(Step)");
    EXPECT_EQ(p.LblAxis[1]->text(), "Y-Axis(None)");
    EXPECT_EQ(p.LblAxis[5]->text(), "T2-Axis(None)");
    EXPECT_EQ(entries(p.CboUnit[3]), QStringList({"mm", "Degree", "Step"}));
    EXPECT_EQ(p.CboUnit[3]->currentIndex(), 2);
    EXPECT_EQ(p.ChkAxis[4]->text(), "T1-Axis");
    EXPECT_EQ(p.TxtProjectName->text(), "My project"); // the user's name stays
    EXPECT_FALSE(window->autoRun().flags().blnProjectSaved); // the saved mark is not the language's business
    EXPECT_EQ(p.Label2->text(), "Running Axis");
    // The expected pixels are the twips divided by 15: 780 / 15 = 52, and 470 / 15 ≈ 31.3, which
    // gives 31.
    EXPECT_EQ(p.Label2->geometry().top(), 52); // 780 twips
    EXPECT_EQ(p.Label2->height(), 31);         // 470 twips
    EXPECT_EQ(p.Label9->text(), "Current Running Time");
    EXPECT_EQ(p.CmdStop->text(), "Stop");
    EXPECT_EQ(p.CmdAdd->font().family(), "Arial");
    EXPECT_EQ(headers(p.MSFlexGrid1), QStringList({"    Procedures", "  Running Axis", "  Displacement", "  Speed",
                                                   "  Delay(s)", "  Running Time"}));
    // Only the horizontal bits of the alignment are compared, so the vertical alignment does not
    // affect the check.
    EXPECT_EQ(p.MSFlexGrid1->horizontalHeaderItem(0)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(p.MSFlexGrid1->item(0, 0)->text(), "Procedures 1");
    EXPECT_EQ(entries(p.CboCellEditor),
              QStringList({"X-Axis", "Y-Axis", "Z-Axis", "R-Axis", "T1-Axis", "T2-Axis"}));

    // And back.
    action("mnuChinese")->trigger();
    EXPECT_EQ(readInfo("Set Language", "Language"), "0");
    EXPECT_EQ(window->windowTitle(), "Orvane3v2.5.15运动控制软件");
    EXPECT_EQ(action("MnuConnectComOther_2")->text(), "串口  3(& 3)");
    EXPECT_EQ(p.LblAxis[1]->text(), "Y-轴（未用）");
    EXPECT_EQ(entries(p.CboUnit[0]), QStringList({"毫米", "度", "步"}));
    // With the Chinese layout the same label moves down: 915 / 15 = 61, and 225 / 15 = 15.
    EXPECT_EQ(p.Label2->geometry().top(), 61); // 915 twips
    EXPECT_EQ(p.Label4->height(), 15);         // 225 twips
    EXPECT_EQ(p.CmdStop->text(), "停  止");
    EXPECT_EQ(p.CmdAdd->font().family(), "宋体");
    EXPECT_EQ(headers(p.MSFlexGrid1).first(), "     步骤");
    EXPECT_EQ(p.MSFlexGrid1->item(0, 0)->text(), "步骤1");
    EXPECT_EQ(p.TxtProjectName->text(), "My project");
}

// A switch keeps the project: units (in the new words), the name the user
// gave, and the axes of the steps.
TEST_F(LanguageTest, SwitchingKeepsTheProject)
{
    createWindow();
    AutoRunPanel& p = window->autoRun().panel();
    EXPECT_EQ(p.TxtProjectName->text(), "新方案"); // start-up: the default name
    // Units 0 and 1 get chosen entries, and unit 2 gets typed text that matches no entry. The
    // switch must translate the chosen entries, keep the typed text while refilling the list, and
    // leave unit 3 on its default entry.
    p.CboUnit[0]->setCurrentIndex(0);
    p.CboUnit[1]->setCurrentIndex(1);
    p.CboUnit[2]->setEditText("furlong"); // typed, no entry
    QTableWidget* grid = p.MSFlexGrid1;
    grid->setRowCount(3);
    // The axis cells mix both languages. The switch maps each name into the new language, leaves a
    // name already in it, such as X-Axis, and the way back restores the Chinese names.
    const QStringList cells{"T2轴", "Y轴", "X-Axis"};
    for (int r = 0; r < 3; ++r)
        grid->setItem(r, 1, new QTableWidgetItem(cells[r]));

    action("mnuEnglish")->trigger();
    EXPECT_EQ(p.CboUnit[0]->currentText(), "mm");
    EXPECT_EQ(p.CboUnit[1]->currentText(), "Degree");
    EXPECT_EQ(p.CboUnit[2]->currentText(), "furlong");
    EXPECT_EQ(entries(p.CboUnit[2]), QStringList({"mm", "Degree", "Step"}));
    EXPECT_EQ(p.CboUnit[3]->currentText(), "Step");
    QStringList axes;
    for (int r = 0; r < 3; ++r)
        axes << grid->item(r, 1)->text();
    EXPECT_EQ(axes, QStringList({"T2-Axis", "Y-Axis", "X-Axis"}));
    action("mnuChinese")->trigger();
    EXPECT_EQ(p.CboUnit[1]->currentText(), "度");
    EXPECT_EQ(grid->item(0, 1)->text(), "T2轴");

    // The name: the default name of the language left follows the language.
    struct Case {
        int from;
        QString name;
        int to;
        QString after;
    };
    // The name is replaced only when it equals the default name of the language being left. So
    // "New Project" left from Chinese stays, a switch to the same language keeps any name, and an
    // empty name stays empty.
    const Case cases[] = {
        {0, "新方案", 1, "New Project"},
        {1, "New Project", 0, "新方案"},
        {1, "New Project", 1, "New Project"}, // the same language again
        {0, "New Project", 1, "New Project"}, // not the default name of Chinese, which is left
        {1, "新方案", 1, "新方案"},
        {0, "Scan 7", 1, "Scan 7"},
        {1, "", 0, ""},
    };
    for (const Case& c : cases) {
        // The first command sets the language being left, and it may itself rewrite the name. That
        // is why the case's name is put in only after it, just before the switch under test.
        window->languageCommand(std::int16_t(c.from));
        p.TxtProjectName->setText(c.name);
        window->languageCommand(std::int16_t(c.to));
        EXPECT_EQ(p.TxtProjectName->text(), c.after) << c.name.toStdString() << " from " << c.from << " to " << c.to;
    }
}

TEST_F(LanguageTest, TheWindowTakesTheTypefaceAndItsBarsKeepTheirs)
{
    createWindow();
    // Each bar with everything on it, and the face it had before any language routine.
    std::vector<std::pair<QWidget*, QString>> bars;
    // Each bar and every widget on it is recorded with the bar's application default face. That
    // face was taken before any language routine ran, so it is the face the language routines must
    // not change.
    for (const char* name : {"MenuBar", "Toolbar1", "StatusBar1"}) {
        auto* bar = window->findChild<QWidget*>(name);
        ASSERT_NE(bar, nullptr) << name;
        const QString face = QApplication::font(bar).family();
        bars.emplace_back(bar, face);
        for (auto* inside : bar->findChildren<QWidget*>())
            bars.emplace_back(inside, face);
    }
    // The face names are UTF-8 byte strings, hence QString::fromUtf8. Each language's face must
    // reach the window and its central widget while every recorded bar widget keeps its own.
    for (const auto& [language, face] : {std::pair{"mnuEnglish", "Arial"}, std::pair{"mnuChinese", "宋体"}}) {
        action(language)->trigger();
        EXPECT_EQ(window->font().family(), QString::fromUtf8(face));
        EXPECT_EQ(window->centralWidget()->font().family(), QString::fromUtf8(face));
        for (const auto& [widget, before] : bars)
            EXPECT_EQ(widget->font().family(), before) << language << ' ' << widget->objectName().toStdString();
    }
}

TEST_F(LanguageTest, ConnectedHeadingsNameTheStepUnit)
{
    startSimulator(1);
    createWindow();
    action("MnuConnectCom_0")->trigger();
    ASSERT_TRUE(window->BrellRun1()->blnConnectStatus());
    const AutoRunPanel& p = window->autoRun().panel();
    action("mnuEnglish")->trigger();
    // Once connected, every axis heading names the step unit, including axes that show (None) when
    // disconnected.
    EXPECT_EQ(p.LblAxis[1]->text(), "Y-Axis(Step)");
    EXPECT_EQ(p.LblAxis[4]->text(), "T1-Axis(Step)");
    EXPECT_EQ(readInfo("Port", "Com"), "1");
    action("mnuChinese")->trigger();
    EXPECT_EQ(p.LblAxis[1]->text(), "Y轴（步）");
    // The same language again rewrites everything and the file, also when
    // the file holds what it writes.
    ASSERT_TRUE(QFile::remove(infoPath()));
    action("mnuChinese")->trigger();
    EXPECT_EQ(readInfo("Set Language", "Language"), "0");
    EXPECT_EQ(p.LblAxis[0]->text(), "X轴（步）");
    // The file is given an old modification time. A new one after the command proves the file was
    // rewritten even though its content was already the same.
    const QDateTime longAgo = backdate(infoPath());
    action("mnuChinese")->trigger();
    EXPECT_NE(QFileInfo(infoPath()).lastModified(), longAgo);
    EXPECT_EQ(readInfo("Port", "Com"), "1");
    expectMessages({});
}

TEST_F(LanguageTest, CellEditorKeepsItsEntryAndFallsBackToTheFirst)
{
    createWindow();
    const AutoRunPanel& p = window->autoRun().panel();
    // Index 3 is R-Axis, and the switch must keep that entry selected.
    p.CboCellEditor->setCurrentIndex(3);
    action("mnuEnglish")->trigger();
    EXPECT_EQ(p.CboCellEditor->currentText(), "R-Axis");

    // Fewer axes take part now: the remembered entry lies beyond the list.
    p.CboCellEditor->setCurrentIndex(5);
    // Unchecking every axis but X leaves a one-entry list. The remembered index 5 lies beyond it,
    // so the editor falls back to index 0.
    for (int i = 1; i < kAxisCount; ++i)
        p.ChkAxis[i]->setChecked(false);
    action("mnuChinese")->trigger();
    EXPECT_EQ(entries(p.CboCellEditor), QStringList({"X轴"}));
    EXPECT_EQ(p.CboCellEditor->currentIndex(), 0);

    // An empty list stays empty.
    p.ChkAxis[0]->setChecked(false);
    action("mnuEnglish")->trigger();
    EXPECT_EQ(p.CboCellEditor->count(), 0);
}

} // namespace
} // namespace orvane::testing
