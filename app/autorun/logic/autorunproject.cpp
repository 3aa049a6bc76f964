/*
 * Supplies the auto-run record's helpers and its bilingual texts: sizing the step storage, reading
 * axis flags, axis names and name lookup, unit list entries and label suffixes, refusals of units
 * that do not fit a stage type, and the standard panel messages. Every language choice goes
 * through pick, so English or Chinese is chosen the same way everywhere.
 */
#include "autorunproject.h"

namespace orvane::autorun {

using tarnix::Message;
using tarnix::MessageButtons;
using tarnix::MessageIcon;

void AutoRunProject::resizeSteps(int count)
{
    // All five field vectors get the same length, so stepsHeld, which measures field 0, holds for
    // every field; a negative count empties them.
    for (auto& field : strSteps)
        field.resize(std::size_t(std::max(count, 0)));
}

bool AutoRunProject::axisFlagged(int index) const
{
    // A flag string shorter than the index counts as unflagged: "101" flags axes 0 and 2 only.
    return index >= 0 && index < strAxisFlags.size() && strAxisFlags[index] == u'1';
}

QString AxisName(int index, int language)
{
    static const char* const english[kAxisCount] = {"X-Axis", "Y-Axis", "Z-Axis", "R-Axis", "T1-Axis", "T2-Axis"};
    static const char* const chinese[kAxisCount] = {"X轴", "Y轴", "Z轴", "R轴", "T1轴", "T2轴"};
    if (index < 0 || index >= kAxisCount)
        return {};
    return pick(language, english[index], chinese[index]);
}

int AxisIndex(const QString& name, int language)
{
    for (int i = 0; i < kAxisCount; ++i)
        if (AxisName(i, language) == name)
            return i;
    // With no match the result falls back to axis 0, so an unknown name cannot be told apart from
    // the first axis.
    return 0;
}

QStringList unitEntries(int language, UnitListKind kind)
{
    if (!isEnglish(language))
        return {QStringLiteral("毫米"), QStringLiteral("度"), QStringLiteral("步")};
    return {QStringLiteral("mm"), QStringLiteral("Degree"),
            kind == UnitListKind::NewProject ? QStringLiteral("step") : QStringLiteral("Step")};
}

QString axisLabel(int index, const QString& unitText, int language)
{
    return isEnglish(language) ? AxisName(index, language) + u'(' + unitText + u')'
                               : AxisName(index, language) + u'（' + unitText + u'）';
}

std::optional<QString> runUnitSuffix(int unit, int language)
{
    switch (unit) {
    case UnitStep:
        return pick(language, "(Step)", "（步）");
    case UnitMillimetre:
        return pick(language, "(mm)", "（毫米）");
    case UnitDegree:
        return pick(language, "(Degree)", "（度）");
    default:
        return std::nullopt;
    }
}

std::optional<Message> unitRefusal(int stageType, int unit, int language)
{
    const char* english = nullptr;
    const char* chinese = nullptr;
    // Only these three pairings are refused; StageNone, StageLabJack and every other combination
    // accept any unit.
    if (stageType == StageTranslation && unit == UnitDegree) {
        english = "The running unit of translation stage can't be degree.";
        chinese = "平移台单位不可为度！";
    } else if (stageType == StageRotary && unit == UnitMillimetre) {
        english = "The running unit of rotary stage can't be millimeter.";
        chinese = "旋转台单位不可为毫米！";
    } else if (stageType == StageGoniometer && unit == UnitMillimetre) {
        english = "The running unit of goniometer stage can't be millimeter.";
        chinese = "角位移台单位不可为毫米！";
    } else {
        return std::nullopt;
    }
    return Message{pick(language, english, chinese), std::nullopt, MessageIcon::None, MessageButtons::Ok};
}

QString newProjectName(int language) { return pick(language, "New Project", "新方案"); }

Message unsavedQuestion(int language)
{
    return Message{pick(language, "The configuration has not been saved, do you want to continue?", "所作修改还未保存，是否继续？"),
                   pick(language, "Question", "询问"), MessageIcon::None, MessageButtons::YesNo};
}

Message noAxisMessage(int language)
{
    return information(pick(language, "Please choose one running axis at least.", "至少要用到一个轴！"));
}

Message information(const QString& text) { return Message{text, QString(), MessageIcon::Information, MessageButtons::Ok}; }

} // namespace orvane::autorun
