/*
 * Keeps the six axis names and start-up headings as English and Chinese pairs, and builds the
 * panel's composed captions from them. The index lookups return an empty string outside 0 to 5.
 */
#include "autoruntexts.h"

#include <array>

namespace orvane::autorun::texts {
namespace {

constexpr std::array<TextPair, 6> kAxisNames{{
    {u"X-Axis", u"X轴"}, {u"Y-Axis", u"Y轴"}, {u"Z-Axis", u"Z轴"},
    {u"R-Axis", u"R轴"}, {u"T1-Axis", u"T1轴"}, {u"T2-Axis", u"T2轴"},
}};

constexpr std::array<TextPair, 6> kInitialHeadings{{
    {u"X-Axis(Step)", u"X轴（步）"}, {u"Y-Axis(None)", u"Y-轴（未用）"}, {u"Z-Axis(None)", u"Z-轴（未用）"},
    {u"R-Axis(None)", u"R-轴（未用）"}, {u"T1-Axis(None)", u"T1-轴（未用）"}, {u"T2-Axis(None)", u"T2-轴（未用）"},
}};

} // namespace

QString initialAxisHeading(int axis, bool inEnglish)
{
    return axis >= 0 && axis < 6 ? kInitialHeadings[std::size_t(axis)].in(inEnglish) : QString();
}

QString axisName(int axis, bool inEnglish)
{
    return axis >= 0 && axis < 6 ? kAxisNames[std::size_t(axis)].in(inEnglish) : QString();
}

// The name is matched against both languages of every pair, so "Y轴" turns into "Y-Axis" in
// English. Text that matches no axis name is returned unchanged.
QString axisNameIn(const QString& name, bool inEnglish)
{
    for (const TextPair& axis : kAxisNames)
        if (name == axis.in(true) || name == axis.in(false))
            return axis.in(inEnglish);
    return name;
}

// For example, leaving English while "New Project" is shown gives "新方案", but a name the user typed
// stays as it is.
QString projectNameAfterSwitch(const QString& shown, std::optional<bool> leftEnglish, bool inEnglish)
{
    if (!leftEnglish || shown == kNewProjectName.in(*leftEnglish))
        return kNewProjectName.in(inEnglish);
    return shown;
}

QStringList unitEntries(bool inEnglish)
{
    if (inEnglish)
        return {QStringLiteral("mm"), QStringLiteral("Degree"), QStringLiteral("Step")};
    return {QStringLiteral("毫米"), QStringLiteral("度"), QStringLiteral("步")};
}

QString axisWithUnit(int axis, const QString& unit, bool inEnglish)
{
    // For example, axis 0 with "毫米" in Chinese gives "X轴（毫米）", and axis 0 with "mm" in English
    // gives "X-Axis(mm)".
    return inEnglish ? axisName(axis, true) + u'(' + unit + u')' : axisName(axis, false) + u'（' + unit + u'）';
}

} // namespace orvane::autorun::texts
