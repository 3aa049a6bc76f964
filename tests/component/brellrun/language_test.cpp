// The component's language: every caption, place, typeface and list of both
// tab sets at creation and at every assignment of intLanguage, the unit
// texts of the manual pages, and what a language change leaves alone.

#include "componentfixture.h"
#include "settingspaneldriver.h"

#include "brellrun/componenttesting.h"
#include "logic/axes/axisrecord.h"
#include "logic/link/serialportmap.h"
#include "pages/widgettwips.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <vector>

namespace tarnix::testing {
namespace {

// The port every test in this file connects through.
constexpr int kPort = 3;
// Axis names by index, in the tabs' order.
const char* const kAxisNames[] = {"X", "Y", "Z", "R", "T1", "T2"};

QString captionOf(const QWidget* widget)
{
    // The caption comes from whichever text property the widget kind has; a null widget or any
    // other kind yields "<no caption>", so a comparison fails visibly.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget))
        return frame->title();
    if (const auto* box = qobject_cast<const QLineEdit*>(widget))
        return box->text();
    return QStringLiteral("<no caption>");
}

// One widget's caption in both languages; the widget name gets "_" and the axis number appended.
struct Caption {
    const char* widget;
    const char* english;
    const char* chinese;
};

// Captions that read the same on every axis's pages.
const std::vector<Caption> kCaptions{
    {"Label3", "Increment Mode:", "增量方式："},
    {"Label2", "Target Mode:", "目标方式："},
    {"CmdAbsoluteRun", "Run", "运    行"},
    {"Frame2", "Speed", "速度选择"},
    {"CmdPara", "Settings", "参数设置"},
    {"CmdToZero", "Return to Zero", "归    零"},
    {"CmdStopRun", "Stop", "停    止"},
    {"CmdZeroPort", "Set Zero", "设置零位"},
    {"CmdUnZeroPos", "Cancel Zero", "取消零位"},
    {"Label5", "Stage Type:", "电移台类型选择："},
    {"Label6", "Running Unit:", "运行单位选择："},
    {"Label7", "Stepper Angle:", "电移台电机度数："},
    {"Label9", "Subdivision:", "细分数设定："},
    {"Label8", "Screw  Lead(Linear Stage):", "丝杆导程(平移台)："},
    {"Label10", "Transmission Ratio(Rotary Stage):", "传动比(旋转台)："},
    {"LabTrave", "Travel Range:", "行      程："},
    {"LabLowTrave", "Negative Travel Range", "负 向 行 程："},
    {"LabHighTrave", "Positive Travel Range", "正 向 行 程："},
    {"CmdApply", "Apply", "应用"},
    {"CmdFinish", "Done", "完成"},
    {"CmdExit", "Exit", "退出"},
};

// Labels placed by language: left and width, then top and height in
// English and in Chinese (twips).
struct Place {
    const char* widget;
    int left, width;
    int englishTop, englishHeight;
    int chineseTop, chineseHeight;
};

// Only the top and height depend on the language; left and width stay the same.
const std::vector<Place> kPlaces{
    {"Label3", 120, 1140, 1230, 450, 1380, 195},
    {"Label8", 1020, 1965, 2900, 480, 3005, 240},
    {"Label10", 1020, 1965, 3400, 480, 3550, 240},
    {"LabLowTrave", 315, 1170, 3990, 465, 4110, 240},
    {"LabHighTrave", 2910, 1170, 3990, 465, 4110, 240},
};

struct ListTexts {
    const char* box;
    QStringList english;
    QStringList chinese;
};

// The numeric entries of the pitch and ratio lists read the same in both languages; only their
// first entry changes.
const std::vector<ListTexts> kLists{
    {"CboObjectType",
     {"None", "Translation Stage", "Rotary Stage", "Goniometer Stage", "Lab Jack"},
     {"未连接", "平移台", "旋转台", "角位移台", "升降台"}},
    {"CboRunUnit", {"mm", "Degree", "Step"}, {"毫米", "度", "步"}},
    {"CboPitch", {"None", "0.5", "1", "1.5", "4", "5"}, {"无", "0.5", "1", "1.5", "4", "5"}},
    {"CboChuanDong",
     {"None", "72", "90", "180", "360", "252", "576", "6", "352", "400", "720"},
     {"无", "72", "90", "180", "360", "252", "576", "6", "352", "400", "720"}},
};

// ComponentTest is the first base, so its component exists before PanelDriver is given a reference
// to it.
class LanguageTest : public ComponentTest, protected PanelDriver {
protected:
    LanguageTest() : PanelDriver(component) {}

    QWidget* named(const char* name, int axis) const
    {
        // Widgets are named by base name, "_" and the axis number.
        return widget<QWidget>(QString::fromLatin1(name) + u'_' + QString::number(axis));
    }
    QString caption(const char* name, int axis) const { return captionOf(named(name, axis)); }

    // Every caption, place, list and typeface of every axis in one language.
    void expectLanguage(bool english)
    {
        // The typeface follows the language: Arial for English, 宋体 for Chinese.
        const QString family = english ? QStringLiteral("Arial") : QStringLiteral("宋体");
        for (int axis = 0; axis < 6; ++axis) {
            SCOPED_TRACE(::testing::Message() << "axis " << axis << (english ? " English" : " Chinese"));
            const QString name = QString::fromLatin1(kAxisNames[axis]);
            // For axis X, for example, "X-Axis" in English and "X轴" in Chinese.
            const QString axisCaption = english ? QString(name + "-Axis") : QString(name + "轴");
            EXPECT_EQ(tabs1()->tabText(axis), axisCaption);
            EXPECT_EQ(tabs2()->tabText(axis), axisCaption);
            EXPECT_EQ(caption("txtAxisDisplay", axis), axisCaption);
            // The title puts the axis caption before " Parameters Settings" in English and between
            // "控制器" and "参数设置" in Chinese.
            EXPECT_EQ(caption("Label1", axis),
                      english ? QString(axisCaption + " Parameters Settings")
                              : QString("控制器" + axisCaption + "参数设置"));
            for (const Caption& c : kCaptions)
                EXPECT_EQ(caption(c.widget, axis), QString::fromUtf8(english ? c.english : c.chinese)) << c.widget;
            for (const Place& p : kPlaces) {
                // Places are given in twips and converted to a pixel rectangle for comparison.
                const QRect expected = english ? twipsRect(p.left, p.englishTop, p.width, p.englishHeight)
                                               : twipsRect(p.left, p.chineseTop, p.width, p.chineseHeight);
                EXPECT_EQ(named(p.widget, axis)->geometry(), expected) << p.widget;
            }
            for (const ListTexts& list : kLists) {
                QComboBox* box = this->box(QString::fromLatin1(list.box), axis);
                EXPECT_EQ(entries(box), english ? list.english : list.chinese) << list.box;
            }
            // A sample of widgets of different kinds, checked for the language's typeface.
            for (const char* widgetName : {"CmdStopRun", "Label3", "Frame2", "TxtPosUnit", "cboSpeed", "Label1",
                                           "CboObjectType", "CmdExit", "Frame3"})
                EXPECT_EQ(named(widgetName, axis)->font().family(), family) << widgetName;
        }
        EXPECT_EQ(tabs1()->font().family(), family);
        EXPECT_EQ(tabs2()->font().family(), family);
    }
};

TEST_F(LanguageTest, OnlyOneIsEnglish)
{
    expectLanguage(true); // the component starts in English
    // Codes 0, 2 and -1 all give Chinese; only 1 gives English.
    for (const std::int16_t code : {std::int16_t{0}, std::int16_t{2}, std::int16_t{-1}, std::int16_t{1}}) {
        component.setIntLanguage(code);
        expectLanguage(code == 1);
    }
}

TEST_F(LanguageTest, TheFontsKeepTheirSizeAndWeight)
{
    auto* title = widget<QLabel>(QStringLiteral("Label1_0"));
    auto* position = widget<QLineEdit>(QStringLiteral("TxtPosDisplay_0"));
    const QFont titleFont = title->font();
    const QFont positionFont = position->font();
    component.setIntLanguage(0);
    // Only the typeface changes; point size and weight are kept.
    EXPECT_EQ(title->font().pointSize(), titleFont.pointSize());
    EXPECT_EQ(title->font().bold(), titleFont.bold());
    EXPECT_EQ(position->font().pointSize(), positionFont.pointSize());
    EXPECT_EQ(position->font().bold(), positionFont.bold());
}

TEST_F(LanguageTest, ListsAreRefilledWithStageTypeNoneAndNothingElseSelected)
{
    component.setIntLanguage(0);
    for (int axis = 0; axis < 6; ++axis) {
        // Refilled lists select stage type "None"; without a stage the other lists select nothing
        // and stay disabled.
        EXPECT_EQ(box("CboObjectType", axis)->currentText(), "未连接");
        for (const char* name : {"CboRunUnit", "CboPitch", "CboChuanDong", "CboTravel"}) {
            QComboBox* list = box(QString::fromLatin1(name), axis);
            EXPECT_EQ(list->currentText(), "") << name;
            EXPECT_FALSE(list->isEnabled()) << name;
        }
    }
}

// ---- Unit texts ---------------------------------------------------------------

TEST_F(LanguageTest, UnitTextsBeforeAnyConnection)
{
    // No parameters were ever loaded: the running unit is -1 on every axis.
    for (int axis = 0; axis < 6; ++axis) {
        // A running unit of -1 shows millimetres, with the sample speed text.
        EXPECT_EQ(text(QStringLiteral("TxtPosUnit_%1").arg(axis)), "mm");
        EXPECT_EQ(caption("lblRelativeUnit", axis), "mm");
        EXPECT_EQ(caption("lblAbsoluteUnit", axis), "mm");
        EXPECT_EQ(caption("lblSpeedDisplay", axis), "010.005 mm/s");
    }
    component.setIntLanguage(0);
    // Axis 5 stands for the rest in Chinese.
    EXPECT_EQ(text(QStringLiteral("TxtPosUnit_5")), "毫米");
    EXPECT_EQ(caption("lblAbsoluteUnit", 5), "毫米");
    EXPECT_EQ(caption("lblSpeedDisplay", 5), "010.005 毫米/秒");

    // Chinese again: the unit shown is Chinese already, so the four texts
    // are left as they are.
    auto* speed = widget<QLabel>(QStringLiteral("lblSpeedDisplay_5"));
    // A marker that shows whether the next change rewrites the text.
    speed->setText(QStringLiteral("left alone"));
    // Code 2 is Chinese as well, so the Chinese unit already shown is not rewritten.
    component.setIntLanguage(2);
    EXPECT_EQ(text(QStringLiteral("TxtPosUnit_5")), "毫米");
    EXPECT_EQ(speed->text(), "left alone");
    // English follows the record, whatever is shown.
    component.setIntLanguage(1);
    // English rewrites the text from the record even when it was edited.
    EXPECT_EQ(speed->text(), "010.005 mm/s");
}

TEST_F(LanguageTest, UnitTextsFollowTheRunningUnitBothWays)
{
    ScriptedChannel* channel = installScriptedController();
    // Axis 2 as a lab jack in steps and axis 3 as a goniometer in degrees, written before
    // connecting so both load.
    writeAxisParameters(folder.path(), kPort, 2, labJackInSteps());
    writeAxisParameters(folder.path(), kPort, 3, goniometerInDegrees(0));
    connectScripted(channel, kPort);
    // The records stay loaded after the close.
    component.PortClose(); // without a connection the speed displays show the sample

    component.setIntLanguage(0);
    EXPECT_EQ(text(QStringLiteral("TxtPosUnit_2")), "步"); // not the "步数" of the first list
    EXPECT_EQ(caption("lblRelativeUnit", 2), "步");
    EXPECT_EQ(caption("lblSpeedDisplay", 2), "010.005 步/秒");
    EXPECT_EQ(text(QStringLiteral("TxtPosUnit_3")), "度");
    EXPECT_EQ(caption("lblSpeedDisplay", 3), "010.005 度/秒");
    EXPECT_EQ(text(QStringLiteral("TxtPosUnit_0")), "毫米");

    component.setIntLanguage(1);
    EXPECT_EQ(text(QStringLiteral("TxtPosUnit_2")), "Step");
    EXPECT_EQ(caption("lblAbsoluteUnit", 2), "Step");
    EXPECT_EQ(caption("lblSpeedDisplay", 2), "010.005 Step/s");
    EXPECT_EQ(text(QStringLiteral("TxtPosUnit_3")), "Degree");
    // The English speed unit for degrees is the degree sign, while the position unit is the word
    // "Degree".
    EXPECT_EQ(caption("lblSpeedDisplay", 3), "010.005 °/s");
}

// ---- What a language change leaves alone -------------------------------------------

TEST_F(LanguageTest, ChangeStoresNothingAndShowsTheRecordsAgainOnEditedPages)
{
    ScriptedChannel* channel = installScriptedController();
    // A goniometer with a reference zero of 5000 steps on axis 3.
    writeAxisParameters(folder.path(), kPort, 3, goniometerInDegrees(5000));
    showActive(component);
    connectScripted(channel, kPort);
    // The parameter file read at connection; its bytes must be unchanged by the language change.
    const QString file = QDir(folder.path()).filePath(QStringLiteral("BrellParameter3.ini"));
    QFile parameters(file);
    ASSERT_TRUE(parameters.open(QIODevice::ReadOnly));
    const QByteArray before = parameters.readAll();
    parameters.close();

    // Opens the settings pages, starting on axis 0.
    click(QStringLiteral("CmdPara"), 0);
    // Unsaved edits on two pages.
    pick(box("CboObjectType", 0), "Rotary Stage");
    pick(box("CboRunUnit", 0), "Step");
    tabs2()->setCurrentIndex(3);
    // The Tab key finishes the edit of the high travel on axis 3.
    type(box("CboHighTravel", 3), "14", Qt::Key_Tab);

    // The language change drops the unsaved edits on both pages.
    component.setIntLanguage(0);

    // The pages show the records, in Chinese.
    EXPECT_EQ(box("CboObjectType", 0)->currentText(), "平移台");
    EXPECT_EQ(box("CboRunUnit", 0)->currentText(), "毫米");
    EXPECT_EQ(box("CboTravel", 0)->currentText(), "100");
    // For a translation stage the transmission ratio shows 0 and cannot be edited.
    EXPECT_EQ(box("CboChuanDong", 0)->currentText(), "0");
    EXPECT_FALSE(box("CboChuanDong", 0)->isEnabled());
    EXPECT_EQ(box("CboObjectType", 3)->currentText(), "角位移台");
    // The record's 15 replaces the typed 14.
    EXPECT_EQ(box("CboHighTravel", 3)->currentText(), "15");
    EXPECT_TRUE(box("CboLowTravel", 3)->isVisible());
    EXPECT_EQ(caption("LabTrave", 0), "行程（毫米）:");
    // Records, properties and file as they were.
    EXPECT_EQ(component.intObjectType(0), TranslationStage);
    EXPECT_EQ(component.intRunUnit(0), MillimetreUnit);
    EXPECT_EQ(component.dblTravel(0), 100.0);
    EXPECT_EQ(component.lngHighTravel(3), 15);
    EXPECT_EQ(component.lngZeroPos(3), 5000);
    EXPECT_EQ(component.dblMinDisplace(0), 0.0025);
    ASSERT_TRUE(parameters.open(QIODevice::ReadOnly));
    EXPECT_EQ(parameters.readAll(), before);
    parameters.close();

    // Nothing is left to apply, and leaving does not reconnect.
    click(QStringLiteral("CmdApply"), 3);
    click(QStringLiteral("CmdExit"), 3);
    EXPECT_TRUE(channel->written.isEmpty());
    ASSERT_TRUE(parameters.open(QIODevice::ReadOnly));
    EXPECT_EQ(parameters.readAll(), before);
}

// ---- Pictures of the settings page ---------------------------------------------------

// Writes docs/settings-page-en.png and docs/settings-page-zh.png into the
// folder named by TARNIX_SCREENSHOTS, when it is set.
TEST_F(LanguageTest, PicturesOfAConfiguredSettingsPage)
{
    // The pages are shown before connecting so the picture has laid-out widgets.
    ScriptedChannel* channel = installScriptedController();
    showActive(component);
    connectScripted(channel, kPort);
    click(QStringLiteral("CmdPara"), 0);
    const QString folderName = qEnvironmentVariable("TARNIX_SCREENSHOTS");
    // Code 1 gives the English picture and code 0 the Chinese one.
    for (const auto& [code, suffix] : {std::pair{1, "en"}, std::pair{0, "zh"}}) {
        component.setIntLanguage(std::int16_t(code));
        const QPixmap picture = component.grab();
        // The grab covers the whole component.
        ASSERT_EQ(picture.size(), component.size());
        // Files are written only when the environment variable names a folder; otherwise the test
        // only checks the grab.
        if (!folderName.isEmpty()) {
            EXPECT_TRUE(picture.save(QDir(folderName).filePath(QStringLiteral("settings-page-%1.png").arg(suffix))));
        }
    }
}

} // namespace
} // namespace tarnix::testing
