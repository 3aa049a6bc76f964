// The step table editor: key filter, Enter, Escape, focus and scroll,
// Add, Insert and Delete with relabelling, the axis list.

#include "autoruntesting.h"
#include "steptableeditor.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace orvane::autorun {
namespace {

class StepTableTest : public ::testing::Test {
protected:
    StepTableTest()
    {
        window.resize(800, 300);
        table = new StepTableEditor(&window);
        table->setGeometry(0, 0, 800, 300);
        other = new QLineEdit(&window);
        other->setGeometry(0, 280, 50, 20);
        window.show();
        QApplication::setActiveWindow(&window);
        table->RebuildAxisList({"X-Axis", "R-Axis"});
    }

    // Steps 1..n with displacement k in column 2.
    void fill(int n)
    {
        table->setRowCount(n);
        for (int r = 0; r < n; ++r) {
            table->setCellText(r, 1, "X-Axis");
            table->setCellText(r, 2, QString::number(r + 1));
        }
    }
    QStringList column(int c) const
    {
        QStringList texts;
        for (int r = 0; r < table->rowCount(); ++r)
            texts << table->cellText(r, c);
        return texts;
    }
    void clickCell(int row, int column)
    {
        const QRect cell = table->visualRect(table->model()->index(row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }

    QWidget window;
    StepTableEditor* table;
    QLineEdit* other;
};

TEST_F(StepTableTest, StartsWithHeaderAndOneStep)
{
    EXPECT_EQ(table->objectName(), "MSFlexGrid1");
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->columnCount(), 6);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "    Procedures");
    EXPECT_EQ(table->horizontalHeaderItem(5)->text(), "  Running Time");
    EXPECT_EQ(table->cellText(0, 0), "Procedures 1");
    table->applyLanguage(0);
    EXPECT_EQ(table->horizontalHeaderItem(4)->text(), "    延时(秒)");
    EXPECT_EQ(table->cellText(0, 0), "步骤1");
    EXPECT_GE(table->rowHeight(0), 21);
}

TEST_F(StepTableTest, KeyFilterEnterAndEscape)
{
    QSignalSpy modified(table, &StepTableEditor::modified);
    clickCell(0, 2);
    QLineEdit* editor = table->TxtCellEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(table->lngEditRow(), 0);
    EXPECT_EQ(table->lngEditCol(), 2);
    // Placed over the cell, two pixels (30 twips) below its top.
    const QRect cell = table->visualRect(table->model()->index(0, 2));
    EXPECT_EQ(editor->pos(), table->viewport()->mapTo(table, cell.topLeft()) + QPoint(0, 2));
    EXPECT_EQ(editor->width(), cell.width() - 1);

    QTest::keyClicks(editor, "a+-1.2x.-e ");
    EXPECT_EQ(editor->text(), "-1.2.-");
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(table->cellText(0, 2), "");
    EXPECT_EQ(modified.count(), 0);

    clickCell(0, 3);
    QTest::keyClicks(editor, "-12.5");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(table->cellText(0, 3), "-12.5");
    EXPECT_EQ(modified.count(), 1);
    // Enter with the text unchanged still marks the project modified.
    clickCell(0, 3);
    QTest::keyClick(editor, Qt::Key_Enter);
    EXPECT_EQ(table->cellText(0, 3), "-12.5");
    EXPECT_EQ(modified.count(), 2);
}

TEST_F(StepTableTest, LosingTheFocusCommits)
{
    clickCell(0, 4);
    QTest::keyClicks(table->TxtCellEditor(), "3");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(table->TxtCellEditor()->isVisible());
    EXPECT_EQ(table->cellText(0, 4), "3");
}

TEST_F(StepTableTest, ScrollingWritesToTheCellBeingEdited)
{
    fill(40);
    QApplication::processEvents(); // the scroll range follows the rows
    clickCell(1, 2);
    QTest::keyClicks(table->TxtCellEditor(), "99");
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    EXPECT_FALSE(table->TxtCellEditor()->isVisible());
    EXPECT_EQ(table->cellText(1, 2), "99");
    // The row now at the top, under the editor's place, is unchanged.
    const int top = table->verticalScrollBar()->value();
    ASSERT_EQ(top, table->verticalScrollBar()->maximum()); // the table stays where it was scrolled
    EXPECT_EQ(table->cellText(top, 2), QString::number(top + 1));
}

TEST_F(StepTableTest, AxisEditorTakesNoTypingAndWritesItsChoice)
{
    table->setCellText(0, 1, "R-Axis");
    clickCell(0, 1);
    QComboBox* list = table->CboCellEditor();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->currentText(), "R-Axis");
    EXPECT_EQ(list->pos(), table->viewport()->mapTo(table, table->visualRect(table->model()->index(0, 1)).topLeft()));
    QTest::keyClicks(list, "x");
    EXPECT_EQ(list->currentText(), "R-Axis");
    list->setCurrentIndex(0);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(table->cellText(0, 1), "X-Axis");

    // A name that is not in the list (the other language) opens the list without failing.
    table->setCellText(0, 1, "R轴");
    clickCell(0, 1);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->currentText(), "X-Axis");
}

TEST_F(StepTableTest, InsertOnStep3Of5)
{
    fill(5);
    table->setCurrentCell(2, 2);
    QSignalSpy modified(table, &StepTableEditor::modified);
    table->Insert();
    EXPECT_EQ(table->rowCount(), 6);
    EXPECT_EQ(column(2), QStringList({"1", "2", "", "3", "4", "5"}));
    EXPECT_EQ(column(0), QStringList({"Procedures1", "Procedures2", "Procedures3", "Procedures4", "Procedures5", "Procedures6"}));
    EXPECT_EQ(table->currentRow(), 2);
    EXPECT_EQ(modified.count(), 1);
}

TEST_F(StepTableTest, AddAndDelete)
{
    fill(3);
    table->setLabelLanguage(0);
    table->Add();
    EXPECT_EQ(table->currentRow(), 3);
    EXPECT_EQ(column(0), QStringList({"步骤1", "步骤2", "步骤3", "步骤4"}));
    table->setCurrentCell(1, 2);
    table->Delete();
    EXPECT_EQ(column(2), QStringList({"1", "3", ""}));
    EXPECT_EQ(column(0), QStringList({"步骤1", "步骤2", "步骤3"}));
    table->setRowCount(1);
    table->Delete(); // the single step is emptied, not removed
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(column(1), QStringList({""}));
}

TEST_F(StepTableTest, InsertAndDeleteWithoutStepRowsKeepTheHeader)
{
    table->LoadSteps({});
    ASSERT_EQ(table->rowCount(), 0);
    table->Delete();
    EXPECT_EQ(table->rowCount(), 0);
    table->Insert();
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->columnCount(), 6);
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "  Running Axis");
    EXPECT_EQ(column(0), QStringList({"Procedures1"}));
}

TEST_F(StepTableTest, RemovingAnAxisTakesAllItsSteps)
{
    fill(5);
    table->setCellText(1, 1, "R-Axis");
    table->setCellText(3, 1, "R-Axis");
    table->setCurrentCell(3, 2);
    table->RemoveStepsOfAxis("X-Axis");
    EXPECT_EQ(column(1), QStringList({"R-Axis", "R-Axis"}));
    EXPECT_EQ(column(2), QStringList({"2", "4"}));
    table->RemoveStepsOfAxis("R-Axis"); // the last step is emptied
    EXPECT_EQ(column(1), QStringList({""}));
}

// Removing an axis's steps makes the row that was current current again
// where it still exists, the first step row included, so a following Delete
// takes the step the user stood on.
TEST_F(StepTableTest, RemovingAnAxisKeepsTheCurrentRowForTheNextDelete)
{
    struct Case {
        QStringList axes;   // axis cell of each step; displacement k in step k
        int current;        // table row current before the removal
        QStringList afterDelete; // displacements left by a Delete after it
    };
    const Case cases[] = {
        {{"X-Axis", "R-Axis", "X-Axis"}, 0, {"3"}}, // the first step row
        {{"X-Axis", "R-Axis", "X-Axis"}, 1, {"1"}}, // the current step went: its row number stays current
        {{"R-Axis", "X-Axis", "X-Axis"}, 0, {"3"}},
        {{"X-Axis", "X-Axis", "R-Axis", "X-Axis"}, 1, {"1", "4"}},
    };
    for (const Case& c : cases) {
        fill(int(c.axes.size()));
        for (int r = 0; r < c.axes.size(); ++r)
            table->setCellText(r, 1, c.axes[r]);
        table->setCurrentCell(c.current, 2);
        table->RemoveStepsOfAxis("R-Axis");
        EXPECT_EQ(table->currentRow(), c.current) << c.axes.join(',').toStdString() << " row " << c.current;
        table->Delete();
        EXPECT_EQ(column(2), c.afterDelete) << c.axes.join(',').toStdString() << " row " << c.current;
    }
}

TEST_F(StepTableTest, OpenedStepsAndTheirRows)
{
    table->LoadSteps({{"X-Axis", "1", "2", "3", "4"}, {"R-Axis", "-1", "5", "0", "1"}});
    EXPECT_EQ(column(0), QStringList({"Procedure1", "Procedure2"}));
    const auto rows = table->StepRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (std::array<QString, 6>{"Procedure2", "R-Axis", "-1", "5", "0", "1"}));
    table->ResetToOneEmptyStep();
    EXPECT_EQ(table->StepRows(), (std::vector<std::array<QString, 6>>{{"Procedure1", "", "", "", "", ""}}));
}

TEST_F(StepTableTest, RebuildingTheAxisList)
{
    QComboBox* list = table->CboCellEditor();
    list->setCurrentIndex(1);
    table->RebuildAxisList({"X轴", "R轴"}, true);
    EXPECT_EQ(list->currentText(), "R轴");
    table->RebuildAxisList({"X轴"}, true); // the old position is gone
    EXPECT_EQ(list->currentIndex(), 0);
    table->RebuildAxisList({});
    EXPECT_EQ(list->count(), 0);
}

} // namespace
} // namespace orvane::autorun
