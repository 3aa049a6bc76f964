#pragma once
// The parameter settings page of one axis: which stage is attached and with
// which mechanics. The page shows a record and lets the user edit it; the
// component decides when edits are applied, stored and checked.

#include "logic/axes/axissettings.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace tarnix {

struct AxisRecord;

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    // The page has the typeface of the language given; its captions and
    // lists are those of the design until applyLanguage.
    explicit SettingsPage(int axis, bool english = false, QWidget* parent = nullptr);

    int axis() const { return m_axis; }
    bool english() const { return m_english; }

    // The stage-type selection needs the axis's reference zero at the moment
    // the type is chosen; until a source is set the axis has none.
    void setReferenceZeroSource(std::function<std::int32_t()> source);

    // Selects an entry of the stage-type list (-1 selects nothing) and adapts
    // the page to it, as a pick by the user does. Any other value fails and
    // changes nothing.
    void selectStageType(int selection);

    // Fills the page from the record, after bringing the record in line with
    // its stage type (a translation stage has no ratio, a rotary stage no
    // screw lead and no travel, a goniometer no screw lead). A value that a
    // box cannot show leaves that box as it was.
    void showAxisParameters(AxisRecord& record);

    // Captions, label places and the four language-dependent lists; the
    // stage type is then reset to "None" (the boxes are emptied and disabled).
    void applyLanguage(bool english);

    // Travel rows of a goniometer stage that has just got a reference zero:
    // negative and positive travel with the lists "10", "15".
    void showReferenceZeroTravelRows();
    // Travel row of a goniometer stage whose reference zero was cancelled:
    // travel in degrees with the list "25", "35".
    void showTravelWithoutReferenceZero();

    // What the page holds now: the selection of every list and the text of
    // every box that takes a number.
    SettingsPageValues values() const;
    // The box of the page that a settings rule names.
    QComboBox* box(SettingsBox which) const;
    // Which of the page's boxes this is; nothing for another widget.
    std::optional<SettingsBox> boxKind(const QObject* widget) const;

    // The checked box that lost the focus by being hidden (the tab set showed
    // another page) since the page was last shown, once; null when none did.
    // Hidden, the box cannot be told it is left: whoever hid it runs the check.
    QComboBox* takeBoxLeftByHiding();

    // Widgets of the page, named as in the component's design.
    QFrame* Frame3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* LabTrave = nullptr;
    QLabel* LabLowTrave = nullptr;
    QLabel* LabHighTrave = nullptr;
    QComboBox* CboObjectType = nullptr;
    QComboBox* CboRunUnit = nullptr;
    QComboBox* CboMotorAngle = nullptr;
    QComboBox* CboXiFen = nullptr;
    QComboBox* CboPitch = nullptr;
    QComboBox* CboChuanDong = nullptr;
    QComboBox* CboTravel = nullptr;
    QComboBox* CboLowTravel = nullptr;
    QComboBox* CboHighTravel = nullptr;
    QPushButton* CmdApply = nullptr;
    QPushButton* CmdFinish = nullptr;
    QPushButton* CmdExit = nullptr;

signals:
    // The focus is leaving one of the boxes whose text is checked on leaving
    // (travel, negative and positive travel, screw lead, ratio). A handler
    // that refuses the text gives the focus back to the box; the box then
    // never lost it.
    void leavingBox(QComboBox* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static bool focusGoesToAnotherWidget(const QComboBox* box, const QEvent& focusOut);
    void createWidgets(bool english);
    void fillListsAtCreation();
    void runStageTypeSelection(int selection, std::int32_t referenceZero);
    void enableBoxes(std::initializer_list<QComboBox*> boxes, bool enabled);
    void showTravelRow(const QStringList& travelList);
    void placeLanguageDependentLabels(bool english);

    int m_axis;
    bool m_english = false;
    std::function<std::int32_t()> m_referenceZero;
    bool m_reportingLeave = false;
    QPointer<QComboBox> m_leftByHiding;
};

} // namespace tarnix
