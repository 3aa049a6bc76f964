/*
 * Builds the protocol's JSON for one axis: its description with stage, unit, limits and reference
 * zero, and its position read. Both functions read the device's AxisState. readAxis adds the
 * position's trust and, while the axis moves, the estimate passed in.
 */
#include "axisreport.h"

#include "params.h"

#include <QJsonArray>
#include <array>

namespace orvane::remote {
namespace {

// An empty unit name becomes JSON null.
QJsonValue orNull(const QString& text) { return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text); }

bool configured(int type) { return type >= TranslationStage && type <= LabJack; }

// The travel in the axis's physical unit and in steps; none for stages
// without limits.
QJsonValue limitsOf(const AxisState& a)
{
    // Rotary stages, and stages without a positive minimum displacement, get null limits.
    const bool limited = a.type == TranslationStage || a.type == GoniometerStage || a.type == LabJack;
    if (!limited || !(a.minDisplace > 0))
        return QJsonValue::Null;
    // A goniometer with a non-zero reference zero gets limits around that zero. For example,
    // zeroPos 1000, lowTravel 10, highTravel 20 and minDisplace 0.005 give -10..20 deg and 1000 -
    // 2000 = -1000 to 1000 + 4000 = 5000 steps. Otherwise the limits are 0..travel; travel 50 mm
    // at 0.01 gives high_steps 5000.
    const bool aroundZero = a.type == GoniometerStage && a.zeroPos != 0;
    const double low = aroundZero ? -double(a.lowTravel) : 0.0;
    const double high = aroundZero ? double(a.highTravel) : a.travel;
    const double zero = aroundZero ? double(a.zeroPos) : 0.0;
    return QJsonObject{{QStringLiteral("low"), low},
                       {QStringLiteral("high"), high},
                       {QStringLiteral("unit"), a.type == GoniometerStage ? QStringLiteral("deg") : QStringLiteral("mm")},
                       {QStringLiteral("low_steps"), zero + low / a.minDisplace},
                       {QStringLiteral("high_steps"), zero + high / a.minDisplace}};
}

} // namespace

QString stageName(int type)
{
    // Any type outside 0 to 4 is named "none".
    static const std::array<const char*, 5> names{"none", "translation", "rotary", "goniometer", "labjack"};
    return QLatin1String(type >= 0 && type < 5 ? names[std::size_t(type)] : "none");
}

QString trustName(Trust trust)
{
    switch (trust) {
    case Trust::Trusted:
        return QStringLiteral("trusted");
    case Trust::Untrusted:
        return QStringLiteral("untrusted");
    case Trust::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QJsonObject describeAxis(const RemoteDevice& device, int axis)
{
    const AxisState a = device.axis(axis);
    return {{QStringLiteral("index"), axis},
            {QStringLiteral("letter"), axisLetter(axis)},
            {QStringLiteral("name"), device.axisName(axis)},
            {QStringLiteral("stage"), stageName(a.type)},
            {QStringLiteral("type"), a.type},
            {QStringLiteral("unit"), orNull(unitName(a.runUnit))},
            {QStringLiteral("min_displacement"), a.minDisplace},
            {QStringLiteral("limits"), limitsOf(a)},
            {QStringLiteral("reference_zero"), a.zeroPos},
            {QStringLiteral("speed"), a.speed},
            {QStringLiteral("configured"), configured(a.type)}};
}

QJsonObject readAxis(const RemoteDevice& device, const PositionTrust& trust, int axis,
                     const std::optional<Estimate>& moving)
{
    const AxisState a = device.axis(axis);
    // In the step unit, position repeats the step count instead of the physical position.
    const bool inSteps = a.runUnit == int(Unit::Step);
    QJsonObject read{{QStringLiteral("axis"), axisLetter(axis)},
                     {QStringLiteral("index"), axis},
                     {QStringLiteral("steps"), a.steps},
                     {QStringLiteral("position"), inSteps ? double(a.steps) : a.position},
                     {QStringLiteral("unit"), orNull(unitName(a.runUnit))},
                     {QStringLiteral("reference_zero"), a.zeroPos},
                     {QStringLiteral("zero_flag"), a.zeroFlag},
                     {QStringLiteral("trust"), trustName(trust.trust(axis))},
                     {QStringLiteral("moving"), moving.has_value()}};
    // The estimated keys appear only while the axis is moving, and follow the same
    // step-or-position choice.
    if (moving) {
        read.insert(QStringLiteral("estimated_steps"), moving->steps);
        read.insert(QStringLiteral("estimated_position"), inSteps ? moving->steps : moving->position);
    }
    return read;
}

} // namespace orvane::remote
