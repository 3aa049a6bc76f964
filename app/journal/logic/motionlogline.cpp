#include "motionlogline.h"

#include "positionunit.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <utility>

namespace orvane::journal {
namespace {

using tarnix::MotionCause;
using tarnix::MotionKind;
using tarnix::MotionOutcome;
using tarnix::MotionReport;

template <typename Enum, std::size_t N>
using WordTable = std::array<std::pair<Enum, QLatin1String>, N>;

const WordTable<MotionKind, 2> kKinds{{{MotionKind::Move, QLatin1String("move")},
                                       {MotionKind::Homing, QLatin1String("homing")}}};
const WordTable<MotionOutcome, 4> kOutcomes{{{MotionOutcome::Done, QLatin1String("done")},
                                             {MotionOutcome::Stopped, QLatin1String("stopped")},
                                             {MotionOutcome::Failed, QLatin1String("failed")},
                                             {MotionOutcome::Refused, QLatin1String("refused")}}};
const WordTable<MotionCause, 9> kCauses{{{MotionCause::None, QLatin1String("")},
                                         {MotionCause::Message, QLatin1String("message")},
                                         {MotionCause::Busy, QLatin1String("busy")},
                                         {MotionCause::NotSent, QLatin1String("not-sent")},
                                         {MotionCause::DeviceLost, QLatin1String("device-lost")},
                                         {MotionCause::NoAnswer, QLatin1String("no-answer")},
                                         {MotionCause::ControllerError, QLatin1String("controller-error")},
                                         {MotionCause::UnreadableAnswer, QLatin1String("unreadable-answer")},
                                         {MotionCause::LinkFailed, QLatin1String("link-failed")}}};

template <typename Enum, std::size_t N>
QLatin1String wordOf(const WordTable<Enum, N>& table, Enum value)
{
    for (const auto& [entry, word] : table)
        if (entry == value)
            return word;
    return table.front().second;
}

template <typename Enum, std::size_t N>
std::optional<Enum> valueOf(const WordTable<Enum, N>& table, const QString& word)
{
    for (const auto& [entry, text] : table)
        if (word == text)
            return entry;
    return std::nullopt;
}

QString utcText(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs); }

std::optional<qint64> utcMs(const QJsonValue& value)
{
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toMSecsSinceEpoch();
}

QLatin1String unitWord(std::int16_t stageType)
{
    switch (unitOfStage(stageType)) {
    case PositionUnit::Millimetre:
        return QLatin1String("mm");
    case PositionUnit::Degree:
        return QLatin1String("degree");
    case PositionUnit::None:
        break;
    }
    return QLatin1String("");
}

// Every key an entry must have, with the kind of its value.
constexpr std::array<std::pair<const char*, QJsonValue::Type>, 18> kKeys{{
    {"time", QJsonValue::String},           {"started", QJsonValue::String},
    {"port", QJsonValue::Double},           {"axis", QJsonValue::Double},
    {"kind", QJsonValue::String},           {"requested", QJsonValue::Double},
    {"steps_before", QJsonValue::Double},   {"steps_after", QJsonValue::Double},
    {"position_before", QJsonValue::Double}, {"position_after", QJsonValue::Double},
    {"unit", QJsonValue::String},           {"stage", QJsonValue::Double},
    {"speed", QJsonValue::Double},          {"source", QJsonValue::String},
    {"outcome", QJsonValue::String},        {"cause", QJsonValue::String},
    {"detail", QJsonValue::String},         {"position_read", QJsonValue::Bool},
}};

} // namespace

QByteArray motionLogLine(const MotionReport& report)
{
    const QJsonObject entry{
        {"time", utcText(report.endedMs)},
        {"started", utcText(report.startedMs)},
        {"port", report.port},
        {"axis", report.axis},
        {"kind", wordOf(kKinds, report.kind)},
        {"requested", report.requested},
        {"steps_before", report.stepsBefore},
        {"steps_after", report.stepsAfter},
        {"position_before", report.positionBefore},
        {"position_after", report.positionAfter},
        {"unit", unitWord(report.stageType)},
        {"stage", report.stageType},
        {"speed", report.speed},
        {"source", report.source},
        {"outcome", wordOf(kOutcomes, report.outcome)},
        {"cause", wordOf(kCauses, report.cause)},
        {"detail", report.detail},
        {"position_read", report.positionRead},
    };
    return QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<MotionReport> parseMotionLogLine(QByteArrayView line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject entry = document.object();
    for (const auto& [key, type] : kKeys)
        if (entry.value(QLatin1String(key)).type() != type)
            return std::nullopt;
    const auto ended = utcMs(entry.value("time"));
    const auto started = utcMs(entry.value("started"));
    const auto kind = valueOf(kKinds, entry.value("kind").toString());
    const auto outcome = valueOf(kOutcomes, entry.value("outcome").toString());
    const auto cause = valueOf(kCauses, entry.value("cause").toString());
    if (!ended || !started || !kind || !outcome || !cause)
        return std::nullopt;
    MotionReport report;
    report.startedMs = *started;
    report.endedMs = *ended;
    report.port = std::int16_t(entry.value("port").toInt());
    report.axis = std::int16_t(entry.value("axis").toInt());
    report.kind = *kind;
    report.requested = entry.value("requested").toInt();
    report.stepsBefore = entry.value("steps_before").toInt();
    report.stepsAfter = entry.value("steps_after").toInt();
    report.positionBefore = entry.value("position_before").toDouble();
    report.positionAfter = entry.value("position_after").toDouble();
    report.stageType = std::int16_t(entry.value("stage").toInt());
    report.speed = std::int16_t(entry.value("speed").toInt());
    report.source = entry.value("source").toString();
    report.outcome = *outcome;
    report.cause = *cause;
    report.detail = entry.value("detail").toString();
    report.positionRead = entry.value("position_read").toBool();
    return report;
}

} // namespace orvane::journal
