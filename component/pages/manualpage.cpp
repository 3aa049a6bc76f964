#include "pages/manualpage.h"

#include "logic/axes/axisrecord.h"
#include "pages/componenttexts.h"
#include "pages/fonts.h"
#include "pages/listboxes.h"
#include "pages/widgettwips.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <map>

namespace tarnix {

// A plate over the inside of a read-only line edit's text area that draws
// the line edit's text as the line edit itself would: a line edit without a
// frame whose text area, through margins that reach out by the width it
// lacks on each side, is exactly the box's, so it places the text alike. It
// fills all of itself: while only the plate is drawn again, nothing under it
// is, neither the rest of the line edit (its frame) nor what lies behind.
class TextPlate final : public QLineEdit {
public:
    explicit TextPlate(QLineEdit* box) : QLineEdit(box), m_box(box)
    {
        setFrame(false);
        setReadOnly(true);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAutoFillBackground(true);
        hide();
    }

    // Takes the box's text area, font, colours and alignment. The plate
    // stays off the text area's edge, where the frame may shade it (the
    // inner shadow above, the corners of the focus frame); the text never
    // comes that close to the edge.
    void cover()
    {
        QStyleOptionFrame frame;
        frame.initFrom(m_box);
        frame.rect = m_box->contentsRect();
        frame.lineWidth =
            m_box->hasFrame() ? m_box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, m_box) : 0;
        frame.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
        const QRect textArea = m_box->style()->subElementRect(QStyle::SE_LineEditContents, &frame, m_box);
        const QMargins inset(2, 1, 2, 1);
        setGeometry(textArea - inset);
        setTextMargins(m_box->textMargins() - inset);
        setFont(m_box->font());
        setPalette(m_box->palette());
        setAlignment(m_box->alignment());
    }

private:
    QLineEdit* m_box;
};

namespace {

// Design of the page, in twips. The top row and the three areas are placed
// on the page; the controls inside an area are placed in that area.
constexpr int kPositionPointSize = 12;
constexpr int kJogIconPixels = 32;

// Top row.
constexpr TwipsRect kAxisName{120, 120, 1200, 375};
constexpr TwipsRect kPosition{1440, 120, 3360, 375};
constexpr TwipsRect kPositionUnit{4920, 120, 1200, 375};
// Motion area and its controls.
constexpr TwipsRect kMotionArea{120, 615, 6000, 2460};
constexpr TwipsRect kJogDown{240, 180, 2640, 735};
constexpr TwipsRect kJogUp{3120, 180, 2640, 735};
constexpr TwipsRect kIncrementBox{1320, 1290, 1560, 345};
constexpr TwipsRect kIncrementUnit{2940, 1335, 840, 255};
constexpr TwipsRect kIncrementDown{3840, 1260, 900, 405};
constexpr TwipsRect kIncrementUp{4860, 1260, 900, 405};
constexpr TwipsRect kTargetLabel{120, 1830, 1140, 450};
constexpr TwipsRect kTargetBox{1320, 1890, 1560, 345};
constexpr TwipsRect kTargetUnit{2940, 1935, 840, 255};
constexpr TwipsRect kTargetRun{3840, 1860, 1920, 405};
// The increment label takes two lines in English and one in Chinese.
constexpr int kIncrementLabelLeft = 120;
constexpr int kIncrementLabelWidth = 1140;
constexpr TwipsRect kIncrementLabelEnglish{kIncrementLabelLeft, 1230, kIncrementLabelWidth, 450};
constexpr TwipsRect kIncrementLabelChinese{kIncrementLabelLeft, 1380, kIncrementLabelWidth, 195};
// Speed frame and its controls.
constexpr TwipsRect kSpeedFrame{120, 3255, 2520, 1635};
constexpr TwipsRect kSpeedList{240, 360, 2040, 345};
constexpr TwipsRect kSpeedDisplay{240, 810, 2040, 615};
// Buttons beside the speed frame.
constexpr TwipsRect kReturnToZero{2880, 3315, 1560, 450};
constexpr TwipsRect kStop{4560, 3315, 1560, 450};
constexpr TwipsRect kSetZero{2880, 3900, 1560, 450};
constexpr TwipsRect kCancelZero{4560, 3900, 1560, 450};
constexpr TwipsRect kSettings{2880, 4485, 3240, 450};

template <typename Widget>
Widget* createNamed(QWidget* parent, const char* name, int axis, const TwipsRect& r)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name) + u'_' + QString::number(axis));
    placeInTwips(widget, r);
    return widget;
}

QLineEdit* createDisplay(QWidget* parent, const char* name, int axis, const TwipsRect& r)
{
    auto* box = createNamed<QLineEdit>(parent, name, axis, r);
    box->setReadOnly(true);
    return box;
}

// Gives the box a text without having it drawn again: drawing is held off for
// this one call, in which the box would ask to be drawn whole. Drawing that
// something else asks for later draws the box as ever.
void setTextUndrawn(QLineEdit* box, const QString& text)
{
    if (box->testAttribute(Qt::WA_UpdatesDisabled)) {
        box->setText(text);
        return;
    }
    box->setAttribute(Qt::WA_UpdatesDisabled, true);
    box->setText(text);
    box->setAttribute(Qt::WA_UpdatesDisabled, false);
}

QComboBox* createValueBox(QWidget* parent, const char* name, int axis, const TwipsRect& r, QStringView toolTip)
{
    QComboBox* box = createListBox(parent, ListKind::TypedTextAccepted, QLatin1String(name) + u'_' + QString::number(axis));
    placeInTwips(box, r);
    box->setToolTip(toolTip.toString());
    return box;
}

QLabel* createUnitLabel(QWidget* parent, const char* name, int axis, const TwipsRect& r)
{
    auto* label = createNamed<QLabel>(parent, name, axis, r);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The arrows of the style. Every page shows the same two, and the style
// decodes an arrow's images each time it is asked: each is read once per
// style and shared. Cleared with the application, before its pixmaps go.
QIcon arrowIcon(QStyle* style, QStyle::StandardPixmap arrow)
{
    struct Arrows {
        QPointer<QStyle> style;
        std::map<QStyle::StandardPixmap, QIcon> icons;
    };
    static Arrows cache;
    static const bool clearedWithApplication = [] {
        qAddPostRoutine([] { cache = {}; });
        return true;
    }();
    (void)clearedWithApplication;
    if (cache.style != style)
        cache = {style, {}};
    auto found = cache.icons.find(arrow);
    if (found == cache.icons.end())
        found = cache.icons.emplace(arrow, style->standardIcon(arrow)).first;
    return found->second;
}

QPushButton* createJogButton(QWidget* parent, const char* name, int axis, const TwipsRect& r,
                             QStyle::StandardPixmap arrow)
{
    auto* button = createNamed<QPushButton>(parent, name, axis, r);
    button->setIcon(arrowIcon(button->style(), arrow));
    button->setIconSize({kJogIconPixels, kJogIconPixels});
    return button;
}

} // namespace

ManualPage::ManualPage(int axis, bool english, QWidget* parent) : QWidget(parent), m_axis(axis)
{
    setObjectName(QStringLiteral("ManualPage_") + QString::number(axis));
    createWidgets();
    fillList(cboSpeed, speedList());
    setSelection(cboSpeed, kHighestSpeedNumber);
    applyLanguage(english, NoRunUnit);

    for (QPushButton* jog : {CmdMoveDown, CmdMoveUp})
        jog->installEventFilter(this);
    // Any text but the plate's ends the animation's drawing.
    connect(TxtPosDisplay, &QLineEdit::textChanged, this, [this](const QString& shown) {
        if (m_animationShown && shown != m_animationPlate->text())
            endAnimationText();
    });
    m_applicationStateWatch =
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                endHeldJog();
        });
}

ManualPage::~ManualPage()
{
    // The children go after this part of the page: what the application
    // announces meanwhile must not reach it. A jog held now ends unannounced.
    disconnect(m_applicationStateWatch);
    letGoOfJog();
}

bool ManualPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != CmdMoveDown && watched != CmdMoveUp) {
        // Watching the whole application while a jog is held: the mouse was
        // released over another widget, of this window or another one. (The
        // window sees every release before its widget does; the button's own
        // release is handled below.)
        if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType())
            endHeldJog();
        return false;
    }
    auto* button = static_cast<QPushButton*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A disabled button (during a homing) takes no press.
        if (!button->isEnabled())
            return false;
        pressJog(button, static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton);
        return true;
    case QEvent::MouseButtonRelease:
        if (!button->isEnabled())
            return false;
        letGoOfJog();
        emit jogReleased();
        return true;
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        endHeldJog();
        return false;
    case QEvent::EnabledChange:
        if (!button->isEnabled())
            endHeldJog();
        return false;
    default:
        return false;
    }
}

void ManualPage::pressJog(QPushButton* button, bool leftButton)
{
    // One jog at a time: another press waits for the release of the first.
    if (m_heldJog)
        return;
    if (leftButton) {
        m_heldJog = button;
        button->setDown(true);
        qApp->installEventFilter(this);
    }
    const QPointer<ManualPage> self(this);
    emit jogPressed(button == CmdMoveUp ? JogDirection::Up : JogDirection::Down, leftButton);
    // The jog is over; the component may have gone while it ran.
    if (self)
        letGoOfJog();
}

bool ManualPage::letGoOfJog()
{
    if (!m_heldJog)
        return false;
    m_heldJog->setDown(false);
    m_heldJog = nullptr;
    qApp->removeEventFilter(this);
    return true;
}

void ManualPage::endHeldJog()
{
    if (letGoOfJog())
        emit jogReleased();
}

void ManualPage::showAnimationText(const QString& text)
{
    // Out of sight nothing is drawn: the display just takes the text.
    if (!m_animationShown && !TxtPosDisplay->isVisible()) {
        TxtPosDisplay->setText(text);
        return;
    }
    if (!m_animationShown) {
        if (!m_animationPlate)
            m_animationPlate = new TextPlate(TxtPosDisplay);
        m_animationPlate->cover();
        m_animationPlate->show();
        m_animationShown = true;
    }
    m_animationPlate->setText(text);
    setTextUndrawn(TxtPosDisplay, text);
}

void ManualPage::endAnimationText()
{
    m_animationShown = false;
    m_animationPlate->hide();
}

void ManualPage::createWidgets()
{
    QFont pageFont = font();
    pageFont.setPointSize(kPagePointSize);
    setFont(pageFont);
    const int i = m_axis;

    txtAxisDisplay = createDisplay(this, "txtAxisDisplay", i, kAxisName);
    txtAxisDisplay->setAlignment(Qt::AlignCenter);
    TxtPosDisplay = createDisplay(this, "TxtPosDisplay", i, kPosition);
    TxtPosDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont positionFont = TxtPosDisplay->font();
    positionFont.setPointSize(kPositionPointSize);
    positionFont.setBold(true);
    TxtPosDisplay->setFont(positionFont);
    TxtPosUnit = createDisplay(this, "TxtPosUnit", i, kPositionUnit);
    TxtPosUnit->setAlignment(Qt::AlignCenter);

    Picture1 = createNamed<QFrame>(this, "Picture1", i, kMotionArea);
    Picture1->setFrameShape(QFrame::StyledPanel);
    CmdMoveDown = createJogButton(Picture1, "CmdMoveDown", i, kJogDown, QStyle::SP_ArrowDown);
    CmdMoveUp = createJogButton(Picture1, "CmdMoveUp", i, kJogUp, QStyle::SP_ArrowUp);
    Label3 = createNamed<QLabel>(Picture1, "Label3", i, kIncrementLabelChinese);
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CboRelativePos = createValueBox(Picture1, "CboRelativePos", i, kIncrementBox, kIncrementToolTip);
    lblRelativeUnit = createUnitLabel(Picture1, "lblRelativeUnit", i, kIncrementUnit);
    CmdRelativeSub = createNamed<QPushButton>(Picture1, "CmdRelativeSub", i, kIncrementDown);
    CmdRelativeSub->setText(QStringLiteral("-"));
    CmdRelativeAdd = createNamed<QPushButton>(Picture1, "CmdRelativeAdd", i, kIncrementUp);
    CmdRelativeAdd->setText(QStringLiteral("+"));
    Label2 = createNamed<QLabel>(Picture1, "Label2", i, kTargetLabel);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CboAbsolutePos = createValueBox(Picture1, "CboAbsolutePos", i, kTargetBox, kTargetToolTip);
    lblAbsoluteUnit = createUnitLabel(Picture1, "lblAbsoluteUnit", i, kTargetUnit);
    CmdAbsoluteRun = createNamed<QPushButton>(Picture1, "CmdAbsoluteRun", i, kTargetRun);

    Frame2 = createNamed<QGroupBox>(this, "Frame2", i, kSpeedFrame);
    cboSpeed = createListBox(Frame2, ListKind::PickOnly, QStringLiteral("cboSpeed_") + QString::number(i));
    placeInTwips(cboSpeed, kSpeedList);
    lblSpeedDisplay = createNamed<QLabel>(Frame2, "lblSpeedDisplay", i, kSpeedDisplay);
    lblSpeedDisplay->setAlignment(Qt::AlignCenter);

    CmdToZero = createNamed<QPushButton>(this, "CmdToZero", i, kReturnToZero);
    CmdStopRun = createNamed<QPushButton>(this, "CmdStopRun", i, kStop);
    CmdZeroPort = createNamed<QPushButton>(this, "CmdZeroPort", i, kSetZero);
    CmdUnZeroPos = createNamed<QPushButton>(this, "CmdUnZeroPos", i, kCancelZero);
    CmdPara = createNamed<QPushButton>(this, "CmdPara", i, kSettings);
}

void ManualPage::applyUnitTexts(bool english, std::int16_t intRunUnit)
{
    // English follows the record; Chinese translates the English unit shown.
    const std::int16_t unit = english ? (intRunUnit == NoRunUnit ? std::int16_t(MillimetreUnit) : intRunUnit)
                                      : runUnitOfEnglishText(TxtPosUnit->text());
    const QString text = unitText(unit, english);
    if (text.isEmpty())
        return; // an unknown unit, or one already in Chinese, stays
    TxtPosUnit->setText(text);
    lblRelativeUnit->setText(text);
    lblAbsoluteUnit->setText(text);
    lblSpeedDisplay->setText(speedSampleText(unit, english));
}

void ManualPage::applyLanguage(bool english, std::int16_t intRunUnit)
{
    applyCaptionFamily(this, english);
    txtAxisDisplay->setText(axisCaption(m_axis, english));
    applyUnitTexts(english, intRunUnit);

    Label3->setText(kIncrementModeCaption.in(english));
    placeInTwips(Label3, english ? kIncrementLabelEnglish : kIncrementLabelChinese);
    Label2->setText(kTargetModeCaption.in(english));
    CmdAbsoluteRun->setText(kRunCaption.in(english));
    Frame2->setTitle(kSpeedFrameCaption.in(english));
    CmdPara->setText(kSettingsButtonCaption.in(english));
    CmdToZero->setText(kReturnToZeroCaption.in(english));
    CmdStopRun->setText(kStopCaption.in(english));
    CmdZeroPort->setText(kSetZeroCaption.in(english));
    CmdUnZeroPos->setText(kCancelZeroCaption.in(english));
}

} // namespace tarnix
