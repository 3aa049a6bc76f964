/*
 * Serves the axis and speed methods by reading the device's last state and turning it into
 * protocol JSON. methods() binds each handler to this object, with reads open to anyone and zero
 * changes limited to the owner. A zero change validates its parameters, then asks the operations
 * and the device whether it is refused. Only then does it set the zero, and it answers with the
 * axis's fresh description.
 */
#include "axismethods.h"

#include "axisreport.h"
#include "params.h"

#include <limits>

namespace orvane::remote {

std::vector<Method> AxisMethods::methods()
{
    // Each handler captures this, so the AxisMethods object must outlive the method list it
    // returns.
    const auto bind = [this](void (AxisMethods::*handler)(Call&)) {
        return [this, handler](Call& call) { (this->*handler)(call); };
    };
    return {
        {QStringLiteral("axis.read"), Access::Anyone, bind(&AxisMethods::read)},
        {QStringLiteral("axis.describe"), Access::Anyone, bind(&AxisMethods::describe)},
        {QStringLiteral("speed.get"), Access::Anyone, bind(&AxisMethods::speed)},
        {QStringLiteral("zero.set"), Access::Owner, bind(&AxisMethods::setZero)},
        {QStringLiteral("zero.cancel"), Access::Owner, bind(&AxisMethods::cancelZero)},
    };
}

void AxisMethods::read(Call& call)
{
    Params p(call.params, call.english);
    const auto axis = p.axis();
    if (p.failed())
        return call.reply.error(p.error());
    call.reply.result(readAxis(m_context.device, m_context.trust, *axis, m_operations.estimate(*axis)));
}

void AxisMethods::describe(Call& call)
{
    Params p(call.params, call.english);
    const auto axis = p.axis();
    if (p.failed())
        return call.reply.error(p.error());
    call.reply.result(describeAxis(m_context.device, *axis));
}

void AxisMethods::speed(Call& call)
{
    QJsonObject axes;
    for (int i = 0; i < kAxisCount; ++i) {
        const AxisState a = m_context.device.axis(i);
        // Only configured stage types are listed, so axes without a stage are absent from "axes".
        if (a.type >= TranslationStage && a.type <= LabJack)
            axes.insert(axisLetter(i), QJsonObject{{QStringLiteral("speed"), a.speed},
                                                   {QStringLiteral("unit"), unitName(a.runUnit)}});
    }
    call.reply.result(QJsonObject{{QStringLiteral("number"), m_context.device.speedNumber()},
                                  {QStringLiteral("axes"), axes}});
}

void AxisMethods::setZero(Call& call) { changeZero(call, true); }
void AxisMethods::cancelZero(Call& call) { changeZero(call, false); }

void AxisMethods::changeZero(Call& call, bool set)
{
    // The bounds are the int32 range, because setReferenceZero takes int32 values. The casts below
    // therefore cannot overflow once the checks pass.
    constexpr qint64 kLargest = std::numeric_limits<std::int32_t>::max();
    constexpr qint64 kSmallest = std::numeric_limits<std::int32_t>::min();
    Params p(call.params, call.english);
    const auto axis = p.axis();
    if (p.failed())
        return call.reply.error(p.error());
    const AxisState a = m_context.device.axis(*axis);
    // steps defaults to the axis's current step count, and low and high default to -1. A cancel
    // always passes 0 steps and -1 travel.
    const auto steps = set ? p.whole("steps", kSmallest, kLargest, a.steps) : std::optional<qint64>(0);
    const auto low = set ? p.whole("low", 0, kLargest, -1) : std::optional<qint64>(-1);
    const auto high = set ? p.whole("high", 0, kLargest, -1) : std::optional<qint64>(-1);
    if (p.failed())
        return call.reply.error(p.error());
    // Parameter errors are answered before anything else. After them come the operations' refusal
    // (which answers on its own), the device's action refusal, and finally the device call.
    if (m_operations.refusedNow(call))
        return;
    if (const Refusal refusal = m_context.device.actionRefusal(*axis))
        return call.reply.error(refusalError(refusal));
    if (const Refusal refusal = m_context.device.setReferenceZero(*axis, std::int32_t(*steps), std::int32_t(*low),
                                                                  std::int32_t(*high)))
        return call.reply.error(refusalError(refusal));
    // The answer is the description read after the change.
    call.reply.result(describeAxis(m_context.device, *axis));
}

} // namespace orvane::remote
