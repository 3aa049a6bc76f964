#pragma once
// The auto-run project record, the axis names and the texts of the axis rows.
// Every value of the record is text, exactly as typed or read from a file;
// numbers are converted where they are used.

#include "bilingual.h"
#include "controllerlimits.h"

#include <tarnix/messagepresenter.h>

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace orvane::autorun {

using tarnix::kAxisCount;
inline constexpr int kStepFields = 5;

// Step fields, the first index of strSteps.
enum StepField { StepAxis = 0, StepDisplacement = 1, StepSpeed = 2, StepDelay = 3, StepRunningTime = 4 };

// Running units: list position in the unit lists = code in the record.
enum RunUnit { UnitMillimetre = 0, UnitDegree = 1, UnitStep = 2 };

// Stage types of the component.
enum StageType { StageNone = 0, StageTranslation = 1, StageRotary = 2, StageGoniometer = 3, StageLabJack = 4 };

struct AutoRunProject {
    QString strProjectName;
    QString strAxisFlags;
    QString strTotalCycles;
    std::array<QString, kAxisCount> strStartPos;
    std::array<QString, kAxisCount> strUnit;
    QString strStepCount;
    // strSteps[field][step]
    std::array<std::vector<QString>, kStepFields> strSteps;

    int stepsHeld() const { return int(strSteps[0].size()); }
    void resizeSteps(int count);
    // Whether the flag of axis `index` in strAxisFlags is "1".
    bool axisFlagged(int index) const;

    bool operator==(const AutoRunProject&) const = default;
};

// The application language: 1 English, anything else Simplified Chinese.
using tarnix::isEnglish;
inline QString pick(int language, const char* english, const char* chinese)
{
    return isEnglish(language) ? QString::fromUtf8(english) : QString::fromUtf8(chinese);
}

// Name of axis 0 to 5 in the language; an empty text for any other index.
QString AxisName(int index, int language);
// First axis whose name in the language equals the text exactly; 0 when none does.
int AxisIndex(const QString& name, int language);

// The three unit list entries. New Project fills "step" in lower case where
// the language switch writes "Step".
enum class UnitListKind { NewProject, LanguageSwitch };
QStringList unitEntries(int language, UnitListKind kind);

// Axis name followed by the unit text in brackets: "X-Axis(mm)", "X轴（步）".
QString axisLabel(int index, const QString& unitText, int language);

// Suffix of the run panel's axis label for a unit code: "(Step)", "（毫米）";
// nothing for other codes.
std::optional<QString> runUnitSuffix(int unit, int language);

// The refusal of a unit that does not fit the stage type, if any.
std::optional<tarnix::Message> unitRefusal(int stageType, int unit, int language);

// Default project name.
QString newProjectName(int language);

// Messages of the project panel.
tarnix::Message unsavedQuestion(int language);
tarnix::Message noAxisMessage(int language);

// Information message with an empty title, the form of most auto-run messages.
tarnix::Message information(const QString& text);

} // namespace orvane::autorun
