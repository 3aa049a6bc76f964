/*
 * Turns a request's JSON parameters into checked values. Each reader looks up its member and
 * returns the value when it has the right kind and range; otherwise it records an invalid-params
 * error and returns nothing. Only the first error is kept, so a handler can call several readers
 * in a row and check failed() once at the end. whole and axis build on number, so every whole
 * number gets the same finiteness and range checks before its fraction is judged.
 */
#include "params.h"

#include "remotetexts.h"

#include <QJsonArray>
#include <array>
#include <cmath>

namespace orvane::remote {
namespace {

// The index of a letter is the axis number, and the index of a unit name equals the Unit value, so
// unitFromName can cast the index directly with Unit(i).
constexpr std::array<const char16_t*, kAxisCount> kLetters{u"X", u"Y", u"Z", u"R", u"T1", u"T2"};
constexpr std::array<const char16_t*, 3> kUnitNames{u"mm", u"deg", u"step"};

} // namespace

QString axisLetter(int index)
{
    // An index outside 0 to kAxisCount-1 gives an empty text instead of reading past the array.
    return index >= 0 && index < kAxisCount ? QString::fromUtf16(kLetters[std::size_t(index)]) : QString();
}

std::optional<int> axisFromLetter(const QString& letter)
{
    // Letters match in any case, so "t1" is axis 4; unit names below match only exactly, so "MM"
    // is refused.
    for (int i = 0; i < kAxisCount; ++i)
        if (letter.compare(QString::fromUtf16(kLetters[std::size_t(i)]), Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

QString unitName(int unitCode)
{
    return unitCode >= 0 && unitCode < 3 ? QString::fromUtf16(kUnitNames[std::size_t(unitCode)]) : QString();
}

std::optional<Unit> unitFromName(const QString& name)
{
    for (int i = 0; i < 3; ++i)
        if (name == QString::fromUtf16(kUnitNames[std::size_t(i)]))
            return Unit(i);
    return std::nullopt;
}

void Params::wrongKind(const char* key)
{
    // Only the first error is recorded: a later bad member leaves it in place, so the answer names
    // the first failure, with the key in the "param" data.
    if (!m_error)
        m_error = RpcError{ErrorCode::InvalidParams, texts::kInvalidParam.in(m_english).arg(QLatin1String(key)),
                           QStringLiteral("invalid-params"), {{QStringLiteral("param"), QLatin1String(key)}}};
}

void Params::outOfRange(const char* key)
{
    if (!m_error)
        m_error = RpcError{ErrorCode::InvalidParams, texts::kParamOutOfRange.in(m_english).arg(QLatin1String(key)),
                           QStringLiteral("out-of-range"), {{QStringLiteral("param"), QLatin1String(key)}}};
}

std::optional<int> Params::axis(const char* key)
{
    const QJsonValue value = m_params.value(QLatin1String(key));
    // A string is read as a letter, and an unknown letter is out of range rather than the wrong
    // kind. Any other value goes through whole: 2 or 2.0 is axis 2, 6 is out of range, and 2.5 is
    // refused for its fraction.
    if (value.isString()) {
        if (const auto index = axisFromLetter(value.toString()))
            return index;
        outOfRange(key);
        return std::nullopt;
    }
    if (const auto index = whole(key, 0, kAxisCount - 1))
        return int(*index);
    return std::nullopt;
}

std::optional<double> Params::number(const char* key, double low, double high, std::optional<double> fallback)
{
    const QJsonValue value = m_params.value(QLatin1String(key));
    // Only an absent member takes the fallback. A null or a string is the wrong kind even when a
    // fallback is given, and an absent member with no fallback is reported as the wrong kind.
    if (value.isUndefined() && fallback)
        return fallback;
    if (!value.isDouble()) {
        wrongKind(key);
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number) || number < low || number > high) {
        outOfRange(key);
        return std::nullopt;
    }
    return number;
}

std::optional<qint64> Params::whole(const char* key, qint64 low, qint64 high, std::optional<qint64> fallback)
{
    // Bounds and fallback are passed on as doubles, so the kind and range checks come from number.
    // For example, 3.0 passes and becomes 3, while 3.5 passes the range check and is then refused
    // here as out of range.
    const auto number = this->number(key, double(low), double(high),
                                     fallback ? std::optional<double>(double(*fallback)) : std::nullopt);
    if (!number)
        return std::nullopt;
    if (*number != std::trunc(*number)) {
        outOfRange(key);
        return std::nullopt;
    }
    return qint64(*number);
}

std::optional<QString> Params::text(const char* key, qsizetype maxLength, std::optional<QString> fallback)
{
    const QJsonValue value = m_params.value(QLatin1String(key));
    if (value.isUndefined() && fallback)
        return fallback;
    if (!value.isString()) {
        wrongKind(key);
        return std::nullopt;
    }
    // The length is counted in QString's UTF-16 units, and exactly maxLength is still taken.
    if (value.toString().size() > maxLength) {
        outOfRange(key);
        return std::nullopt;
    }
    return value.toString();
}

std::optional<Unit> Params::unit(const char* key, std::optional<Unit> fallback)
{
    const QJsonValue value = m_params.value(QLatin1String(key));
    // Unlike number and text, an explicit null also takes the fallback here.
    if ((value.isUndefined() || value.isNull()) && fallback)
        return fallback;
    if (!value.isString()) {
        wrongKind(key);
        return std::nullopt;
    }
    if (const auto unit = unitFromName(value.toString()))
        return unit;
    outOfRange(key);
    return std::nullopt;
}

std::optional<QStringList> Params::choices(const char* key, const QStringList& allowed)
{
    const QJsonValue value = m_params.value(QLatin1String(key));
    if (!value.isArray()) {
        wrongKind(key);
        return std::nullopt;
    }
    QStringList chosen;
    for (const QJsonValue& entry : value.toArray()) {
        // One bad entry refuses the whole list. Repeats are dropped and first-seen order is kept:
        // ["a","b","a"] gives ["a","b"]. An empty array gives an empty list.
        if (!entry.isString() || !allowed.contains(entry.toString())) {
            outOfRange(key);
            return std::nullopt;
        }
        if (!chosen.contains(entry.toString()))
            chosen << entry.toString();
    }
    return chosen;
}

} // namespace orvane::remote
