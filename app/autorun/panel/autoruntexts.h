#pragma once
// Every caption of the auto-run panel in English and Simplified Chinese, and
// the captions that are built from pieces.

#include "bilingual.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::autorun::texts {

using TextPair = tarnix::Bilingual;

// The panel's caption bar.
inline constexpr TextPair kAutoRunPanelCaption{u"AutoRun", u"自动运行"};

// Axis headings of the run area before any unit was chosen.
QString initialAxisHeading(int axis, bool inEnglish);
// Axis names (participation captions, axis cells of the step table).
QString axisName(int axis, bool inEnglish);
// The name of the same axis in the language, for a text that is an axis name
// in either language (the step table's axis cells); any other text as it is.
QString axisNameIn(const QString& name, bool inEnglish);
// Unit list entries as the language routine fills them: mm, degree, step.
QStringList unitEntries(bool inEnglish);
// Axis name with the unit text in brackets, full-width ones in Chinese.
QString axisWithUnit(int axis, const QString& unit, bool inEnglish);

inline constexpr TextPair kLabel5{u"Total Cycle Times", u"总 循 环 次 数："};
inline constexpr TextPair kLabel2{u"Running Axis", u"参与轴"};
inline constexpr TextPair kLabel1{u"Unit", u"运行单位"};
inline constexpr TextPair kLabel4{u"Initial position", u"初始位置"};
inline constexpr TextPair kLblProjectName{u"Project Name:", u"方 案 名 称："};
inline constexpr TextPair kNewProjectName{u"New Project", u"新方案"};
// The project name after a change of language: the default name of the new
// language where the box held the default name of the language left (or at
// start-up, when no language is left), else what the user named it.
QString projectNameAfterSwitch(const QString& shown, std::optional<bool> leftEnglish, bool inEnglish);
inline constexpr TextPair kCmdAdd{u"Add", u"添  加"};
inline constexpr TextPair kCmdInsert{u"Insert", u"插  入"};
inline constexpr TextPair kCmdDelete{u"Delete", u"删  除"};
inline constexpr TextPair kCmdOpenProject{u"Open Project", u"打开方案"};
inline constexpr TextPair kCmdSaveProject{u"Save Project", u"保存方案"};
inline constexpr TextPair kCmdAddProject{u"New Project", u"新增方案"};
inline constexpr TextPair kLabel6{u"Current Cycle Time", u"当 前 循 环 次 数"};
inline constexpr TextPair kLabel7{u"Current Procedure", u"当   前   步   骤"};
inline constexpr TextPair kLabel9{u"Current Running Time", u"当   前   次   数"};
inline constexpr TextPair kCmdBeginAutoRun{u"Run", u"运  行"};
inline constexpr TextPair kCmdPause{u"Pause", u"暂  停"};
inline constexpr TextPair kCmdStop{u"Stop", u"停  止"};
inline constexpr TextPair kCmdComeback{u"Back", u"返  回"};
inline constexpr TextPair kLabel3{u"Total running time:", u"运 行 总 时 间："};
inline constexpr TextPair kStopToolTip{u"Stop the run (Esc)", u"停止运行（Esc）"};

// Step table.
inline constexpr TextPair kGridFormat{
    u"^    Procedures|^  Running Axis|^  Displacement|^  Speed|^  Delay(s)|^  Running Time",
    u"^     步骤|^    运行轴|^    运行距离|^    运行速度|^    延时(秒)|^    循环次数"};
inline constexpr TextPair kFirstStepLabel{u"Procedures 1", u"步骤1"};

} // namespace orvane::autorun::texts
