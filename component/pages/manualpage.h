#pragma once
// The manual operation page of one axis: position display, jog, increment
// and target controls, speed list and the buttons for homing, stop,
// reference zero and settings. The component wires every button.
//
// The page tells when a jog begins and ends. A mouse button pressed on a jog
// button starts a jog (another press while one is held is ignored); the jog
// ends when a mouse button is released on it, or, while the jog is held,
// when the mouse is released anywhere else, the window or the application
// loses the focus, or the button is hidden or disabled. The keyboard does
// not jog.

#include "logic/controller/manualrules.h"

#include <QWidget>

#include <cstdint>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarnix {

class TextPlate;

class ManualPage : public QWidget {
    Q_OBJECT
public:
    // The captions and typeface are those of the language given.
    explicit ManualPage(int axis, bool english = false, QWidget* parent = nullptr);
    ~ManualPage() override;

    int axis() const { return m_axis; }

    // Axis name, captions and typeface of the language. The unit texts
    // follow the record's running unit in English and the unit now shown in
    // Chinese (an English unit text is translated, any other text stays).
    void applyLanguage(bool english, std::int16_t intRunUnit);

    // A jog button is held down.
    bool jogHeld() const { return m_heldJog != nullptr; }

    // The position display during the animation of a move or a homing. The
    // display holds each text as any other, but only its text is drawn
    // again, on an opaque plate over its text area: neither its frame nor
    // what lies behind it. Any other text ends this, and the display is
    // drawn whole again.
    void showAnimationText(const QString& text);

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

signals:
    // A mouse button went down on a jog button. The handler may wait in the
    // jog's move, and the page may be gone when it returns.
    void jogPressed(JogDirection direction, bool leftButton);
    // A mouse button was released on a jog button, or the held jog must end.
    void jogReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createWidgets();
    void applyUnitTexts(bool english, std::int16_t intRunUnit);
    void pressJog(QPushButton* button, bool leftButton);
    // Lets go of the held jog button; true when one was held.
    bool letGoOfJog();
    void endHeldJog();
    void endAnimationText();

    int m_axis;
    QPushButton* m_heldJog = nullptr;
    QMetaObject::Connection m_applicationStateWatch;
    // Made at the first animation; shown while one runs.
    TextPlate* m_animationPlate = nullptr;
    bool m_animationShown = false;
};

} // namespace tarnix
