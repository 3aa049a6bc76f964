/*
 * Builds every widget of the auto-run panel as a child of the given panel, each placed by a
 * rectangle given in twips and converted by twipsRect, and named so that indexed widgets read
 * "Name_i". The constructor lays them out in three areas: the project fields and axis rows at the
 * top left, the step table and its buttons to the right, and below them the run area of positions,
 * counters, progress bars and run buttons. Two free helpers serve the panel's users: enabledItself
 * reads a widget's own disabled attribute, and applyGridFormat turns a format string into the
 * table's headers, alignments and column widths.
 */
#include "autorunpanel.h"

#include "steptableeditor.h"
#include "twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace orvane {
namespace {

// Parenting the new widget makes Qt delete it with the panel. The rectangle arguments are twips,
// not pixels.
template <typename Widget>
Widget* make(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    widget->setGeometry(tarnix::twipsRect(left, top, width, height));
    return widget;
}

template <typename Widget>
Widget* make(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    return make<Widget>(parent, QString::fromLatin1(name), left, top, width, height);
}

// For example, indexed("ChkAxis", 2) gives "ChkAxis_2", the naming rule that indexed widgets
// follow.
QString indexed(const char* name, int i) { return QLatin1String(name) + u'_' + QString::number(i); }

// Columns of the axis rows and their first row, in twips.
constexpr int kAxisColumn = 120;
constexpr int kUnitColumn = 1560;
constexpr int kStartColumn = 3060;
constexpr int kRowTop = 1260;
constexpr int kRowPitch = 405;
constexpr int kBoxHeight = 345;
constexpr int kButtonHeight = 405;
// Step table.
constexpr int kGridLeft = 4620;
constexpr int kGridTop = 780;
constexpr int kGridWidth = 9240;
constexpr int kGridHeight = 2940;
// Run area.
constexpr int kPositionsTop = 4380;
constexpr int kPositionPitch = 2280;
constexpr int kCountersTop = 5280;
constexpr int kCounterPitch = 450;

} // namespace

AutoRunPanel::AutoRunPanel(QWidget* panel)
{
    lblProjectName = make<QLabel>(panel, "lblProjectName", 120, 420, 1380, 300);
    TxtProjectName = make<QLineEdit>(panel, "TxtProjectName", 1560, 390, 2880, kBoxHeight);
    TxtProjectName->setToolTip(QStringLiteral("方案的名称"));
    Label5 = make<QLabel>(panel, "Label5", 4620, 420, 1860, 300);
    TxtTotalCyc = make<QLineEdit>(panel, "TxtTotalCyc", 6540, 390, 1200, kBoxHeight);
    // AutoRunWidget::startUp later replaces this value with "5".
    TxtTotalCyc->setText(QStringLiteral("1000"));

    Label2 = make<QLabel>(panel, "Label2", kAxisColumn, 915, 1380, 225);
    Label1 = make<QLabel>(panel, "Label1", kUnitColumn, 915, 1380, 225);
    Label4 = make<QLabel>(panel, "Label4", kStartColumn, 915, 1380, 225);
    for (QLabel* head : {Label2, Label1, Label4}) {
        head->setWordWrap(true);
        head->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
    for (int i = 0; i < kAxisCount; ++i) {
        // Each axis row sits kRowPitch below the previous one: row 0 is at 1260 twips and row 2 at
        // 1260 + 2·405 = 2070.
        const int top = kRowTop + i * kRowPitch;
        ChkAxis[i] = make<QCheckBox>(panel, indexed("ChkAxis", i), kAxisColumn, top, 1380, kBoxHeight);
        CboUnit[i] = make<QComboBox>(panel, indexed("CboUnit", i), kUnitColumn, top, 1380, kBoxHeight);
        // With an editable list and NoInsert, the user can type any unit text, but typing never
        // adds an entry to the list.
        CboUnit[i]->setEditable(true);
        CboUnit[i]->setInsertPolicy(QComboBox::NoInsert);
        TxtStartPos[i] = make<QLineEdit>(panel, indexed("TxtStartPos", i), kStartColumn, top, 1380, kBoxHeight);
        TxtStartPos[i]->setText(QStringLiteral("0"));
    }
    // The project buttons sit 120 twips below the last axis row, at 1260 + kAxisCount·405 + 120.
    const int projectButtonsTop = kRowTop + kAxisCount * kRowPitch + 120;
    CmdOpenProject = make<QPushButton>(panel, "CmdOpenProject", kAxisColumn, projectButtonsTop, 1380, kButtonHeight);
    CmdSaveProject = make<QPushButton>(panel, "CmdSaveProject", kUnitColumn, projectButtonsTop, 1380, kButtonHeight);
    CmdAddProject = make<QPushButton>(panel, "CmdAddProject", kStartColumn, projectButtonsTop, 1380, kButtonHeight);

    // The table buttons sit 360 twips below the grid's bottom edge: 780 + 2940 + 120 + 240 = 4080.
    const int tableButtonsTop = kGridTop + kGridHeight + 120 + 240;
    CmdAdd = make<QPushButton>(panel, "CmdAdd", kGridLeft, tableButtonsTop, 1380, kButtonHeight);
    CmdInsert = make<QPushButton>(panel, "CmdInsert", kGridLeft + 1500, tableButtonsTop, 1380, kButtonHeight);
    CmdDelete = make<QPushButton>(panel, "CmdDelete", kGridLeft + 3000, tableButtonsTop, 1380, kButtonHeight);

    for (int i = 0; i < kAxisCount; ++i) {
        // The position columns step 2280 twips to the right per axis: axis 0 is at 120 and axis 1
        // at 2400.
        const int left = 120 + i * kPositionPitch;
        LblAxis[i] = make<QLabel>(panel, indexed("LblAxis", i), left, kPositionsTop, 2160, 270);
        LblAxis[i]->setAlignment(Qt::AlignCenter);
        TxtCurrentPos[i] = make<QLineEdit>(panel, indexed("TxtCurrentPos", i), left, kPositionsTop + 300, 2160,
                                           kBoxHeight);
        TxtCurrentPos[i]->setReadOnly(true);
        TxtCurrentPos[i]->setAlignment(Qt::AlignRight);
    }

    // The counter rows fall at 5280, 5730 and 6180 twips for rows 0, 1 and 2.
    const auto counterTop = [](int row) { return kCountersTop + row * kCounterPitch; };
    Label6[0] = make<QLabel>(panel, indexed("Label6", 0), 120, counterTop(0), 2160, 300);
    Label7 = make<QLabel>(panel, "Label7", 120, counterTop(1), 2160, 300);
    Label9 = make<QLabel>(panel, "Label9", 120, counterTop(2), 2160, 300);
    TxtStepDisplay = make<QLineEdit>(panel, "TxtStepDisplay", 2400, counterTop(0) - 30, 1080, kBoxHeight);
    TxtStepDisplayA = make<QLineEdit>(panel, "TxtStepDisplayA", 2400, counterTop(1) - 30, 1080, kBoxHeight);
    TxtStepDisplayB = make<QLineEdit>(panel, "TxtStepDisplayB", 2400, counterTop(2) - 30, 1080, kBoxHeight);
    for (QLineEdit* counter : {TxtStepDisplay, TxtStepDisplayA, TxtStepDisplayB})
        counter->setReadOnly(true);
    // Bar 2 counts cycles, 1 steps of the cycle, 0 repetitions of the step.
    for (int bar = 0; bar < 3; ++bar) {
        // counterTop(2 - bar) reverses the order. Bar 2 (cycles) lands on row 0 beside the cycle
        // counter, and bar 0 (repetitions) lands on row 2 beside the repetition counter.
        ProgressBar1[bar] = make<QProgressBar>(panel, indexed("ProgressBar1", bar), 3600, counterTop(2 - bar) - 15,
                                               5040, 315);
        ProgressBar1[bar]->setRange(0, 100);
        ProgressBar1[bar]->setValue(0);
    }
    CmdBeginAutoRun = make<QPushButton>(panel, "CmdBeginAutoRun", 8880, counterTop(0) - 30, 1200, kButtonHeight);
    CmdPause = make<QPushButton>(panel, "CmdPause", 10140, counterTop(0) - 30, 1200, kButtonHeight);
    CmdStop = make<QPushButton>(panel, "CmdStop", 11400, counterTop(0) - 30, 1200, kButtonHeight);
    CmdComeback = make<QPushButton>(panel, "CmdComeback", 12660, counterTop(0) - 30, 1200, kButtonHeight);
    Label3 = make<QLabel>(panel, "Label3", 8880, counterTop(2), 2280, 300);
    LblRunTime = make<QLabel>(panel, "LblRunTime", 11220, counterTop(2), 2640, 300);
    LblRunTime->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // The step table comes last in the tab order and lies under the table's
    // buttons; its cell editors are its own.
    MSFlexGrid1 = new autorun::StepTableEditor(panel);
    MSFlexGrid1->setGeometry(tarnix::twipsRect(kGridLeft, kGridTop, kGridWidth, kGridHeight));
    MSFlexGrid1->stackUnder(CmdAdd);
    // The panel's editor pointers refer to widgets that the step table created and keeps; the
    // panel does not build them itself.
    CboCellEditor = MSFlexGrid1->CboCellEditor();
    TxtCellEditor = MSFlexGrid1->TxtCellEditor();
}

bool enabledItself(const QWidget* widget) { return !widget->testAttribute(Qt::WA_Disabled); }

void applyGridFormat(QTableWidget* table, const QString& format)
{
    // An empty format still yields one empty column, because splitting keeps empty parts.
    const QStringList columns = format.split(u'|');
    table->setColumnCount(static_cast<int>(columns.size()));
    const QFontMetrics metrics(table->horizontalHeader()->font());
    for (int column = 0; column < columns.size(); ++column) {
        QString text = columns[column];
        Qt::Alignment alignment = Qt::AlignLeft;
        // Only the first character can be a marker. For example, "^  Speed" becomes a centred
        // column with the header "  Speed", while a text with no marker stays left-aligned and
        // keeps its first character.
        if (text.startsWith(u'^') || text.startsWith(u'<') || text.startsWith(u'>')) {
            alignment = text.front() == u'^' ? Qt::AlignHCenter : text.front() == u'>' ? Qt::AlignRight : Qt::AlignLeft;
            text.remove(0, 1);
        }
        auto* header = new QTableWidgetItem(text);
        header->setTextAlignment(alignment | Qt::AlignVCenter);
        table->setHorizontalHeaderItem(column, header);
        // The width is the header text's pixel width, leading blanks included, plus 16 pixels. The
        // blanks in the format therefore widen the column.
        table->setColumnWidth(column, metrics.horizontalAdvance(text) + 16);
        // Cells that already exist in the column take the same alignment. Cells without an item
        // are skipped, and items added later get no alignment from here.
        for (int row = 0; row < table->rowCount(); ++row)
            if (QTableWidgetItem* item = table->item(row, column))
                item->setTextAlignment(alignment | Qt::AlignVCenter);
    }
}

} // namespace orvane
