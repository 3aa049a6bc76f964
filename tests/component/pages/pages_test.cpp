// The per-axis pages of the component: lists, captions, the stage-type
// selection, filling a settings page from a record, and the designed places.

#include "logic/axes/axisrecord.h"
#include "pages/componenttexts.h"
#include "pages/fonts.h"
#include "pages/listboxes.h"
#include "pages/manualpage.h"
#include "pages/settingspage.h"
#include "pages/widgettwips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace tarnix;

namespace {

// Collects the list entries in order. The edit text of an editable box is not included.
QStringList entriesOf(const QComboBox* box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

// A box as the user sees it: its text and whether a list entry is selected.
struct BoxState {
    QString text;
    int selection;
};

// Uses selectionOf from the list-box helpers rather than currentIndex. Typed text that matches an
// entry still gives -1, as UserPickRunsTheSelectionAndTypedTextSelectsNothing shows.
BoxState stateOf(const QComboBox* box)
{
    return {box->currentText(), selectionOf(box)};
}

bool operator==(const BoxState& a, const BoxState& b)
{
    return a.text == b.text && a.selection == b.selection;
}

// Lets gtest print a BoxState in failure messages. It is found by argument-dependent lookup
// because it sits in the same namespace as the type.
void PrintTo(const BoxState& state, std::ostream* os)
{
    *os << '"' << state.text.toStdString() << "\" selection " << state.selection;
}

} // namespace

// ---- Twips -----------------------------------------------------------------

TEST(Twips, ConvertAtTheScreenResolution)
{
    // At the default 96 dpi one pixel is 15 twips. So 6375 twips give 425 pixels and 6135 give
    // 409, and 22 twips make 1.47 pixels, which round to 1. At an explicit 120 dpi, 1440 twips
    // give 120 pixels.
    EXPECT_EQ(twipsToPixels(15), 1);
    EXPECT_EQ(twipsToPixels(6375), 425);
    EXPECT_EQ(twipsToPixels(6135), 409);
    EXPECT_EQ(twipsToPixels(1440, 120.0), 120);
    EXPECT_EQ(twipsToPixels(22), 1); // 1.47 pixels round to 1
    // Each part of the rectangle converts on its own: 3000, 765, 1785 and 345 twips divide by 15
    // to give 200, 51, 119 and 23.
    EXPECT_EQ(twipsRect(3000, 765, 1785, 345), QRect(200, 51, 119, 23));
    EXPECT_EQ(twipsRect(1440, 2880, 720, 360, 144.0), QRect(144, 288, 72, 36));
}

// ---- Manual page -----------------------------------------------------------

TEST(ManualPage, CreatesNamedWidgetsAndTheSpeedList)
{
    // The page index is appended to each object name, so page 3's widgets end in "_3".
    ManualPage page(3);
    for (const char* name : {"txtAxisDisplay", "TxtPosDisplay", "TxtPosUnit", "Picture1", "CmdMoveDown", "CmdMoveUp",
                             "Label3", "CboRelativePos", "lblRelativeUnit", "CmdRelativeSub", "CmdRelativeAdd",
                             "Label2", "CboAbsolutePos", "lblAbsoluteUnit", "CmdAbsoluteRun", "Frame2", "cboSpeed",
                             "lblSpeedDisplay", "CmdPara", "CmdToZero", "CmdStopRun", "CmdZeroPort", "CmdUnZeroPos"})
        EXPECT_NE(page.findChild<QWidget*>(QLatin1String(name) + QLatin1String("_3")), nullptr) << name;

    EXPECT_FALSE(page.cboSpeed->isEditable());
    // The speed list holds 256 entries, "0" to "255", and the last one starts selected. It accepts
    // no typed text.
    ASSERT_EQ(page.cboSpeed->count(), 256);
    EXPECT_EQ(page.cboSpeed->itemText(0), "0");
    EXPECT_EQ(page.cboSpeed->itemText(100), "100");
    EXPECT_EQ(page.cboSpeed->currentText(), "255");
    EXPECT_EQ(page.cboSpeed->currentIndex(), 255);

    EXPECT_TRUE(page.CboRelativePos->isEditable());
    EXPECT_TRUE(page.CboAbsolutePos->isEditable());
    EXPECT_FALSE(page.CboRelativePos->toolTip().isEmpty());
    EXPECT_FALSE(page.CboAbsolutePos->toolTip().isEmpty());
    EXPECT_TRUE(page.TxtPosDisplay->isReadOnly());
    EXPECT_TRUE(page.TxtPosUnit->isReadOnly());
    EXPECT_TRUE(page.txtAxisDisplay->isReadOnly());
    // Checks the parent chain: the move buttons and position boxes sit inside Picture1, and the
    // speed list and its label sit inside Frame2.
    EXPECT_TRUE(page.Picture1->isAncestorOf(page.CmdMoveUp));
    EXPECT_TRUE(page.Picture1->isAncestorOf(page.CboAbsolutePos));
    EXPECT_TRUE(page.Frame2->isAncestorOf(page.cboSpeed));
    EXPECT_TRUE(page.Frame2->isAncestorOf(page.lblSpeedDisplay));
}

// A page watches the state of the whole application, and deletes what it
// holds after its own part: a change of state announced while its children go
// (here by one of them) must not reach a page that is half gone (the
// sanitized build catches it).
TEST(ManualPage, DeletedWhileTheApplicationChangesStateEndsCleanly)
{
    // Its destructor emits the application-wide state change. Made a child of the page, it runs
    // during the page's own deletion, while other children may already be gone.
    class AnnouncesOnGoing final : public QObject {
    public:
        using QObject::QObject;
        ~AnnouncesOnGoing() override
        {
            emit static_cast<QGuiApplication*>(QCoreApplication::instance())
                ->applicationStateChanged(Qt::ApplicationInactive);
        }
    };
    auto* page = new ManualPage(0);
    new AnnouncesOnGoing(page);
    // The test has no expectation of its own. It passes when the deletion returns without a fault.
    delete page;
}

TEST(ManualPage, CaptionsInBothLanguages)
{
    ManualPage page(4);
    // The tooltip is kept, to show that switching the language leaves it as it was.
    const QString toolTip = page.CboRelativePos->toolTip();

    page.applyLanguage(true, NoRunUnit);
    EXPECT_EQ(page.txtAxisDisplay->text(), "T1-Axis");
    EXPECT_EQ(page.Label3->text(), "Increment Mode:");
    // Geometry changes with the language: Label3 is 450 twips high at top 1230 in English, and 195
    // twips high at top 1380 in Chinese.
    EXPECT_EQ(page.Label3->geometry(), twipsRect(120, 1230, 1140, 450));
    EXPECT_EQ(page.Label2->text(), "Target Mode:");
    EXPECT_EQ(page.CmdAbsoluteRun->text(), "Run");
    EXPECT_EQ(page.Frame2->title(), "Speed");
    EXPECT_EQ(page.CmdToZero->text(), "Return to Zero");
    EXPECT_EQ(page.CmdUnZeroPos->text(), "Cancel Zero");
    EXPECT_EQ(page.CmdStopRun->font().family(), "Arial");

    page.applyLanguage(false, NoRunUnit);
    EXPECT_EQ(page.txtAxisDisplay->text(), "T1轴");
    EXPECT_EQ(page.Label3->text(), "增量方式：");
    EXPECT_EQ(page.Label3->geometry(), twipsRect(120, 1380, 1140, 195));
    EXPECT_EQ(page.CmdAbsoluteRun->text(), "运    行");
    EXPECT_EQ(page.Frame2->title(), "速度选择");
    EXPECT_EQ(page.CmdStopRun->text(), "停    止");
    EXPECT_EQ(page.CmdZeroPort->text(), "设置零位");
    EXPECT_EQ(page.CmdStopRun->font().family(), "宋体");
    EXPECT_EQ(page.CboRelativePos->toolTip(), toolTip);
}

// English follows the record's running unit.
TEST(ManualPage, EnglishUnitTextsFollowTheRunningUnit)
{
    struct Case {
        std::int16_t runUnit;
        const char* unit;
        const char* speed;
    };
    // The English unit follows the record: no unit and millimetres both show "mm". An unknown
    // running unit such as 3 leaves all four texts as they were.
    const std::vector<Case> cases{
        {NoRunUnit, "mm", "010.005 mm/s"},
        {MillimetreUnit, "mm", "010.005 mm/s"},
        {DegreeUnit, "Degree", "010.005 °/s"},
        {StepUnit, "Step", "010.005 Step/s"},
        {3, "before", "before"},
    };
    for (const Case& c : cases) {
        ManualPage page(0);
        // The texts are preset to "before", so that any widget the language switch did not write
        // still shows it.
        page.TxtPosUnit->setText("before");
        for (QLabel* label : {page.lblRelativeUnit, page.lblAbsoluteUnit, page.lblSpeedDisplay})
            label->setText("before");
        page.applyLanguage(true, c.runUnit);
        EXPECT_EQ(page.TxtPosUnit->text(), QString::fromUtf8(c.unit)) << c.runUnit;
        EXPECT_EQ(page.lblRelativeUnit->text(), QString::fromUtf8(c.unit)) << c.runUnit;
        EXPECT_EQ(page.lblAbsoluteUnit->text(), QString::fromUtf8(c.unit)) << c.runUnit;
        EXPECT_EQ(page.lblSpeedDisplay->text(), QString::fromUtf8(c.speed)) << c.runUnit;
    }
}

// Chinese translates the English unit shown; the record does not matter.
TEST(ManualPage, ChineseUnitTextsFollowTheUnitShown)
{
    struct Case {
        const char* shown;
        const char* unit; // nullptr: the four widgets stay as they were
        const char* speed;
    };
    // The Chinese translation works from the English unit currently shown. Text that is already
    // Chinese, or empty, is left alone, and the StepUnit passed to applyLanguage plays no part.
    const std::vector<Case> cases{
        {"mm", "毫米", "010.005 毫米/秒"},
        {"Degree", "度", "010.005 度/秒"},
        {"Step", "步", "010.005 步/秒"},
        {"毫米", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    // The speed text before the switch has CR LF inside it. The cases that change nothing must
    // keep it byte for byte.
    const QString speedBefore = "007.715\r\n毫米/秒";
    for (const Case& c : cases) {
        ManualPage page(1);
        page.TxtPosUnit->setText(QString::fromUtf8(c.shown));
        page.lblRelativeUnit->setText("before");
        page.lblSpeedDisplay->setText(speedBefore);
        page.applyLanguage(false, StepUnit);
        EXPECT_EQ(page.TxtPosUnit->text(), QString::fromUtf8(c.unit ? c.unit : c.shown)) << c.shown;
        EXPECT_EQ(page.lblRelativeUnit->text(), c.unit ? QString::fromUtf8(c.unit) : "before") << c.shown;
        EXPECT_EQ(page.lblSpeedDisplay->text(), c.speed ? QString::fromUtf8(c.speed) : speedBefore) << c.shown;
    }
}

// The animation draws its text on a plate over the display: the display
// holds every text, the plate looks exactly as the display would (with and
// without the focus frame), a tick draws nothing of the display itself nor
// of what lies behind it, and any other text ends the plate.
TEST(ManualPage, AnimationTextLooksAsTheDisplayWouldDrawIt)
{
    ManualPage page(0, true);
    page.resize(425, 380);
    page.show();
    QApplication::setActiveWindow(&page);
    QLineEdit* display = page.TxtPosDisplay;
    // Pending events are processed first, so the grab shows the display after its last repaint.
    const auto shown = [&] {
        QCoreApplication::processEvents();
        return page.grab(display->geometry()).toImage();
    };
    // Counts paint events on the object it watches. It returns false, so every event still reaches
    // its target.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    };

    for (const bool focused : {false, true}) {
        if (focused)
            display->setFocus();
        EXPECT_EQ(display->hasFocus(), focused);
        // Two animation frames. Each is first drawn by the display itself as a reference, and the
        // display is then reset to "0.000" before the animation shows the same text.
        for (const QString& text : {QStringLiteral("......   "), QStringLiteral(" ......  ")}) {
            display->setText(text);
            const QImage drawnByTheDisplay = shown();
            display->setText(QStringLiteral("0.000"));
            shown();
            page.showAnimationText(text);
            // The display holds the animated text too, so anything reading it sees the same string
            // the plate shows.
            EXPECT_EQ(display->text(), text);
            EXPECT_EQ(shown(), drawnByTheDisplay) << text.toStdString() << (focused ? " focused" : "");
        }
    }

    PaintCounter onDisplay, onPage;
    display->installEventFilter(&onDisplay);
    page.installEventFilter(&onPage);
    page.showAnimationText(QStringLiteral("  ...... "));
    QCoreApplication::processEvents();
    EXPECT_EQ(display->text(), "  ...... ");
    // An animation tick repaints neither the display nor the page behind it.
    EXPECT_EQ(onDisplay.paints, 0);
    EXPECT_EQ(onPage.paints, 0);

    // An ordinary setText ends the plate, so the display paints itself again.
    display->setText(QStringLiteral("1.250"));
    const QImage afterTheMove = shown();
    EXPECT_GT(onDisplay.paints, 0);
    display->setText(QStringLiteral("0.000"));
    display->setText(QStringLiteral("1.250"));
    // Setting the same text again yields the same pixels, so no trace of the plate is left behind.
    EXPECT_EQ(shown(), afterTheMove);
}

// ---- Settings page: creation -----------------------------------------------

TEST(SettingsPage, ListsAndCaptionsAtCreation)
{
    SettingsPage page(0);
    struct Case {
        QComboBox* box;
        QStringList entries;
        bool typedTextAccepted;
    };
    // Each box with its entries at creation and whether it takes typed text. The entries are in
    // Chinese, the page's starting language.
    const std::vector<Case> cases{
        {page.CboObjectType, {"未连接", "平移台", "旋转台", "角位移台", "升降台"}, true},
        {page.CboRunUnit, {"毫米", "度", "步数"}, true},
        {page.CboMotorAngle, {"1.8", "0.9"}, false},
        {page.CboPitch, {"无", "0.5", "1", "1.5", "4", "5"}, true},
        {page.CboChuanDong, {"无", "72", "90", "180", "360", "252", "576", "6", "352", "400", "720"}, true},
        {page.CboXiFen, {"8", "4", "2", "1"}, false},
        {page.CboTravel, {"50", "100", "250", "300", "400", "500", "600", "850", "1000"}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entriesOf(c.box), c.entries) << c.box->objectName().toStdString();
        EXPECT_EQ(c.box->isEditable(), c.typedTextAccepted) << c.box->objectName().toStdString();
        if (c.box->isEditable()) {
            // With NoInsert, pressing Enter never adds typed text to the list.
            EXPECT_EQ(c.box->insertPolicy(), QComboBox::NoInsert);
        }
        // The stage-type box is the only one that starts with a selection. The others start empty,
        // with nothing selected.
        if (c.box != page.CboObjectType) {
            EXPECT_EQ(stateOf(c.box), (BoxState{"", -1})) << c.box->objectName().toStdString();
        }
    }
    EXPECT_EQ(stateOf(page.CboObjectType), (BoxState{"未连接", 0}));

    // Stage type "None": the parameter boxes are disabled.
    for (QComboBox* box : {page.CboRunUnit, page.CboMotorAngle, page.CboXiFen, page.CboPitch, page.CboChuanDong,
                           page.CboTravel})
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    // The two reference-zero travel rows start hidden, and the single travel row is shown.
    for (QWidget* hidden : std::initializer_list<QWidget*>{page.LabLowTrave, page.LabHighTrave, page.CboLowTravel,
                                                           page.CboHighTravel})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(page.LabTrave->isHidden());

    EXPECT_EQ(page.Label1->text(), "控制器X轴参数设置");
    EXPECT_EQ(page.Label5->text(), "电移台类型选择:");
    EXPECT_EQ(page.LabTrave->text(), "行      程:");
    EXPECT_EQ(page.LabHighTrave->text(), "正 向 行 程:");
    EXPECT_EQ(page.CmdFinish->text(), "完成");
    // Object names carry the page index as a suffix, "_0" here.
    EXPECT_EQ(page.CboTravel->objectName(), "CboTravel_0");
    EXPECT_EQ(page.Frame3->objectName(), "Frame3_0");
}

TEST(SettingsPage, PlacesOfTheDesignAt96Dpi)
{
    SettingsPage page(2);
    // The expected rectangles hold only at 96 dpi, so the test stops if the screen reports
    // anything else.
    ASSERT_EQ(page.logicalDpiX(), 96);
    EXPECT_EQ(page.CboObjectType->geometry(), QRect(200, 51, 119, 23));
    EXPECT_EQ(page.CmdExit->geometry(), QRect(256, 309, 75, 33));
    EXPECT_EQ(page.LabHighTrave->geometry(), QRect(194, 274, 78, 16));
    EXPECT_EQ(page.CboLowTravel->geometry(), QRect(104, 270, 73, 23));
    EXPECT_EQ(page.Label1->geometry().topLeft(), QPoint(18, 16));
}

// Both pages fit the tab set of 425 by 409 pixels.
TEST(Pages, FitTheTabSet)
{
    // 425 by 409 pixels are the design's 6375 by 6135 twips at 96 dpi.
    QTabWidget tabs;
    tabs.resize(425, 409);
    auto* manual = new ManualPage(0);
    auto* settings = new SettingsPage(0);
    tabs.addTab(manual, "X");
    tabs.addTab(settings, "X");
    for (bool english : {true, false}) {
        manual->applyLanguage(english, NoRunUnit);
        settings->applyLanguage(english);
        // The reference-zero rows are shown as well, so their widgets are checked against the
        // bounds too.
        settings->showReferenceZeroTravelRows();
        for (QWidget* page : std::initializer_list<QWidget*>{manual, settings}) {
            tabs.setCurrentWidget(page);
            tabs.show();
            QCoreApplication::processEvents();
            for (const QWidget* child : page->findChildren<QWidget*>()) {
                // Only what the page shows: not the lists' popups, not hidden rows.
                if (child->window() != page->window() || !child->isVisibleTo(page))
                    continue;
                // The child's rectangle in page coordinates. It must lie wholly inside the page in
                // both languages.
                const QRect onPage(child->mapTo(page, QPoint(0, 0)), child->size());
                EXPECT_TRUE(page->rect().contains(onPage)) << child->objectName().toStdString();
            }
        }
    }
}

// ---- Settings page: stage-type selection -----------------------------------

namespace {

// One stage type and what selecting it should do to a freshly made English settings page.
struct StageTypeCase {
    int type;
    std::int32_t referenceZero;
    // Pointers to members, so that the same table serves each new page.
    std::vector<QComboBox* SettingsPage::*> enabled;
    std::vector<QComboBox* SettingsPage::*> disabled;
    bool travelRow;         // LabTrave and CboTravel shown, the reference-zero rows hidden
    const char* travelCaption;
    QStringList travelList; // of CboTravel, or of the negative and positive travel lists
    const char* pitchText;  // nullptr: left as it was
    const char* ratioText;
};

using P = SettingsPage;

// Type 3 appears twice. With a reference zero of 0 it shows the single travel row with "25" and
// "35". With 5000 it shows the negative and positive rows with "10" and "15", and leaves the
// travel caption untouched.
const std::vector<StageTypeCase> kStageTypeCases{
    {1, 0, {&P::CboTravel, &P::CboRunUnit, &P::CboMotorAngle, &P::CboPitch, &P::CboXiFen}, {&P::CboChuanDong}, true,
     "Travel Range(mm):", {"50", "100", "250", "300", "400", "500", "600", "850", "1000"}, nullptr, "None"},
    {2, 0, {&P::CboRunUnit, &P::CboMotorAngle, &P::CboXiFen, &P::CboChuanDong}, {&P::CboTravel, &P::CboPitch}, true,
     "Travel Range:", {"50", "100", "250", "300", "400", "500", "600", "850", "1000"}, "None", nullptr},
    {3, 0, {&P::CboTravel, &P::CboRunUnit, &P::CboMotorAngle, &P::CboChuanDong, &P::CboXiFen}, {&P::CboPitch}, true,
     "Travel Range(Degree):", {"25", "35"}, "None", nullptr},
    {3, 5000, {&P::CboTravel, &P::CboRunUnit, &P::CboMotorAngle, &P::CboChuanDong, &P::CboXiFen}, {&P::CboPitch},
     false, "untouched", {"10", "15"}, nullptr, nullptr},
    {4, 0, {&P::CboTravel, &P::CboRunUnit, &P::CboMotorAngle, &P::CboPitch, &P::CboChuanDong, &P::CboXiFen}, {},
     true, "Travel Range(mm):", {"50", "100", "250", "300", "400", "500", "600", "850", "1000"}, nullptr, "None"},
};

} // namespace

TEST(SettingsPage, StageTypeSelectionAdaptsThePage)
{
    for (const StageTypeCase& c : kStageTypeCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " zero " << c.referenceZero);
        SettingsPage page(1);
        page.applyLanguage(true);
        // The page asks this source for the reference zero when the selection runs. The lambda
        // refers to the table row, which outlives the page.
        page.setReferenceZeroSource([&c] { return c.referenceZero; });
        // The pitch and ratio are preset to values outside their lists, so the expectations can
        // tell which selection resets which box and which leaves it alone.
        setBoxText(page.CboPitch, "2.5");
        setBoxText(page.CboChuanDong, "45");
        page.LabTrave->setText("untouched");

        page.selectStageType(c.type);

        // The selected entry's index equals the stage type.
        EXPECT_EQ(selectionOf(page.CboObjectType), c.type);
        for (auto box : c.enabled)
            EXPECT_TRUE((page.*box)->isEnabled()) << (page.*box)->objectName().toStdString();
        for (auto box : c.disabled)
            EXPECT_FALSE((page.*box)->isEnabled()) << (page.*box)->objectName().toStdString();
        EXPECT_EQ(page.LabTrave->isHidden(), !c.travelRow);
        EXPECT_EQ(page.CboTravel->isHidden(), !c.travelRow);
        for (QWidget* row : std::initializer_list<QWidget*>{page.LabLowTrave, page.LabHighTrave, page.CboLowTravel,
                                                            page.CboHighTravel})
            EXPECT_EQ(row->isHidden(), c.travelRow) << row->objectName().toStdString();
        EXPECT_EQ(page.LabTrave->text(), QString::fromUtf8(c.travelCaption));
        if (c.travelRow) {
            EXPECT_EQ(entriesOf(page.CboTravel), c.travelList);
        } else {
            EXPECT_EQ(entriesOf(page.CboLowTravel), c.travelList);
            EXPECT_EQ(entriesOf(page.CboHighTravel), c.travelList);
        }
        EXPECT_EQ(page.CboPitch->currentText(), c.pitchText ? QString::fromUtf8(c.pitchText) : "2.5");
        EXPECT_EQ(page.CboChuanDong->currentText(), c.ratioText ? QString::fromUtf8(c.ratioText) : "45");
    }
}

TEST(SettingsPage, StageTypeNoneEmptiesAndDisablesTheBoxes)
{
    SettingsPage page(0);
    page.selectStageType(TranslationStage);
    setSelection(page.CboRunUnit, 0);
    setSelection(page.CboMotorAngle, 1);
    setSelection(page.CboXiFen, 2);
    setBoxText(page.CboPitch, "4");
    setBoxText(page.CboTravel, "100");

    // Selecting no stage empties the boxes that take typed text and disables all six parameter
    // boxes.
    page.selectStageType(NoStage);

    for (QComboBox* box : {page.CboRunUnit, page.CboPitch, page.CboChuanDong, page.CboTravel})
        EXPECT_EQ(stateOf(box), (BoxState{"", -1})) << box->objectName().toStdString();
    // The pick-only boxes are only disabled.
    EXPECT_EQ(stateOf(page.CboMotorAngle), (BoxState{"0.9", 1}));
    EXPECT_EQ(stateOf(page.CboXiFen), (BoxState{"2", 2}));
    for (QComboBox* box : {page.CboRunUnit, page.CboMotorAngle, page.CboXiFen, page.CboPitch, page.CboChuanDong,
                           page.CboTravel})
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
}

TEST(SettingsPage, ChineseTextsOfTheStageTypeSelection)
{
    SettingsPage page(0);
    // Without applyLanguage the page is in Chinese, so these captions and the "none" entries are
    // the Chinese texts.
    page.selectStageType(TranslationStage);
    EXPECT_EQ(page.LabTrave->text(), "行程（毫米）:");
    EXPECT_EQ(stateOf(page.CboChuanDong), (BoxState{"无", 0}));
    page.selectStageType(RotaryStage);
    EXPECT_EQ(page.LabTrave->text(), "行      程:");
    EXPECT_EQ(page.CboPitch->currentText(), "无");
    page.selectStageType(GoniometerStage);
    EXPECT_EQ(page.LabTrave->text(), "行程（度）:");
}

TEST(SettingsPage, UserPickRunsTheSelectionAndTypedTextSelectsNothing)
{
    SettingsPage page(0);
    page.applyLanguage(true);
    page.setReferenceZeroSource([] { return 1000; });
    // setCurrentIndex alone does not run the selection. The activated signal, emitted by hand here
    // as a user's pick would emit it, is what runs it.
    page.CboObjectType->setCurrentIndex(GoniometerStage);
    emit page.CboObjectType->activated(GoniometerStage);
    // The reference zero of 1000 is not zero, so the goniometer shows the low and high travel
    // rows.
    EXPECT_FALSE(page.CboLowTravel->isHidden());
    EXPECT_TRUE(page.CboTravel->isHidden());

    // Typing the text of an entry is not picking it.
    page.CboObjectType->lineEdit()->selectAll();
    QTest::keyClicks(page.CboObjectType->lineEdit(), "Goniometer Stage");
    EXPECT_EQ(page.CboObjectType->currentText(), "Goniometer Stage");
    // Typing the text of an entry leaves selectionOf at -1, so nothing is selected.
    EXPECT_EQ(selectionOf(page.CboObjectType), -1);

    // A selection outside the list fails and leaves the page as it was.
    page.selectStageType(RotaryStage);
    // 5 and -2 lie outside the five entries. Both are refused, leaving the rotary stage and its
    // caption in place.
    page.selectStageType(5);
    page.selectStageType(-2);
    EXPECT_EQ(selectionOf(page.CboObjectType), RotaryStage);
    EXPECT_EQ(page.LabTrave->text(), "Travel Range:");

    // -1 selects nothing and changes nothing else.
    page.selectStageType(-1);
    EXPECT_EQ(stateOf(page.CboObjectType), (BoxState{"", -1}));
    EXPECT_TRUE(page.CboRunUnit->isEnabled());
    EXPECT_EQ(page.CboPitch->currentText(), "None");
}

// ---- Settings page: filling from the record --------------------------------

namespace {

// A translation stage in millimetres with screw lead 4, ratio 180 and travel 100. The other
// records are built from it.
AxisRecord translationStage()
{
    AxisRecord record;
    record.intObjectType = TranslationStage;
    record.intRunUnit = MillimetreUnit;
    record.MotorAngle = 0;
    record.XiFen = 0;
    record.Pitch = 4.0;
    record.dblLoadedPitch = 4.0;
    record.ChuanDongVal = 180;
    record.dblTravel = 100.0;
    return record;
}

} // namespace

TEST(SettingsPage, ShowAxisParametersNormalisesAndFills)
{
    struct Case {
        const char* name;
        AxisRecord record;
        // Expected record fields after normalisation.
        double pitch;
        std::int16_t ratio;
        double travel;
        // Expected boxes.
        BoxState runUnit, motorAngle, pitchBox, ratioBox, xiFen, travelBox, lowTravel, highTravel;
    };
    AxisRecord translation = translationStage();
    AxisRecord rotary = translationStage();
    rotary.intObjectType = RotaryStage;
    rotary.intRunUnit = DegreeUnit;
    rotary.MotorAngle = 1;
    rotary.XiFen = 3;
    rotary.dblLoadedPitch = 1.5;
    rotary.ChuanDongVal = 72;
    rotary.dblTravel = 360.0;
    AxisRecord goniometer = rotary;
    goniometer.intObjectType = GoniometerStage;
    goniometer.dblTravel = 12.5;
    goniometer.lngZeroPos = 10000;
    goniometer.lngLowTravel = 10;
    goniometer.lngHighTravel = -15;
    AxisRecord labJack = translationStage();
    labJack.intObjectType = LabJack;
    labJack.intRunUnit = StepUnit;
    labJack.Pitch = 0.5;
    labJack.dblLoadedPitch = 0.5;
    labJack.ChuanDongVal = 6;
    labJack.dblTravel = 0.125;

    // The record is normalised by stage type. The translation stage keeps its pitch of 4 and has
    // its ratio set to 0, shown as an unselected "0". The rotary stage has its pitch and travel
    // set to 0 and keeps its ratio of 72. The goniometer with a zero keeps a travel of 12.5, and
    // its low travel "10" selects entry 0 while "-15" selects nothing. The lab jack keeps all
    // three, and its ratio 6 is entry 7.
    const std::vector<Case> cases{
        {"translation", translation, 4.0, 0, 100.0, {"mm", 0}, {"1.8", 0}, {"4", 4}, {"0", -1}, {"8", 0},
         {"100", 1}, {"0", -1}, {"0", -1}},
        {"rotary", rotary, 0.0, 72, 0.0, {"Degree", 1}, {"0.9", 1}, {"1.5", 3}, {"72", 1}, {"1", 3}, {"0", -1},
         {"0", -1}, {"0", -1}},
        {"goniometer with zero", goniometer, 0.0, 72, 12.5, {"Degree", 1}, {"0.9", 1}, {"1.5", 3}, {"72", 1},
         {"1", 3}, {"12.5", -1}, {"10", 0}, {"-15", -1}},
        {"lab jack", labJack, 0.5, 6, 0.125, {"Step", 2}, {"1.8", 0}, {"0.5", 1}, {"6", 7}, {"8", 0},
         {"0.125", -1}, {"0", -1}, {"0", -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsPage page(0);
        page.applyLanguage(true);
        AxisRecord record = c.record;
        page.showAxisParameters(record);
        EXPECT_EQ(record.Pitch, c.pitch);
        EXPECT_EQ(record.ChuanDongVal, c.ratio);
        EXPECT_EQ(record.dblTravel, c.travel);
        // Normalisation leaves dblLoadedPitch as it was.
        EXPECT_EQ(record.dblLoadedPitch, c.record.dblLoadedPitch);
        EXPECT_EQ(stateOf(page.CboObjectType).selection, c.record.intObjectType);
        EXPECT_EQ(stateOf(page.CboRunUnit), c.runUnit);
        EXPECT_EQ(stateOf(page.CboMotorAngle), c.motorAngle);
        EXPECT_EQ(stateOf(page.CboPitch), c.pitchBox);
        EXPECT_EQ(stateOf(page.CboChuanDong), c.ratioBox);
        EXPECT_EQ(stateOf(page.CboXiFen), c.xiFen);
        EXPECT_EQ(stateOf(page.CboTravel), c.travelBox);
        EXPECT_EQ(stateOf(page.CboLowTravel), c.lowTravel);
        EXPECT_EQ(stateOf(page.CboHighTravel), c.highTravel);
    }
}

TEST(SettingsPage, ShowAxisParametersSkipsValuesTheBoxesCannotShow)
{
    SettingsPage page(0);
    page.applyLanguage(true);
    AxisRecord record = translationStage();
    page.showAxisParameters(record);

    // An unknown run unit of 3 and a motor angle of 2 leave those boxes at their earlier
    // selections. A subdivision of -1 empties its box, and a travel of 250 selects entry 2.
    record.intRunUnit = 3;
    record.MotorAngle = 2;
    record.XiFen = -1;
    record.dblTravel = 250.0;
    page.showAxisParameters(record);
    EXPECT_EQ(stateOf(page.CboRunUnit), (BoxState{"mm", 0}));
    EXPECT_EQ(stateOf(page.CboMotorAngle), (BoxState{"1.8", 0}));
    EXPECT_EQ(stateOf(page.CboXiFen), (BoxState{"", -1}));
    EXPECT_EQ(stateOf(page.CboTravel), (BoxState{"250", 2}));
}

TEST(SettingsPage, ShowAxisParametersWithoutStageEmptiesTheTexts)
{
    // 0 is no stage, while -1 and 9 lie outside the type list.
    for (std::int16_t type : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{9}}) {
        SCOPED_TRACE(type);
        SettingsPage page(0);
        page.applyLanguage(true);
        AxisRecord configured = translationStage();
        page.showAxisParameters(configured);

        AxisRecord record = translationStage();
        record.intObjectType = type;
        page.showAxisParameters(record);

        EXPECT_EQ(record.ChuanDongVal, 180); // no normalisation without a stage
        // For a type outside the list, the stage-type box keeps the earlier translation stage and
        // the run unit stays enabled. Only type 0 selects "None" and disables the box.
        EXPECT_EQ(selectionOf(page.CboObjectType), type == NoStage ? 0 : TranslationStage);
        for (QComboBox* box : {page.CboRunUnit, page.CboPitch, page.CboChuanDong, page.CboTravel})
            EXPECT_EQ(stateOf(box), (BoxState{"", -1})) << box->objectName().toStdString();
        // The pick-only boxes keep their first entries through this call.
        EXPECT_EQ(stateOf(page.CboMotorAngle), (BoxState{"1.8", 0}));
        EXPECT_EQ(stateOf(page.CboXiFen), (BoxState{"8", 0}));
        EXPECT_EQ(page.CboRunUnit->isEnabled(), type != NoStage);
    }
}

// ---- Settings page: language -----------------------------------------------

TEST(SettingsPage, LanguageRewritesCaptionsListsAndPlaces)
{
    SettingsPage page(4);
    page.selectStageType(TranslationStage);

    page.applyLanguage(true);
    EXPECT_EQ(page.Label1->text(), "T1-Axis Parameters Settings");
    EXPECT_EQ(page.Label8->text(), "Screw  Lead(Linear Stage):");
    // English and Chinese place Label8 differently: 2900 twips down and 480 high in English, 3005
    // down and 240 high in Chinese.
    EXPECT_EQ(page.Label8->geometry(), twipsRect(1020, 2900, 1965, 480));
    EXPECT_EQ(page.Label10->geometry(), twipsRect(1020, 3400, 1965, 480));
    EXPECT_EQ(page.LabLowTrave->geometry(), twipsRect(315, 3990, 1170, 465));
    EXPECT_EQ(page.LabHighTrave->text(), "Positive Travel Range");
    EXPECT_EQ(page.LabTrave->text(), "Travel Range:");
    EXPECT_EQ(page.CmdApply->text(), "Apply");
    EXPECT_EQ(entriesOf(page.CboObjectType),
              QStringList({"None", "Translation Stage", "Rotary Stage", "Goniometer Stage", "Lab Jack"}));
    EXPECT_EQ(entriesOf(page.CboRunUnit), QStringList({"mm", "Degree", "Step"}));
    EXPECT_EQ(page.CboPitch->itemText(0), "None");
    EXPECT_EQ(page.CboChuanDong->itemText(0), "None");
    EXPECT_EQ(stateOf(page.CboObjectType), (BoxState{"None", 0}));
    // The page was set to a translation stage while still in Chinese, yet after switching to
    // English the stage type reads "None" and the run unit is disabled.
    EXPECT_FALSE(page.CboRunUnit->isEnabled());
    EXPECT_EQ(page.Label1->font().family(), "Arial");
    EXPECT_EQ(page.Label1->font().pointSize(), 12);
    EXPECT_TRUE(page.Label1->font().bold());

    page.applyLanguage(false);
    EXPECT_EQ(page.Label1->text(), "控制器T1轴参数设置");
    EXPECT_EQ(page.Label5->text(), "电移台类型选择：");
    EXPECT_EQ(page.LabTrave->text(), "行      程：");
    EXPECT_EQ(page.Label8->geometry(), twipsRect(1020, 3005, 1965, 240));
    EXPECT_EQ(page.LabHighTrave->geometry(), twipsRect(2910, 4110, 1170, 240));
    EXPECT_EQ(entriesOf(page.CboRunUnit), QStringList({"毫米", "度", "步"}));
    EXPECT_EQ(page.CboChuanDong->itemText(0), "无");
    // Switching to Chinese empties the run unit, pitch and ratio boxes, both text and selection.
    // The motor-angle list stays the same in both languages.
    for (QComboBox* box : {page.CboRunUnit, page.CboPitch, page.CboChuanDong})
        EXPECT_EQ(stateOf(box), (BoxState{"", -1})) << box->objectName().toStdString();
    EXPECT_EQ(entriesOf(page.CboMotorAngle), QStringList({"1.8", "0.9"}));
    EXPECT_EQ(page.Label1->font().family(), "宋体");
}

TEST(SettingsPage, ReferenceZeroTravelRows)
{
    SettingsPage page(3);
    page.applyLanguage(true);
    page.selectStageType(GoniometerStage);
    page.showReferenceZeroTravelRows();
    EXPECT_TRUE(page.CboTravel->isHidden());
    // Here the goniometer shows the reference-zero rows, with "10" and "15" as the positive travel
    // entries.
    EXPECT_EQ(entriesOf(page.CboHighTravel), QStringList({"10", "15"}));

    page.showTravelWithoutReferenceZero();
    // This caption has no colon, unlike the "Travel Range(Degree):" set by the stage-type
    // selection.
    EXPECT_EQ(page.LabTrave->text(), "Travel Range(Degree)");
    EXPECT_EQ(entriesOf(page.CboTravel), QStringList({"25", "35"}));
    EXPECT_FALSE(page.CboTravel->isHidden());
    EXPECT_TRUE(page.LabLowTrave->isHidden());
}

TEST(SettingsPage, LeavingACheckedBoxIsReported)
{
    std::vector<QComboBox*> leaving;
    SettingsPage page(0);
    // A lab jack enables every checked box, so none of them passes the focus on because it is
    // disabled.
    page.selectStageType(LabJack); // every checked box is enabled
    page.resize(425, 409);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    // Records each box the page reports as left.
    QObject::connect(&page, &SettingsPage::leavingBox, [&leaving](QComboBox* box) { leaving.push_back(box); });

    page.CboTravel->setFocus(Qt::MouseFocusReason);
    page.CboChuanDong->setFocus(Qt::TabFocusReason);   // the travel is left
    page.CboRunUnit->setFocus(Qt::MouseFocusReason);   // the ratio is left
    page.CboPitch->setFocus(Qt::MouseFocusReason);     // the running unit is not checked
    page.CboPitch->showPopup();                        // its own list is no leaving
    page.CboPitch->hidePopup();
    page.CboPitch->setEnabled(false);                  // a disabled box hands the focus on
    // Only the travel and ratio boxes are reported. Leaving the run unit, opening and closing a
    // box's own list, and disabling the focused box report nothing.
    EXPECT_EQ(leaving, (std::vector<QComboBox*>{page.CboTravel, page.CboChuanDong}));

    // A handler that keeps the focus in the box: it never left, and the
    // box the focus was going to was never entered, so it is not left either.
    page.CboRunUnit->setFocus(Qt::MouseFocusReason);
    leaving.clear();
    // Added alongside the recording handler, it puts the focus back into the box being left. Both
    // handlers run, so the travel box is recorded once and keeps the focus.
    QObject::connect(&page, &SettingsPage::leavingBox, &page, [](QComboBox* box) { box->setFocus(); });
    page.CboTravel->setFocus(Qt::MouseFocusReason);
    page.CboChuanDong->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(page.CboTravel->hasFocus());
    EXPECT_EQ(leaving, (std::vector<QComboBox*>{page.CboTravel}));
    // Drops both handlers, so they cannot fire as the page is destroyed.
    QObject::disconnect(&page, &SettingsPage::leavingBox, nullptr, nullptr);
}

// ---- List boxes ---------------------------------------------------------------

// A list box that takes typed text is made without the editable box's
// completer and drop-down list, which it builds when it first opens; once
// open it is the box that setEditable(true) makes, less the completer.
TEST(ListBoxes, TypedTextBoxIsAnEditableBoxWithoutCompleter)
{
    QWidget window;
    // A typed-text list box made by the helper, compared below with a plain QComboBox set up by
    // hand.
    QComboBox* box = createListBox(&window, ListKind::TypedTextAccepted, QStringLiteral("typed"));
    auto* reference = new QComboBox(&window);
    // The reference is built to match: 12 visible items, editable, and its completer removed.
    reference->setMaxVisibleItems(12);
    reference->setEditable(true);
    reference->setCompleter(nullptr);
    const QStringList entries{"50", "100", "250"};
    for (QComboBox* b : {box, reference}) {
        fillList(b, entries);
        b->resize(120, 24);
    }
    window.show();

    EXPECT_TRUE(box->isEditable());
    EXPECT_EQ(box->completer(), nullptr);
    EXPECT_EQ(box->lineEdit()->completer(), nullptr);
    EXPECT_EQ(box->lineEdit()->hasFrame(), reference->lineEdit()->hasFrame());
    EXPECT_EQ(box->lineEdit()->focusProxy(), box);
    EXPECT_EQ(box->focusPolicy(), reference->focusPolicy());
    EXPECT_EQ(box->lineEdit()->palette(), reference->lineEdit()->palette());
    for (QComboBox* b : {box, reference}) {
        // The drop-down list is built when it first opens, so the two views are compared only once
        // both are exposed.
        b->showPopup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(b->view()->window()));
    }
    const QAbstractItemView* view = box->view();
    const QAbstractItemView* referenceView = reference->view();
    EXPECT_STREQ(view->itemDelegate()->metaObject()->className(),
                 referenceView->itemDelegate()->metaObject()->className());
    EXPECT_EQ(view->verticalScrollBarPolicy(), referenceView->verticalScrollBarPolicy());
    EXPECT_EQ(view->hasMouseTracking(), referenceView->hasMouseTracking());
    // Equal popup sizes show that the entries, visible count and width make the same list in both
    // boxes.
    EXPECT_EQ(view->window()->size(), referenceView->window()->size());
    EXPECT_EQ(view->model()->rowCount(), 3);
    for (QComboBox* b : {box, reference})
        b->hidePopup();
}

// ---- Typefaces ---------------------------------------------------------------

TEST(Fonts, FamilyChangesOtherAttributesStay)
{
    QWidget root;
    auto* button = new QPushButton(&root);
    auto* label = new QLabel(&root);
    QFont big = label->font();
    big.setPointSize(15);
    big.setItalic(true);
    label->setFont(big);
    auto* tabs = new QTabWidget(&root);

    // Only the typeface family changes. It reaches every widget below the root, and the label's 15
    // points and italics remain.
    applyCaptionFamily(&root, true);
    EXPECT_EQ(button->font().family(), "Arial");
    EXPECT_EQ(tabs->font().family(), "Arial");
    EXPECT_EQ(label->font().family(), "Arial");
    EXPECT_EQ(label->font().pointSize(), 15);
    EXPECT_TRUE(label->font().italic());

    applyCaptionFamily(&root, false);
    EXPECT_EQ(label->font().family(), "宋体");
    EXPECT_EQ(label->font().pointSize(), 15);
    // Where the named typefaces are missing, a substitute draws the text.
    EXPECT_FALSE(QFont::substitutes("Arial").isEmpty());
    EXPECT_FALSE(QFont::substitutes("宋体").isEmpty());
}
