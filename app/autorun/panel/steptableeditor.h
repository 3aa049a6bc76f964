#pragma once
// The step table MSFlexGrid1: six columns under a fixed header row (the
// table's horizontal header) with a fixed label column (column 0); table row
// k − 1 is step k. A click on a cell opens a floating editor exactly over it:
// the axis list CboCellEditor for column 1, the value box TxtCellEditor with
// its key filter for columns 2 to 5. Enter, Escape, a loss of focus or a
// scroll of the table close the editor.

#include <QStringList>
#include <QTableWidget>
#include <array>
#include <vector>

class QComboBox;
class QLineEdit;

namespace orvane::autorun {

class StepTableEditor : public QTableWidget {
    Q_OBJECT
public:
    explicit StepTableEditor(QWidget* parent = nullptr);

    QComboBox* CboCellEditor() const { return m_axisEditor; }
    QLineEdit* TxtCellEditor() const { return m_valueEditor; }

    // Language: header format, minimum row height, and "Procedures 1" or
    // "步骤1" in the first step row (the language switch).
    void applyLanguage(int language);
    // The language of the step labels written by Add, Insert and Delete.
    void setLabelLanguage(int language) { m_language = language; }

    // Editors over the current cell.
    void ShowAxisEditor();
    void ShowValueEditor();
    void CloseValueEditor(bool cancel);
    void CloseAxisEditor();

    // The buttons.
    void Add();
    void Insert();
    void Delete();

    // Refills the axis list with the captions of the taking-part axes and
    // selects the first; with `keepPosition` the previously selected position
    // instead, when it still exists (the language switch).
    void RebuildAxisList(const QStringList& captions, bool keepPosition = false);
    // Removes every step whose axis cell is `caption` (Delete on its row; the
    // last step is emptied rather than removed); the current row stays where
    // it still exists.
    void RemoveStepsOfAxis(const QString& caption);
    // One empty step row; its label stays as it was (New Project).
    void ResetToOneEmptyStep();
    // The steps of an opened file: axis name and the four values per row,
    // labelled "Procedure" + k or "步骤" + k.
    void LoadSteps(const std::vector<std::array<QString, 5>>& steps);

    // Every step row, columns 0 to 5, as the project check reads them.
    std::vector<std::array<QString, 6>> StepRows() const;
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);

    int lngEditRow() const { return m_editRow; }
    int lngEditCol() const { return m_editCol; }

signals:
    // A cell was committed or rows were added, inserted or deleted: the
    // project needs saving.
    void modified();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onCellClicked(int row, int column);
    void onScrolled();
    void relabel();
    void clearValues(int row);
    QRect cellRectInTable(int row, int column) const;

    QComboBox* m_axisEditor;
    QLineEdit* m_valueEditor;
    bool m_valueOpen = false;
    bool m_axisOpen = false;
    int m_editRow = -1;
    int m_editCol = -1;
    int m_language = 1;
};

} // namespace orvane::autorun
