/*
 * Implements the step table as a QTableWidget whose cells are never edited in place. A click moves
 * one of two shared floating editors over the cell, and closing that editor writes its text back
 * and emits modified. Add, Insert and Delete change rows and then relabel column 0. LoadSteps and
 * StepRows move the steps in and out as strings. The open flags and the edit row and column tie
 * each Show call to its later Close.
 */
#include "steptableeditor.h"

#include "autorunproject.h"
#include "twips.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <utility>

namespace orvane::autorun {
namespace {

// Column 0 holds the label. Columns 1 to 5 hold the axis and four values, the five strings of
// LoadSteps.
constexpr int kColumns = 6;

const char* const kEnglishFormat = "^    Procedures|^  Running Axis|^  Displacement|^  Speed|^  Delay(s)|^  Running Time";
const char* const kChineseFormat = "^     步骤|^    运行轴|^    运行距离|^    运行速度|^    延时(秒)|^    循环次数";

// Accepts a digit, '.', '-' or the backspace character. For example, '7' and '-' pass, while 'a'
// and ',' do not.
bool isValueKey(QChar c) { return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'\b'; }

} // namespace

StepTableEditor::StepTableEditor(QWidget* parent)
    : QTableWidget(1, kColumns, parent), m_axisEditor(new QComboBox(this)), m_valueEditor(new QLineEdit(this))
{
    setObjectName(QStringLiteral("MSFlexGrid1"));
    m_axisEditor->setObjectName(QStringLiteral("CboCellEditor"));
    m_valueEditor->setObjectName(QStringLiteral("TxtCellEditor"));
    m_axisEditor->setEditable(false);
    m_axisEditor->hide();
    m_valueEditor->hide();
    // Both editors are filtered by this table, so their keys and focus losses reach eventFilter
    // first.
    m_axisEditor->installEventFilter(this);
    m_valueEditor->installEventFilter(this);

    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    connect(this, &QTableWidget::cellClicked, this, &StepTableEditor::onCellClicked);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &StepTableEditor::onScrolled);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &StepTableEditor::onScrolled);
    applyLanguage(1);
}

void StepTableEditor::applyLanguage(int language)
{
    m_language = language;
    const QStringList columns = QString::fromUtf8(isEnglish(language) ? kEnglishFormat : kChineseFormat).split(u'|');
    const QFontMetrics metrics(font());
    for (int c = 0; c < kColumns; ++c) {
        const QString header = columns[c].mid(1); // after the alignment mark, blanks included
        auto* item = new QTableWidgetItem(header);
        item->setTextAlignment(Qt::AlignCenter);
        setHorizontalHeaderItem(c, item);
        // The width is the header text plus two average characters, so a longer translation widens
        // its column.
        setColumnWidth(c, metrics.horizontalAdvance(header) + metrics.averageCharWidth() * 2);
    }
    // Rows are at least 315 twips high. The default height is raised to that if it was lower and
    // is never shrunk.
    verticalHeader()->setMinimumSectionSize(tarnix::twipsToPixels(315));
    verticalHeader()->setDefaultSectionSize(
        std::max(verticalHeader()->defaultSectionSize(), tarnix::twipsToPixels(315)));
    // Only the first row's label is rewritten here. The other rows keep theirs until relabel or
    // LoadSteps runs.
    if (rowCount() > 0)
        setCellText(0, 0, pick(language, "Procedures 1", "步骤1"));
}

QString StepTableEditor::cellText(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

void StepTableEditor::setCellText(int row, int column, const QString& text)
{
    QTableWidgetItem* it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        // An item is created on first write. A label cell is enabled but not selectable and
        // painted in the button colour.
        it->setFlags(column == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (column == 0)
            it->setBackground(palette().button());
        setItem(row, column, it);
    }
    it->setText(text);
}

QRect StepTableEditor::cellRectInTable(int row, int column) const
{
    // visualRect gives viewport coordinates, but the editors are children of the table itself, so
    // the corner is mapped from the viewport to the table.
    const QRect inViewport = visualRect(model()->index(row, column));
    return QRect(viewport()->mapTo(this, inViewport.topLeft()), inViewport.size());
}

void StepTableEditor::onCellClicked(int row, int column)
{
    if (row < 0 || column < 1)
        return;
    setCurrentCell(row, column);
    if (column == 1)
        ShowAxisEditor();
    else
        ShowValueEditor();
}

void StepTableEditor::ShowAxisEditor()
{
    const int row = currentRow();
    const int column = currentColumn();
    if (row < 0 || column < 1)
        return;
    setCurrentCell(row, column, QItemSelectionModel::ClearAndSelect);
    const QRect cell = cellRectInTable(row, column);
    m_axisEditor->move(cell.topLeft());
    // The list is 10 twips wider than the cell, and its height is its own size hint rather than
    // the row height.
    m_axisEditor->resize(cell.width() + tarnix::twipsToPixels(10), m_axisEditor->sizeHint().height());
    // A text that is not in the list (a name of the other language) keeps
    // the list's own selection.
    const QString text = cellText(row, column);
    if (!text.isEmpty()) {
        const int found = m_axisEditor->findText(text, Qt::MatchExactly);
        if (found >= 0)
            m_axisEditor->setCurrentIndex(found);
    }
    m_axisOpen = true;
    m_axisEditor->show();
    m_axisEditor->raise();
    m_axisEditor->setFocus(Qt::OtherFocusReason);
    // The edit cell is recorded after setFocus. A focus loss that closes the other editor during
    // setFocus therefore still commits to that editor's old cell.
    m_editRow = row;
    m_editCol = column;
}

void StepTableEditor::ShowValueEditor()
{
    const int row = currentRow();
    const int column = currentColumn();
    if (row < 0 || column < 1)
        return;
    setCurrentCell(row, column, QItemSelectionModel::ClearAndSelect);
    const QRect cell = cellRectInTable(row, column);
    // The box starts 30 twips below the cell's top and is that much shorter, and one pixel
    // narrower, than the cell.
    m_valueEditor->move(cell.left(), cell.top() + tarnix::twipsToPixels(30));
    m_valueEditor->resize(cell.width() - 1, cell.height() - tarnix::twipsToPixels(30));
    m_valueEditor->setText(cellText(row, column));
    m_valueEditor->selectAll();
    m_valueOpen = true;
    m_valueEditor->show();
    m_valueEditor->raise();
    m_valueEditor->setFocus(Qt::OtherFocusReason);
    m_editRow = row;
    m_editCol = column;
}

void StepTableEditor::CloseValueEditor(bool cancel)
{
    // The flag is cleared first, so a repeated close returns at once and commits nothing twice. A
    // repeat can come from the FocusOut the hide causes, or from a scroll after Enter.
    if (!std::exchange(m_valueOpen, false))
        return;
    // A cancel, or an edit row that a deletion has since put past the last row, leaves the cells
    // untouched and emits nothing.
    if (!cancel && m_editRow >= 0 && m_editRow < rowCount()) {
        setCellText(m_editRow, m_editCol, m_valueEditor->text());
        emit modified();
    }
    m_valueEditor->hide();
}

void StepTableEditor::CloseAxisEditor()
{
    if (!std::exchange(m_axisOpen, false))
        return;
    // The axis list has no cancel: closing commits its current text whenever the edit row still
    // exists.
    if (m_editRow >= 0 && m_editRow < rowCount()) {
        setCellText(m_editRow, m_editCol, m_axisEditor->currentText());
        emit modified();
    }
    m_axisEditor->hide();
}

void StepTableEditor::onScrolled()
{
    // Closing moves the focus back to the table, which would scroll the
    // current cell into view again: the table stays where it was scrolled.
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    CloseValueEditor(false);
    CloseAxisEditor();
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
}

bool StepTableEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_valueEditor) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                CloseValueEditor(false);
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                CloseValueEditor(true);
                return true;
            }
            // Keys that type a character pass only as digits, ".", "-" and Backspace.
            const QString text = key->text();
            if (key->key() == Qt::Key_Backspace)
                return false;
            // A key with empty text, such as an arrow key, passes. Text of more than one
            // character, or any other single character, is swallowed: '5' passes and 'a' is
            // dropped.
            if (!text.isEmpty() && !(text.size() == 1 && isValueKey(text[0])))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            CloseValueEditor(false);
        }
    } else if (watched == m_axisEditor) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Printable keys are swallowed so typing does not select list entries, while arrow
            // keys still reach the box.
            if (!key->text().isEmpty() && key->text()[0].isPrint())
                return true;
        } else if (event->type() == QEvent::FocusOut
                   && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            CloseAxisEditor();
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

void StepTableEditor::relabel()
{
    // A label is 'Procedures' or '步骤' followed directly by the number, so the third row reads
    // 'Procedures3'.
    for (int r = 0; r < rowCount(); ++r)
        setCellText(r, 0, pick(m_language, "Procedures", "步骤") + QString::number(r + 1));
}

void StepTableEditor::clearValues(int row)
{
    for (int c = 1; c < kColumns; ++c)
        setCellText(row, c, QString());
}

void StepTableEditor::Add()
{
    insertRow(rowCount());
    clearValues(rowCount() - 1);
    relabel();
    // The column stays the current one, or becomes column 1 when the label column or no column was
    // current.
    setCurrentCell(rowCount() - 1, std::max(currentColumn(), 1));
    emit modified();
}

void StepTableEditor::Insert()
{
    if (rowCount() == 0) {
        // No step row: the new step becomes the first.
        Add();
        return;
    }
    // The current row, or row 0 when none is current, is copied one row down and then emptied.
    // With row 2 current, its values move to row 3 and row 2 becomes the new empty step.
    const int r = std::max(currentRow(), 0);
    insertRow(r + 1);
    for (int c = 1; c < kColumns; ++c)
        setCellText(r + 1, c, cellText(r, c));
    clearValues(r);
    relabel();
    setCurrentCell(r, std::max(currentColumn(), 1));
    emit modified();
}

void StepTableEditor::Delete()
{
    // A single remaining row is emptied rather than removed. With more rows, the current row,
    // clamped into range, is removed.
    if (rowCount() == 1)
        clearValues(0);
    else if (rowCount() > 1)
        removeRow(std::clamp(currentRow(), 0, rowCount() - 1));
    relabel();
    emit modified();
}

void StepTableEditor::RebuildAxisList(const QStringList& captions, bool keepPosition)
{
    const int previous = m_axisEditor->currentIndex();
    m_axisEditor->clear();
    m_axisEditor->addItems(captions);
    if (captions.isEmpty())
        return;
    // The previous index is kept only when keepPosition is set and it fits the new list. Otherwise
    // the first caption is selected: index 3 into a list of 2 falls back to 0.
    m_axisEditor->setCurrentIndex(keepPosition && previous >= 0 && previous < captions.size() ? previous : 0);
}

void StepTableEditor::RemoveStepsOfAxis(const QString& caption)
{
    const int remembered = currentRow();
    const int column = std::max(currentColumn(), 1);
    int r = 0;
    while (r < rowCount()) {
        if (cellText(r, 1) == caption) {
            setCurrentCell(r, column);
            Delete(); // the same row number is examined again
        } else {
            ++r;
        }
    }
    // Table rows count from 0 (the header is not a row): the first step row
    // is row 0 and comes back too.
    if (remembered >= 0 && remembered < rowCount())
        setCurrentCell(remembered, column);
}

void StepTableEditor::ResetToOneEmptyStep()
{
    setRowCount(1);
    clearValues(0);
}

void StepTableEditor::LoadSteps(const std::vector<std::array<QString, 5>>& steps)
{
    // An open value editor is closed without commit, and the axis editor is hidden without writing
    // back, so no edit lands in the new rows.
    CloseValueEditor(true);
    m_axisOpen = false;
    m_axisEditor->hide();
    // Going to zero rows first drops every old item, so no old label or value survives in a kept
    // row.
    setRowCount(0);
    setRowCount(int(steps.size()));
    for (int r = 0; r < int(steps.size()); ++r) {
        setCellText(r, 0, pick(m_language, "Procedure", "步骤") + QString::number(r + 1));
        for (int c = 0; c < 5; ++c)
            setCellText(r, c + 1, steps[std::size_t(r)][std::size_t(c)]);
    }
}

std::vector<std::array<QString, 6>> StepTableEditor::StepRows() const
{
    std::vector<std::array<QString, 6>> rows(static_cast<std::size_t>(rowCount()));
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < kColumns; ++c)
            rows[std::size_t(r)][std::size_t(c)] = cellText(r, c);
    return rows;
}

} // namespace orvane::autorun
