/*
 * Turns a MotionReport into one JSON Lines entry and back. motionLogLine appends the keys by hand
 * in the order of kKeys, mapping enums to words through the word tables and times to UTC ISO text.
 * parseMotionLogLine parses with QJsonDocument and rejects an object missing any kKeys key or
 * holding a value of the wrong JSON type. It then maps words and times back. The optional
 * compensation key is written only when nonzero, and a non-finite position goes out as null and
 * comes back as NaN.
 */
#include "motionlogline.h"

#include "positionunit.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

namespace orvane::journal {
namespace {

using tarnix::MotionCause;
using tarnix::MotionKind;
using tarnix::MotionOutcome;
using tarnix::MotionReport;

// Pairs each enum value with its log word; the order matters only for wordOf's fallback to the
// first entry.
template <typename Enum, std::size_t N>
using WordTable = std::array<std::pair<Enum, QLatin1String>, N>;

const WordTable<MotionKind, 2> kKinds{{{MotionKind::Move, QLatin1String("move")},
                                       {MotionKind::Homing, QLatin1String("homing")}}};
const WordTable<MotionOutcome, 4> kOutcomes{{{MotionOutcome::Done, QLatin1String("done")},
                                             {MotionOutcome::Stopped, QLatin1String("stopped")},
                                             {MotionOutcome::Failed, QLatin1String("failed")},
                                             {MotionOutcome::Refused, QLatin1String("refused")}}};
// None writes an empty word, and valueOf maps that empty word back to None when reading.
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
    // An enum value absent from the table is written as the table's first word, so an unlisted
    // kind is logged as move.
    return table.front().second;
}

template <typename Enum, std::size_t N>
std::optional<Enum> valueOf(const WordTable<Enum, N>& table, const QString& word)
{
    // Exact, case-sensitive match; any other word makes the line fail to parse.
    for (const auto& [entry, text] : table)
        if (word == text)
            return entry;
    return std::nullopt;
}

// "2024-05-01T12:34:56.789Z"
void appendUtc(QByteArray& out, qint64 ms)
{
    using namespace std::chrono;
    // Splitting at floor<days> also handles times before the epoch: -1 ms becomes 23:59:59.999 of
    // the previous day, not a negative clock.
    const sys_time<milliseconds> time{milliseconds(ms)};
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> clock{time - day};
    // 32 bytes hold the 26 quoted characters of a four-digit year plus the terminator.
    char text[32];
    const int length = std::snprintf(text, sizeof text, "\"%04d-%02u-%02uT%02d:%02d:%02d.%03dZ\"", int(date.year()),
                                     unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                                     int(clock.minutes().count()), int(clock.seconds().count()),
                                     int(clock.subseconds().count()));
    out.append(text, length);
}

// A JSON string: quotes, backslashes and control characters escaped, the
// rest as UTF-8.
void appendString(QByteArray& out, QStringView text)
{
    out += '"';
    // Works on the UTF-8 bytes: every byte of a multi-byte character is 0x80 or above, so only
    // ASCII quotes, backslashes and control characters are escaped.
    for (const char byte : text.toUtf8()) {
        const auto code = static_cast<unsigned char>(byte);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += byte;
        } else if (code < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
            out += escaped;
        } else {
            out += byte;
        }
    }
    out += '"';
}

// A word of the tables: plain letters and hyphens.
void appendWord(QByteArray& out, QLatin1String word)
{
    // Nothing is escaped here; the words come from the fixed tables and unitWord.
    out += '"';
    out.append(word.data(), word.size());
    out += '"';
}

// A JSON number; a value that is no finite number is null.
void appendNumber(QByteArray& out, double value)
{
    // Shortest precision gives the fewest digits that still read back as the same double, so 0.1
    // is written as 0.1.
    if (std::isfinite(value))
        out += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    else
        out += "null";
}

// The next key of an entry, with its comma.
void appendKey(QByteArray& out, const char* key)
{
    // A size above 1 means a key already follows the opening brace, so this key is preceded by a
    // comma.
    out += out.size() > 1 ? ",\"" : "\"";
    out += key;
    out += "\":";
}

std::optional<qint64> utcMs(const QJsonValue& value)
{
    // A value that is not a string, or text that is not a valid ISO time, gives no time and so
    // rejects the line.
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toMSecsSinceEpoch();
}

// As the remote protocol spells them.
QLatin1String unitWord(std::int16_t stageType)
{
    // A stage type with no unit is written as the empty word.
    switch (unitOfStage(stageType)) {
    case PositionUnit::Millimetre:
        return QLatin1String("mm");
    case PositionUnit::Degree:
        return QLatin1String("deg");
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
    // Written by hand, in the order of kKeys: an entry is written after every
    // motion on the window's thread, and a JSON document costs several times
    // more.
    QByteArray line;
    // Room is reserved up front; a longer line still grows as needed.
    line.reserve(400);
    line += '{';
    appendKey(line, "time");
    appendUtc(line, report.endedMs);
    appendKey(line, "started");
    appendUtc(line, report.startedMs);
    const std::pair<const char*, qint64> counts[] = {{"port", report.port},
                                                     {"axis", report.axis}};
    for (const auto& [key, value] : counts) {
        appendKey(line, key);
        line += QByteArray::number(value);
    }
    appendKey(line, "kind");
    appendWord(line, wordOf(kKinds, report.kind));
    const std::pair<const char*, qint64> steps[] = {{"requested", report.requested},
                                                    {"steps_before", report.stepsBefore},
                                                    {"steps_after", report.stepsAfter}};
    for (const auto& [key, value] : steps) {
        appendKey(line, key);
        line += QByteArray::number(value);
    }
    appendKey(line, "position_before");
    appendNumber(line, report.positionBefore);
    appendKey(line, "position_after");
    appendNumber(line, report.positionAfter);
    appendKey(line, "unit");
    appendWord(line, unitWord(report.stageType));
    appendKey(line, "stage");
    // stage and speed are written as integers; on reading, speed is narrowed back to int16.
    line += QByteArray::number(report.stageType);
    appendKey(line, "speed");
    line += QByteArray::number(report.speed);
    appendKey(line, "source");
    appendString(line, report.source);
    appendKey(line, "outcome");
    appendWord(line, wordOf(kOutcomes, report.outcome));
    appendKey(line, "cause");
    appendWord(line, wordOf(kCauses, report.cause));
    appendKey(line, "detail");
    appendString(line, report.detail);
    appendKey(line, "position_read");
    line += report.positionRead ? "true" : "false";
    // Only a move compensated for backlash has the key, so that lines of
    // axes without backlash stay as they were.
    if (report.compensation != 0) {
        appendKey(line, "compensation");
        // Written as an integer and read back with toInt.
        line += QByteArray::number(report.compensation);
    }
    // This is the only raw newline in the line, since appendString escapes every control
    // character.
    line += "}\n";
    return line;
}

std::optional<MotionReport> parseMotionLogLine(QByteArrayView line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
    // Anything but a JSON object, such as an array or a line cut short, is not an entry.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject entry = document.object();
    for (const auto& [key, type] : kKeys) {
        const QJsonValue value = entry.value(QLatin1String(key));
        // A position that was no finite number is written as null.
        const bool unknownPosition = type == QJsonValue::Double && value.isNull() && QByteArrayView(key).startsWith("position_");
        // Only the position_ keys may be null; a null elsewhere, or a missing key (Undefined),
        // rejects the line.
        if (value.type() != type && !unknownPosition)
            return std::nullopt;
    }
    // Types alone are not enough: a string that is not a known word or not a valid time still
    // rejects the line.
    const auto ended = utcMs(entry.value(QLatin1String("time")));
    const auto started = utcMs(entry.value(QLatin1String("started")));
    const auto kind = valueOf(kKinds, entry.value(QLatin1String("kind")).toString());
    const auto outcome = valueOf(kOutcomes, entry.value(QLatin1String("outcome")).toString());
    const auto cause = valueOf(kCauses, entry.value(QLatin1String("cause")).toString());
    if (!ended || !started || !kind || !outcome || !cause)
        return std::nullopt;
    MotionReport report;
    report.startedMs = *started;
    report.endedMs = *ended;
    // port, axis and stage are narrowed to int16 by a cast.
    report.port = std::int16_t(entry.value(QLatin1String("port")).toInt());
    report.axis = std::int16_t(entry.value(QLatin1String("axis")).toInt());
    report.kind = *kind;
    report.requested = entry.value(QLatin1String("requested")).toInt();
    report.stepsBefore = entry.value(QLatin1String("steps_before")).toInt();
    report.stepsAfter = entry.value(QLatin1String("steps_after")).toInt();
    report.positionBefore = entry.value(QLatin1String("position_before")).toDouble(qQNaN());
    report.positionAfter = entry.value(QLatin1String("position_after")).toDouble(qQNaN());
    report.stageType = std::int16_t(entry.value(QLatin1String("stage")).toInt());
    report.speed = std::int16_t(entry.value(QLatin1String("speed")).toInt());
    report.source = entry.value(QLatin1String("source")).toString();
    report.outcome = *outcome;
    report.cause = *cause;
    report.detail = entry.value(QLatin1String("detail")).toString();
    report.positionRead = entry.value(QLatin1String("position_read")).toBool();
    // A missing compensation key reads as 0, the value for which motionLogLine leaves it out.
    report.compensation = entry.value(QLatin1String("compensation")).toInt();
    return report;
}

} // namespace orvane::journal
