/*
 * Maps an axis index to its caption by adding "-Axis" or "轴" to a fixed name table; an index
 * outside the table gives an empty string.
 */
#include "axiscaption.h"

#include "controllerlimits.h"

#include <QStringView>

#include <array>

namespace tarnix {
namespace {

    constexpr std::array<QStringView, kAxisCount> kAxisNames{u"X", u"Y", u"Z", u"R", u"T1", u"T2"};

} // namespace

QString axisCaption(int axis, bool english)
{
    if (axis < 0 || axis >= kAxisCount)
        return {};
    const QString name = kAxisNames[static_cast<std::size_t>(axis)].toString();
    return english ? name + QStringLiteral("-Axis") : name + QStringLiteral("轴");
}

} // namespace tarnix
