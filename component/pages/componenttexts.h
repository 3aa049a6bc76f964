#pragma once
// Captions and list entries of the component's pages in English and in
// Simplified Chinese: the one table of the component's visible texts.
// Messages stay with the operations that show them.

#include "axiscaption.h"
#include "bilingual.h"
#include "controllerlimits.h"
#include "logic/axes/motionsettings.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

namespace tarnix {


// ---- Manual page -----------------------------------------------------------

inline constexpr Bilingual kIncrementModeCaption{u"Increment Mode:", u"增量方式："};
inline constexpr Bilingual kTargetModeCaption{u"Target Mode:", u"目标方式："};
inline constexpr Bilingual kRunCaption{u"Run", u"运    行"};
inline constexpr Bilingual kSpeedFrameCaption{u"Speed", u"速度选择"};
inline constexpr Bilingual kSettingsButtonCaption{u"Settings", u"参数设置"};
inline constexpr Bilingual kReturnToZeroCaption{u"Return to Zero", u"归    零"};
inline constexpr Bilingual kStopCaption{u"Stop", u"停    止"};
inline constexpr Bilingual kStopToolTip{u"Stop the motion (Esc)", u"停止运动（Esc）"};
inline constexpr Bilingual kSetZeroCaption{u"Set Zero", u"设置零位"};
inline constexpr Bilingual kCancelZeroCaption{u"Cancel Zero", u"取消零位"};

// Designed tooltips of the increment and target boxes; the language
// routine leaves them alone, so they read the same in both languages.
inline constexpr QStringView kIncrementToolTip = u"Increment / 增量";
inline constexpr QStringView kTargetToolTip = u"Target / 目标";

// The unit of a running-unit code, as the position unit box and the unit
// labels show it: "mm" / "毫米", "Degree" / "度", "Step" / "步". Empty for a
// code other than 0 to 2.
QString unitText(std::int16_t runUnit, bool english);

// The speed unit of a running-unit code: "mm/s" / "毫米/秒", "°/s" / "度/秒",
// "Step/s" / "步/秒". Empty for a code other than 0 to 2.
// The tooltip of the manual page's position display naming the axis's soft
// limits and backlash in its unit; empty when none is set.
QString motionSettingsTip(const AxisMotion& motion, std::int16_t runUnit, bool english);

QString speedUnitText(std::int16_t runUnit, bool english);

// The running unit whose English unit text this is; -1 for any other text.
std::int16_t runUnitOfEnglishText(QStringView text);

// The speed display's fixed sample after a language change, until the real
// speed is known: "010.005 " followed by the speed unit.
QString speedSampleText(std::int16_t runUnit, bool english);

// ---- Settings page ---------------------------------------------------------

// Page title: "X-Axis Parameters Settings" / "控制器X轴参数设置".
QString settingsTitle(int axis, bool english);

inline constexpr Bilingual kStageTypeCaption{u"Stage Type:", u"电移台类型选择：", u"电移台类型选择:"};
inline constexpr Bilingual kRunUnitCaption{u"Running Unit:", u"运行单位选择：", u"运行单位选择:"};
inline constexpr Bilingual kStepperAngleCaption{u"Stepper Angle:", u"电移台电机度数：", u"电移台电机度数:"};
inline constexpr Bilingual kSubdivisionCaption{u"Subdivision:", u"细分数设定：", u"细分数设定:"};
inline constexpr Bilingual kScrewLeadCaption{u"Screw  Lead(Linear Stage):", u"丝杆导程(平移台)：",
                                             u"丝杆导程(平移台):"};
inline constexpr Bilingual kRatioCaption{u"Transmission Ratio(Rotary Stage):", u"传动比(旋转台)：",
                                         u"传动比(旋转台):"};
inline constexpr Bilingual kTravelCaption{u"Travel Range:", u"行      程：", u"行      程:"};
inline constexpr Bilingual kNegativeTravelCaption{u"Negative Travel Range", u"负 向 行 程：", u"负 向 行 程:"};
inline constexpr Bilingual kPositiveTravelCaption{u"Positive Travel Range", u"正 向 行 程：", u"正 向 行 程:"};
inline constexpr Bilingual kApplyCaption{u"Apply", u"应用"};
inline constexpr Bilingual kDoneCaption{u"Done", u"完成"};
inline constexpr Bilingual kExitCaption{u"Exit", u"退出"};

// Travel captions written when a stage type is chosen or a reference zero
// is cancelled.
inline constexpr Bilingual kTravelCaptionMillimetre{u"Travel Range(mm):", u"行程（毫米）:"};
inline constexpr Bilingual kTravelCaptionRotary{u"Travel Range:", u"行      程:"};
inline constexpr Bilingual kTravelCaptionDegree{u"Travel Range(Degree):", u"行程（度）:"};
inline constexpr Bilingual kTravelCaptionZeroCancelled{u"Travel Range(Degree)", u"行程（度）"};

// First entry of the screw-lead and ratio lists, and the text those boxes
// get when the stage type makes them meaningless.
inline constexpr Bilingual kNoneText{u"None", u"无"};

// ---- Lists -----------------------------------------------------------------

// Stage types in code order: "None" / "未连接" ... "Lab Jack" / "升降台".
QStringList stageTypeList(bool english);
// Running units in code order: "mm", "Degree", "Step" / "毫米", "度", "步".
QStringList runUnitList(bool english);
// The running-unit list the page is created with: "毫米", "度", "步数".
QStringList runUnitListAtCreation();
QStringList screwLeadList(bool english);
QStringList ratioList(bool english);
QStringList stepperAngleList();
QStringList subdivisionList();
// "0" to "255": list position and speed number coincide.
QStringList speedList();
// Travel lists: millimetres, degrees of a goniometer without reference zero,
// and the negative/positive ranges around a reference zero.
QStringList linearTravelList();
QStringList goniometerTravelList();
QStringList referenceZeroTravelList();

} // namespace tarnix
