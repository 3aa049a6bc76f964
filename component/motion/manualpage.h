#pragma once
// The manual operation page of one axis: position display, jog, increment
// and target controls, speed list and the buttons for homing, stop,
// reference zero and settings. The component wires every button.

#include <QWidget>

#include <cstdint>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarnix {

class ManualPage : public QWidget {
    Q_OBJECT
public:
    explicit ManualPage(int axis, QWidget* parent = nullptr);

    int axis() const { return m_axis; }

    // Axis name, captions and typeface of the language. The unit texts
    // follow the record's running unit in English and the unit now shown in
    // Chinese (an English unit text is translated, any other text stays).
    void applyLanguage(bool english, std::int16_t intRunUnit);

    // Widgets of the page, named as in the component's design.
    QLineEdit* txtAxisDisplay = nullptr;
    QLineEdit* TxtPosDisplay = nullptr;
    QLineEdit* TxtPosUnit = nullptr;
    QFrame* Picture1 = nullptr; // motion area: jog, increment and target controls
    QPushButton* CmdMoveDown = nullptr;
    QPushButton* CmdMoveUp = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* CboRelativePos = nullptr;
    QLabel* lblRelativeUnit = nullptr;
    QPushButton* CmdRelativeSub = nullptr;
    QPushButton* CmdRelativeAdd = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* CboAbsolutePos = nullptr;
    QLabel* lblAbsoluteUnit = nullptr;
    QPushButton* CmdAbsoluteRun = nullptr;
    QGroupBox* Frame2 = nullptr; // speed frame
    QComboBox* cboSpeed = nullptr;
    QLabel* lblSpeedDisplay = nullptr;
    QPushButton* CmdPara = nullptr;
    QPushButton* CmdToZero = nullptr;
    QPushButton* CmdStopRun = nullptr;
    QPushButton* CmdZeroPort = nullptr;
    QPushButton* CmdUnZeroPos = nullptr;

private:
    void createWidgets();
    void applyUnitTexts(bool english, std::int16_t intRunUnit);

    int m_axis;
};

} // namespace tarnix
