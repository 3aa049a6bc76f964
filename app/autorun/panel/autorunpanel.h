#pragma once
// The widgets of the auto-run panel, with their names, places and designed
// enabled states. AutoRunWidget gives them their captions and behaviour.
//
// Indexed widgets are arrays (ChkAxis[i] is named "ChkAxis_i").
// The step table MSFlexGrid1 keeps its fixed header row in the table's
// horizontal header and its fixed label column as column 0: row k of the
// design (k = 1 for the first step) is table row k - 1.

#include "controllerlimits.h"
#include "steptableeditor.h"

#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QWidget;

namespace orvane {

using tarnix::kAxisCount;

struct AutoRunPanel {
    // Builds every widget as a child of the panel.
    explicit AutoRunPanel(QWidget* panel);

    // Project.
    QLabel* lblProjectName;
    QLineEdit* TxtProjectName;
    QLabel* Label5;
    QLineEdit* TxtTotalCyc;
    QPushButton* CmdOpenProject;
    QPushButton* CmdSaveProject;
    QPushButton* CmdAddProject;

    // Axis rows.
    QLabel* Label2; // head of the check boxes
    QLabel* Label1; // head of the unit lists
    QLabel* Label4; // head of the start positions
    std::array<QCheckBox*, kAxisCount> ChkAxis;
    std::array<QComboBox*, kAxisCount> CboUnit;
    std::array<QLineEdit*, kAxisCount> TxtStartPos;

    // Step table and its editors (hidden while no cell is edited).
    autorun::StepTableEditor* MSFlexGrid1;
    QComboBox* CboCellEditor;
    QLineEdit* TxtCellEditor;
    QPushButton* CmdAdd;
    QPushButton* CmdInsert;
    QPushButton* CmdDelete;

    // Run area.
    std::array<QLabel*, kAxisCount> LblAxis;
    std::array<QLineEdit*, kAxisCount> TxtCurrentPos;
    std::array<QLabel*, 1> Label6; // current cycle label
    QLabel* Label7;                // current step label
    QLabel* Label9;                // current repetition label
    QLineEdit* TxtStepDisplay;     // cycle
    QLineEdit* TxtStepDisplayA;    // step
    QLineEdit* TxtStepDisplayB;    // repetition
    std::array<QProgressBar*, 3> ProgressBar1; // 0 repetitions, 1 steps, 2 cycles
    QLabel* Label3;
    QLabel* LblRunTime;
    QPushButton* CmdBeginAutoRun;
    QPushButton* CmdPause;
    QPushButton* CmdStop;
    QPushButton* CmdComeback;
};

// The widget's own enabled state, whatever its panel's: an axis the
// controller does not know is disabled itself, while a hidden panel disables
// all.
bool enabledItself(const QWidget* widget);

// Applies a column format string to the table: columns separated by "|",
// each beginning with "<", "^" or ">" for left, centred or right, followed by
// the header text, whose width (blanks included) gives the column width.
void applyGridFormat(QTableWidget* table, const QString& format);

} // namespace orvane
