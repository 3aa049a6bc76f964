/*
 * Builds one axis's settings page: a framed panel of labelled selection lists placed in twips,
 * with captions and label places that switch with the language. Choosing a stage type, by a pick
 * or through showAxisParameters, runs runStageTypeSelection. It enables, blanks and refills the
 * dependent lists. For a goniometer with a reference zero it swaps the single travel row for a low
 * and high travel pair. values() reads the selections and texts back. An event filter on the
 * travel, lead and ratio lists reports the focus leaving them through leavingBox and remembers a
 * list that lost the focus by being hidden.
 */
#include "pages/settingspage.h"

#include "logic/axes/axisrecord.h"
#include "pages/fonts.h"
#include "pages/listboxes.h"
#include "numbers.h"
#include "pages/widgettwips.h"
#include "componenttexts.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tarnix {

namespace {

// Design of the page, in twips from its top-left corner.
constexpr int kLabelLeft = 1020;
// Standard rows put labels in a column from 1020 twips and boxes from 3000, so a label ends 15
// twips before its box (1020 + 1965 = 2985).
constexpr int kLabelWidth = 1965;
constexpr int kLabelHeight = 240;
constexpr int kBoxLeft = 3000;
constexpr int kBoxWidth = 1785;
constexpr int kBoxHeight = 345;
constexpr int kTitleLeft = 270;
constexpr int kTitleTop = 240;
constexpr int kTitleWidth = 5115;
constexpr int kTitleHeight = 420;
constexpr int kTitlePointSize = 12;
// The low and high travel pair uses narrower labels and boxes, two pairs side by side in the row
// of the single travel list.
constexpr int kTravelLabelWidth = 1170;
constexpr int kTravelBoxWidth = 1095;
// All three buttons share this top and size; createButton takes only the left edge.
constexpr int kButtonTop = 4635;
constexpr int kButtonWidth = 1125;
constexpr int kButtonHeight = 495;

// Labels whose place depends on the language: English captions take two
// lines. Left and width stay; top and height change.
struct LabelPlace {
    int top;
    int height;
};
// A label's place in both languages; placeLabel joins the shared left and width with the top and
// height of the language.
struct LanguagePlaces {
    int left;
    int width;
    LabelPlace english;
    LabelPlace chinese;
};
constexpr int kNegativeTravelLeft = 315;
constexpr int kPositiveTravelLeft = 2910;
// The Chinese places equal the rectangles the labels get at creation, for example labelAt(3005)
// for the lead label. The English ones start higher and are twice as tall, for example 2900 and
// 480, to fit two lines.
constexpr LanguagePlaces kScrewLeadPlaces{kLabelLeft, kLabelWidth, {2900, 480}, {3005, 240}};
constexpr LanguagePlaces kRatioPlaces{kLabelLeft, kLabelWidth, {3400, 480}, {3550, 240}};
constexpr LanguagePlaces kNegativeTravelPlaces{kNegativeTravelLeft, kTravelLabelWidth, {3990, 465}, {4110, 240}};
constexpr LanguagePlaces kPositiveTravelPlaces{kPositiveTravelLeft, kTravelLabelWidth, {3990, 465}, {4110, 240}};

// Screw lead label in English: {1020, 2900, 1965, 480}; in Chinese: {1020, 3005, 1965, 240}.
void placeLabel(QLabel* label, const LanguagePlaces& places, bool english)
{
    const LabelPlace place = english ? places.english : places.chinese;
    placeInTwips(label, {places.left, place.top, places.width, place.height});
}

// Names the label "name_axis", so pages of different axes have distinct object names. It wraps and
// hangs from its top edge, so a longer caption grows downward.
QLabel* createLabel(QWidget* parent, const QString& name, int axis, const TwipsRect& twips)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name + u'_' + QString::number(axis));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeInTwips(label, twips);
    return label;
}

QComboBox* createBox(QWidget* parent, const QString& name, int axis, ListKind kind, const TwipsRect& twips)
{
    QComboBox* box = createListBox(parent, kind, name + u'_' + QString::number(axis));
    placeInTwips(box, twips);
    return box;
}

QPushButton* createButton(QWidget* parent, const QString& name, int axis, int left)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name + u'_' + QString::number(axis));
    placeInTwips(button, {left, kButtonTop, kButtonWidth, kButtonHeight});
    return button;
}

// A label row at the standard column, and a box row at the standard column.
TwipsRect labelAt(int top)
{
    return {kLabelLeft, top, kLabelWidth, kLabelHeight};
}
TwipsRect boxAt(int top)
{
    return {kBoxLeft, top, kBoxWidth, kBoxHeight};
}

void showWidgets(std::initializer_list<QWidget*> widgets, bool visible)
{
    for (QWidget* widget : widgets)
        widget->setVisible(visible);
}

} // namespace

// The reference zero source returns 0 until setReferenceZeroSource replaces it, so the stage type
// pick never calls an empty function.
SettingsPage::SettingsPage(int axis, bool english, QWidget* parent)
    : QWidget(parent), m_axis(axis), m_referenceZero([] { return std::int32_t{0}; })
{
    setObjectName(QStringLiteral("SettingsPage_") + QString::number(axis));
    createWidgets(english);
    // The lists must exist before they are filled, hence this order.
    fillListsAtCreation();
}

void SettingsPage::createWidgets(bool english)
{
    QFont pageFont = font();
    pageFont.setPointSize(kPagePointSize);
    setFont(pageFont);

    // The frame fills the page through a margin-free layout; everything inside it is placed by
    // hand in twips.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Frame3 = new QFrame(this);
    Frame3->setObjectName(QStringLiteral("Frame3_") + QString::number(m_axis));
    Frame3->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(Frame3);

    QWidget* frame = Frame3;
    const int i = m_axis;
    Label1 = createLabel(frame, QStringLiteral("Label1"), i, {kTitleLeft, kTitleTop, kTitleWidth, kTitleHeight});
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont titleFont = Label1->font();
    titleFont.setPointSize(kTitlePointSize);
    titleFont.setBold(true);
    Label1->setFont(titleFont);

    // Each box starts 50 to 60 twips above its label's top, for example a box at 765 beside a
    // label at 825.
    Label5 = createLabel(frame, QStringLiteral("Label5"), i, labelAt(825));
    CboObjectType = createBox(frame, QStringLiteral("CboObjectType"), i, ListKind::TypedTextAccepted, boxAt(765));
    Label6 = createLabel(frame, QStringLiteral("Label6"), i, labelAt(1370));
    CboRunUnit = createBox(frame, QStringLiteral("CboRunUnit"), i, ListKind::TypedTextAccepted, boxAt(1312));
    Label7 = createLabel(frame, QStringLiteral("Label7"), i, labelAt(1915));
    // Stepper angle and subdivision take picks only; the other lists also accept typed values.
    CboMotorAngle = createBox(frame, QStringLiteral("CboMotorAngle"), i, ListKind::PickOnly, boxAt(1859));
    Label9 = createLabel(frame, QStringLiteral("Label9"), i, labelAt(2460));
    CboXiFen = createBox(frame, QStringLiteral("CboXiFen"), i, ListKind::PickOnly, boxAt(2406));
    Label8 = createLabel(frame, QStringLiteral("Label8"), i, labelAt(3005));
    CboPitch = createBox(frame, QStringLiteral("CboPitch"), i, ListKind::TypedTextAccepted, boxAt(2953));
    Label10 = createLabel(frame, QStringLiteral("Label10"), i, labelAt(3550));
    CboChuanDong = createBox(frame, QStringLiteral("CboChuanDong"), i, ListKind::TypedTextAccepted, boxAt(3500));
    LabTrave = createLabel(frame, QStringLiteral("LabTrave"), i, labelAt(4110));
    CboTravel = createBox(frame, QStringLiteral("CboTravel"), i, ListKind::TypedTextAccepted, boxAt(4050));
    // The low and high travel pair shares the travel row's height and is hidden just below until a
    // goniometer with a reference zero is chosen.
    LabLowTrave = createLabel(frame, QStringLiteral("LabLowTrave"), i,
                              {kNegativeTravelLeft, 4110, kTravelLabelWidth, kLabelHeight});
    CboLowTravel = createBox(frame, QStringLiteral("CboLowTravel"), i, ListKind::TypedTextAccepted,
                             {1560, 4050, kTravelBoxWidth, kBoxHeight});
    LabHighTrave = createLabel(frame, QStringLiteral("LabHighTrave"), i,
                               {kPositiveTravelLeft, 4110, kTravelLabelWidth, kLabelHeight});
    CboHighTravel = createBox(frame, QStringLiteral("CboHighTravel"), i, ListKind::TypedTextAccepted,
                              {4155, 4050, kTravelBoxWidth, kBoxHeight});
    CmdApply = createButton(frame, QStringLiteral("CmdApply"), i, 675);
    CmdFinish = createButton(frame, QStringLiteral("CmdFinish"), i, 2257);
    CmdExit = createButton(frame, QStringLiteral("CmdExit"), i, 3840);

    showWidgets({LabLowTrave, LabHighTrave, CboLowTravel, CboHighTravel}, false);
    // Labels start at their Chinese places. The typeface follows the language given, but the
    // captions are the creation captions until applyLanguage runs.
    placeLanguageDependentLabels(false);
    applyCaptionFamily(this, english);

    Label1->setText(settingsTitle(m_axis, false));
    Label5->setText(kStageTypeCaption.atCreation());
    Label6->setText(kRunUnitCaption.atCreation());
    Label7->setText(kStepperAngleCaption.atCreation());
    Label9->setText(kSubdivisionCaption.atCreation());
    Label8->setText(kScrewLeadCaption.atCreation());
    Label10->setText(kRatioCaption.atCreation());
    LabTrave->setText(kTravelCaption.atCreation());
    LabLowTrave->setText(kNegativeTravelCaption.atCreation());
    LabHighTrave->setText(kPositiveTravelCaption.atCreation());
    CmdApply->setText(kApplyCaption.atCreation());
    CmdFinish->setText(kDoneCaption.atCreation());
    CmdExit->setText(kExitCaption.atCreation());

    // activated comes from the user, not from setSelection. A typed text makes selectionOf return
    // -1, which runStageTypeSelection leaves to its default case.
    connect(CboObjectType, &QComboBox::activated, this,
            [this] { runStageTypeSelection(selectionOf(CboObjectType), m_referenceZero()); });
    // These five lists report the focus leaving them; see eventFilter.
    for (QComboBox* box : {CboTravel, CboLowTravel, CboHighTravel, CboPitch, CboChuanDong})
        box->installEventFilter(this);
}

void SettingsPage::fillListsAtCreation()
{
    fillList(CboObjectType, stageTypeList(false));
    // Runs only if NoStage is a valid position in the just-filled list. The dependent lists are
    // blanked and disabled before they are filled. The fillList calls below change entries and
    // selection, not the enabled state, so those lists stay disabled.
    selectStageType(NoStage);
    fillList(CboRunUnit, runUnitListAtCreation());
    fillList(CboMotorAngle, stepperAngleList());
    fillList(CboPitch, screwLeadList(false));
    fillList(CboChuanDong, ratioList(false));
    fillList(CboXiFen, subdivisionList());
    fillList(CboTravel, linearTravelList());
}

void SettingsPage::setReferenceZeroSource(std::function<std::int32_t()> source)
{
    // An empty function falls back to the zero source, so m_referenceZero can always be called.
    m_referenceZero = source ? std::move(source) : [] { return std::int32_t{0}; };
}

void SettingsPage::selectStageType(int selection)
{
    // A position that setSelection rejects, below -1 or past the last entry, leaves both the list
    // and the dependent lists unchanged.
    if (setSelection(CboObjectType, selection))
        runStageTypeSelection(selection, m_referenceZero());
}

void SettingsPage::enableBoxes(std::initializer_list<QComboBox*> boxes, bool enabled)
{
    for (QComboBox* box : boxes)
        box->setEnabled(enabled);
}

void SettingsPage::showTravelRow(const QStringList& travelList)
{
    // Refilling leaves the single travel list with nothing selected and an empty text, so a shown
    // record's travel is set again only by showAxisParameters.
    showWidgets({LabLowTrave, LabHighTrave, CboLowTravel, CboHighTravel}, false);
    fillList(CboTravel, travelList);
    showWidgets({LabTrave, CboTravel}, true);
}

void SettingsPage::showReferenceZeroTravelRows()
{
    showWidgets({LabTrave, CboTravel}, false);
    showWidgets({LabLowTrave, LabHighTrave, CboLowTravel, CboHighTravel}, true);
    // Both lists are refilled each time the pair is shown, so earlier values in them are dropped.
    fillList(CboLowTravel, referenceZeroTravelList());
    fillList(CboHighTravel, referenceZeroTravelList());
}

void SettingsPage::showTravelWithoutReferenceZero()
{
    // Shows the single travel row with the goniometer entries without touching the lead list or
    // the enabled states.
    LabTrave->setText(kTravelCaptionZeroCancelled.in(m_english));
    showTravelRow(goniometerTravelList());
}

void SettingsPage::runStageTypeSelection(int selection, std::int32_t referenceZero)
{
    // m_english is set by applyLanguage, so "none" and the travel captions follow the last
    // language applied.
    const QString none = kNoneText.in(m_english);
    switch (selection) {
    case NoStage:
        // Each of these lists accepts typed text, so setBoxText can empty it even when no entry is
        // empty. Stepper angle and subdivision keep their selection but are disabled below.
        for (QComboBox* box : {CboRunUnit, CboPitch, CboChuanDong, CboTravel})
            setBoxText(box, QString());
        enableBoxes({CboRunUnit, CboMotorAngle, CboXiFen, CboPitch, CboChuanDong, CboTravel}, false);
        break;
    case TranslationStage:
        // Translation stage: all but the ratio are enabled; the ratio shows "none" and is
        // disabled.
        enableBoxes({CboTravel, CboRunUnit, CboMotorAngle, CboPitch, CboXiFen}, true);
        CboChuanDong->setEnabled(false);
        setBoxText(CboChuanDong, none);
        LabTrave->setText(kTravelCaptionMillimetre.in(m_english));
        showTravelRow(linearTravelList());
        break;
    case RotaryStage:
        // Rotary stage: lead and travel are disabled and the lead shows "none". The travel row
        // still shows the linear list.
        enableBoxes({CboTravel, CboPitch}, false);
        enableBoxes({CboRunUnit, CboMotorAngle, CboXiFen, CboChuanDong}, true);
        setBoxText(CboPitch, none);
        LabTrave->setText(kTravelCaptionRotary.in(m_english));
        showTravelRow(linearTravelList());
        break;
    case GoniometerStage:
        enableBoxes({CboTravel, CboRunUnit, CboMotorAngle, CboChuanDong, CboXiFen}, true);
        CboPitch->setEnabled(false);
        // With a reference zero, the low and high pair replaces the travel row and the lead list
        // keeps its text, though disabled. Without one, the lead shows "none" and the travel list
        // takes the goniometer entries.
        if (referenceZero != 0) {
            showReferenceZeroTravelRows();
        } else {
            setBoxText(CboPitch, none);
            LabTrave->setText(kTravelCaptionDegree.in(m_english));
            showTravelRow(goniometerTravelList());
        }
        break;
    case LabJack:
        enableBoxes({CboTravel, CboRunUnit, CboMotorAngle, CboPitch, CboChuanDong, CboXiFen}, true);
        // Lab jack: every list is enabled; the ratio shows "none" yet stays editable.
        setBoxText(CboChuanDong, none);
        LabTrave->setText(kTravelCaptionMillimetre.in(m_english));
        showTravelRow(linearTravelList());
        break;
    default: // typed text: the page stays as it is
        break;
    }
}

void SettingsPage::showAxisParameters(AxisRecord& record)
{
    // The record is passed by reference and handled before any of its fields is read.
    normaliseForStageType(record);
    if (!hasStage(record.intObjectType)) {
        // Only "None" is in the list; any other value fails and leaves the selection.
        if (record.intObjectType == NoStage)
            selectStageType(NoStage);
        for (QComboBox* box : {CboRunUnit, CboPitch, CboChuanDong, CboTravel})
            setBoxText(box, QString());
        return;
    }
    // Order matters: runStageTypeSelection refills the travel list and sets "none" in lead or
    // ratio, so the record's values must go in after it. The reference zero here is the record's
    // own, not the page's source.
    setSelection(CboObjectType, record.intObjectType);
    runStageTypeSelection(record.intObjectType, record.lngZeroPos);
    // Run unit, stepper angle and subdivision are list positions; one out of range fails and
    // leaves its list as it was.
    setSelection(CboRunUnit, record.intRunUnit);
    setSelection(CboMotorAngle, record.MotorAngle);
    // Lead, ratio and travel go in as text. A text equal to an entry, compared exactly and
    // case-sensitively, selects it; any other stands as typed, even over a "none" set just above.
    setBoxText(CboPitch, shortestText(record.dblLoadedPitch));
    setBoxText(CboChuanDong, shortestText(record.ChuanDongVal));
    setSelection(CboXiFen, record.XiFen);
    setBoxText(CboTravel, shortestText(record.dblTravel));
    // Low and high travel are whole numbers, set even while the pair is hidden.
    setBoxText(CboLowTravel, QString::number(record.lngLowTravel));
    setBoxText(CboHighTravel, QString::number(record.lngHighTravel));
}

void SettingsPage::placeLanguageDependentLabels(bool inEnglish)
{
    placeLabel(Label8, kScrewLeadPlaces, inEnglish);
    placeLabel(Label10, kRatioPlaces, inEnglish);
    placeLabel(LabLowTrave, kNegativeTravelPlaces, inEnglish);
    placeLabel(LabHighTrave, kPositiveTravelPlaces, inEnglish);
}

void SettingsPage::applyLanguage(bool inEnglish)
{
    // Must come first: selectStageType below reaches runStageTypeSelection, which reads m_english
    // for "none" and the travel captions.
    m_english = inEnglish;
    applyCaptionFamily(this, inEnglish);

    Label1->setText(settingsTitle(m_axis, inEnglish));
    Label5->setText(kStageTypeCaption.in(inEnglish));
    Label6->setText(kRunUnitCaption.in(inEnglish));
    Label7->setText(kStepperAngleCaption.in(inEnglish));
    Label9->setText(kSubdivisionCaption.in(inEnglish));
    Label8->setText(kScrewLeadCaption.in(inEnglish));
    Label10->setText(kRatioCaption.in(inEnglish));
    LabTrave->setText(kTravelCaption.in(inEnglish));
    LabLowTrave->setText(kNegativeTravelCaption.in(inEnglish));
    LabHighTrave->setText(kPositiveTravelCaption.in(inEnglish));
    placeLanguageDependentLabels(inEnglish);
    CmdApply->setText(kApplyCaption.in(inEnglish));
    CmdFinish->setText(kDoneCaption.in(inEnglish));
    CmdExit->setText(kExitCaption.in(inEnglish));

    // Refilling empties these lists, and selecting no stage then blanks and disables the dependent
    // ones. After a language change the page holds no axis parameters until showAxisParameters
    // runs again.
    fillList(CboObjectType, stageTypeList(inEnglish));
    fillList(CboRunUnit, runUnitList(inEnglish));
    fillList(CboPitch, screwLeadList(inEnglish));
    fillList(CboChuanDong, ratioList(inEnglish));
    selectStageType(NoStage);
}

SettingsPageValues SettingsPage::values() const
{
    SettingsPageValues page;
    page.stageType = selectionOf(CboObjectType);
    page.runUnit = selectionOf(CboRunUnit);
    page.motorAngle = selectionOf(CboMotorAngle);
    page.xiFen = selectionOf(CboXiFen);
    // Lead and ratio are read both as a selection (-1 when typed) and as text. A caller can then
    // tell a picked entry from a typed value that reads the same.
    page.pitchSelection = selectionOf(CboPitch);
    page.ratioSelection = selectionOf(CboChuanDong);
    page.pitch = CboPitch->currentText();
    page.ratio = CboChuanDong->currentText();
    page.travel = CboTravel->currentText();
    page.lowTravel = CboLowTravel->currentText();
    page.highTravel = CboHighTravel->currentText();
    // Only whether the source reports a non-zero reference zero is passed on.
    page.referenceZero = m_referenceZero() != 0;
    return page;
}

QComboBox* SettingsPage::box(SettingsBox which) const
{
    switch (which) {
    case SettingsBox::ObjectType:
        return CboObjectType;
    case SettingsBox::RunUnit:
        return CboRunUnit;
    case SettingsBox::MotorAngle:
        return CboMotorAngle;
    case SettingsBox::XiFen:
        return CboXiFen;
    case SettingsBox::Pitch:
        return CboPitch;
    case SettingsBox::ChuanDong:
        return CboChuanDong;
    case SettingsBox::Travel:
        return CboTravel;
    case SettingsBox::LowTravel:
        return CboLowTravel;
    case SettingsBox::HighTravel:
        return CboHighTravel;
    }
    // Reached only for a value outside the listed enumerators.
    return nullptr;
}

std::optional<SettingsBox> SettingsPage::boxKind(const QObject* widget) const
{
    // A linear search over the nine lists. Any other object, including a list's own line edit,
    // gives nullopt.
    for (SettingsBox which : {SettingsBox::ObjectType, SettingsBox::RunUnit, SettingsBox::MotorAngle,
                              SettingsBox::XiFen, SettingsBox::Pitch, SettingsBox::ChuanDong, SettingsBox::Travel,
                              SettingsBox::LowTravel, SettingsBox::HighTravel})
        if (box(which) == widget)
            return which;
    return std::nullopt;
}

// Hands the remembered list over once; a second call returns null until another list loses the
// focus by hiding.
QComboBox* SettingsPage::takeBoxLeftByHiding() { return std::exchange(m_leftByHiding, nullptr); }

void SettingsPage::showEvent(QShowEvent* event)
{
    // Shown again, the page starts afresh: a box hidden with the whole panel
    // was not left for another page.
    m_leftByHiding = nullptr;
    QWidget::showEvent(event);
}

bool SettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    auto* left = qobject_cast<QComboBox*>(watched);
    // A watched list that loses the focus while already hidden but still enabled is remembered for
    // takeBoxLeftByHiding.
    if (left && event->type() == QEvent::FocusOut && !left->isVisible() && left->isEnabled())
        m_leftByHiding = left;
    // A handler giving the focus back takes it from the widget it was going
    // to: that widget was never entered, and is not left.
    if (left && event->type() == QEvent::FocusOut && !m_reportingLeave && focusGoesToAnotherWidget(left, *event)) {
        // Guards against re-entry: while a handler moves the focus, the FocusOut events it causes
        // are not reported as leaving.
        m_reportingLeave = true;
        emit leavingBox(left);
        m_reportingLeave = false;
        // The handler kept the focus in the box: for the box, it never left.
        if (left->hasFocus())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool SettingsPage::focusGoesToAnotherWidget(const QComboBox* box, const QEvent& focusOut)
{
    // Opening the box's own list, clicking in it, or switching windows is no
    // leaving; the focus must go on to another widget of the window. A box
    // that is being disabled or hidden hands the focus on, but cannot keep it.
    const auto reason = static_cast<const QFocusEvent&>(focusOut).reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !box->isEnabled()
        || !box->isVisible())
        return false;
    // The widget taking the focus is looked up as the application's focus widget. Null, the list
    // itself, or a widget of another window counts as no leaving.
    const QWidget* next = QApplication::focusWidget();
    return next && next != box && next->window() == box->window();
}

} // namespace tarnix
