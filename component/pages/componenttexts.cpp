/*
 * Holds the bilingual tables of unit, speed-unit and stage-type texts indexed by code, and builds
 * from them and from fixed number lists the captions and list entries of the pages. Lookups by
 * running unit go through isUnitCode, so a code outside the tables yields an empty text, not an
 * out-of-range index. Lists come from two listOf helpers: one copies plain string views, the other
 * takes each Bilingual entry's side for the language.
 */
#include "componenttexts.h"

#include "logic/axes/axisrecord.h"
#include "numbers.h"

#include <array>

namespace tarnix {

namespace {

// Unit and speed-unit texts by running-unit code 0 to 2.
constexpr std::array<Bilingual, 3> kUnitTexts{{
    {u"mm", u"毫米"},
    {u"Degree", u"度"},
    {u"Step", u"步"},
}};
// Same order as kUnitTexts, so one running-unit code indexes both tables.
constexpr std::array<Bilingual, 3> kSpeedUnitTexts{{
    {u"mm/s", u"毫米/秒"},
    {u"°/s", u"度/秒"},
    {u"Step/s", u"步/秒"},
}};

// Entries are in stage-type code order, so a position in stageTypeList equals the code.
constexpr std::array<Bilingual, 5> kStageTypeTexts{{
    {u"None", u"未连接"},
    {u"Translation Stage", u"平移台"},
    {u"Rotary Stage", u"旋转台"},
    {u"Goniometer Stage", u"角位移台"},
    {u"Lab Jack", u"升降台"},
}};

// The trailing space separates the sample from the unit appended by speedSampleText.
constexpr QStringView kSpeedSample = u"010.005 ";

bool isUnitCode(std::int16_t runUnit)
{
    // The bound comes from the table size. A negative code, or any code from 3 up, fails.
    return runUnit >= 0 && runUnit < static_cast<std::int16_t>(kUnitTexts.size());
}

// Copies any range of string views into a list, in order.
template <typename Texts>
QStringList listOf(const Texts& texts)
{
    QStringList list;
    for (QStringView text : texts)
        list << text.toString();
    return list;
}

// Picks the English or Chinese side of each entry, keeping table order.
template <std::size_t N>
QStringList listOf(const std::array<Bilingual, N>& texts, bool english)
{
    QStringList list;
    for (const Bilingual& text : texts)
        list << text.in(english);
    return list;
}

// A list whose first entry is "None" / "无" followed by numbers.
QStringList noneThen(bool english, std::initializer_list<QStringView> numbers)
{
    // "None" takes position 0, so the first number sits at position 1.
    return QStringList{kNoneText.in(english)} + listOf(numbers);
}

} // namespace

QString unitText(std::int16_t runUnit, bool english)
{
    return isUnitCode(runUnit) ? kUnitTexts[static_cast<std::size_t>(runUnit)].in(english) : QString();
}

QString motionSettingsTip(const AxisMotion& motion, std::int16_t runUnit, bool english)
{
    const QString unit = unitText(runUnit, english);
    // With an empty unit, as for a code outside 0 to 2, trimming drops the space that would
    // otherwise trail the number.
    const auto number = [&](double value) { return QString(shortestText(value) + u' ' + unit).trimmed(); };
    QStringList lines;
    // With both limits, one line is written and the unit appears only after the high limit. A
    // single limit gets its own line, and with neither no line is added.
    if (motion.softLow && motion.softHigh)
        lines << (english ? QStringLiteral("Soft limits: %1 to %2") : QStringLiteral("软限位：%1 至 %2"))
                     .arg(shortestText(*motion.softLow), number(*motion.softHigh));
    else if (motion.softLow)
        lines << (english ? QStringLiteral("Low soft limit: %1") : QStringLiteral("软下限：%1")).arg(number(*motion.softLow));
    else if (motion.softHigh)
        lines << (english ? QStringLiteral("High soft limit: %1") : QStringLiteral("软上限：%1")).arg(number(*motion.softHigh));
    if (motion.backlash > 0) {
        // Any approach other than FromAbove is described as reaching targets from below.
        const bool above = motion.approach == Approach::FromAbove;
        lines << (english ? QStringLiteral("Backlash: %1, targets reached from %2").arg(number(motion.backlash),
                                                                                      above ? QStringLiteral("above") : QStringLiteral("below"))
                          : QStringLiteral("反向间隙：%1，从%2到达目标").arg(number(motion.backlash),
                                                                             above ? QStringLiteral("上方") : QStringLiteral("下方")));
    }
    return lines.join(u'\n');
}

QString speedUnitText(std::int16_t runUnit, bool english)
{
    return isUnitCode(runUnit) ? kSpeedUnitTexts[static_cast<std::size_t>(runUnit)].in(english) : QString();
}

std::int16_t runUnitOfEnglishText(QStringView text)
{
    // Only the English side is compared: "Degree" gives 1, while a Chinese unit text finds no
    // match and gives NoRunUnit.
    for (std::size_t unit = 0; unit < kUnitTexts.size(); ++unit)
        if (kUnitTexts[unit].english == text)
            return static_cast<std::int16_t>(unit);
    return NoRunUnit;
}

QString speedSampleText(std::int16_t runUnit, bool english)
{
    return kSpeedSample.toString() + speedUnitText(runUnit, english);
}

QString settingsTitle(int axis, bool english)
{
    const QString caption = axisCaption(axis, english);
    // The Chinese title puts "控制器" before the caption, with no spaces.
    return english ? QString(caption + QStringLiteral(" Parameters Settings"))
                   : QString(QStringLiteral("控制器") + caption + QStringLiteral("参数设置"));
}

QStringList stageTypeList(bool english)
{
    return listOf(kStageTypeTexts, english);
}

QStringList runUnitList(bool english)
{
    return listOf(kUnitTexts, english);
}

QStringList runUnitListAtCreation()
{
    // The list is fixed in Chinese regardless of language, and its step entry differs from the
    // Chinese step text of kUnitTexts.
    return {QStringLiteral("毫米"), QStringLiteral("度"), QStringLiteral("步数")};
}

QStringList screwLeadList(bool english)
{
    return noneThen(english, {u"0.5", u"1", u"1.5", u"4", u"5"});
}

QStringList ratioList(bool english)
{
    return noneThen(english, {u"72", u"90", u"180", u"360", u"252", u"576", u"6", u"352", u"400", u"720"});
}

QStringList stepperAngleList()
{
    return listOf(kStepperAngleTexts);
}

QStringList subdivisionList()
{
    return listOf(kSubdivisionTexts);
}

QStringList speedList()
{
    QStringList list;
    // The loop includes kHighestSpeedNumber, giving 256 entries, each at the position equal to its
    // number.
    for (int speed = 0; speed <= kHighestSpeedNumber; ++speed)
        list << QString::number(speed);
    return list;
}

QStringList linearTravelList()
{
    return listOf(std::initializer_list<QStringView>{u"50", u"100", u"250", u"300", u"400", u"500", u"600", u"850",
                                                     u"1000"});
}

QStringList goniometerTravelList()
{
    return listOf(std::initializer_list<QStringView>{u"25", u"35"});
}

QStringList referenceZeroTravelList()
{
    return listOf(std::initializer_list<QStringView>{u"10", u"15"});
}

} // namespace tarnix
