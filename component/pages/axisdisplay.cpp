/*
 * Builds the position and speed display texts of an AxisRecord, choosing the format by its running
 * unit. The forms that return an optional give nothing for a unit outside MillimetreUnit to
 * StepUnit, while positionText formats any unit.
 */
#include "axisdisplay.h"

#include "pages/componenttexts.h"
#include "pages/displayformats.h"

#include <cmath>

namespace tarnix {

QString positionText(const AxisRecord& record)
{
    switch (record.intRunUnit) {
    case StepUnit:
        return zeroPadded(record.lngStep);
    case DegreeUnit:
        return withDecimals(record.dblPos, 5);
    default:
        return withDecimals(record.dblPos, 3);
    }
}

std::optional<QString> connectedPositionText(const AxisRecord& record)
{
    if (record.intRunUnit < MillimetreUnit || record.intRunUnit > StepUnit)
        return std::nullopt;
    return positionText(record);
}

std::optional<QString> speedText(const AxisRecord& record, SpeedForm form, bool english)
{
    const std::int16_t unit = record.intRunUnit;
    if (unit < MillimetreUnit || unit > StepUnit || form == SpeedForm::None)
        return std::nullopt;
    const QString unitText = speedUnitText(unit, english);
    if (form == SpeedForm::AfterChange)
        return paddedThreeDecimals(record.dblSpeed) + QStringLiteral("\r\n") + unitText;
    // At connection, step speeds are rounded to a whole number before zero padding, so 7822.4
    // becomes 7822. Other units keep three decimals, and a space joins the number to its unit.
    const QString number = unit == StepUnit ? zeroPadded(std::llround(record.dblSpeed))
                                            : paddedThreeDecimals(record.dblSpeed);
    return number + u' ' + unitText;
}

} // namespace tarnix
