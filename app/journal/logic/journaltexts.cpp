/*
 * Puts motion reports and their parts into English or Chinese words for the journal's log panel
 * and CSV export. logCell picks each column's text from a report, and logCells walks every column
 * in LogColumn order, so both views give the same cells. Kind, outcome, cause and source texts
 * come from bilingual pairs; positions and units follow the stage type through unitOfStage.
 */
#include "journaltexts.h"

#include "motionsource.h"
#include "positionunit.h"

#include <QDateTime>
#include <array>

namespace orvane::journal {
namespace {

using tarnix::MotionCause;
using tarnix::MotionKind;
using tarnix::MotionOutcome;
using tarnix::MotionReport;

// Six labels for axis indexes 0 to 5; axisLabel shows any other index as its number.
constexpr std::array<const char*, 6> kAxisLabels{"X", "Y", "Z", "R", "T1", "T2"};

// In the order of LogColumn.
constexpr Text kColumns[kLogColumns] = {
    {u"Time (UTC)", u"时间（UTC）"},  {u"Port", u"串口"},
    {u"Axis", u"轴"},                {u"Motion", u"运动"},
    {u"Source", u"来源"},            {u"Outcome", u"结果"},
    {u"Steps before", u"起始步数"},   {u"Steps after", u"结束步数"},
    {u"Position before", u"起始位置"}, {u"Position after", u"结束位置"},
    {u"Unit", u"单位"},              {u"Requested", u"指令"},
    {u"Speed", u"速度"},             {u"Detail", u"说明"},
};

Text kindText(MotionKind kind)
{
    // Any kind other than homing is shown as a move.
    return kind == MotionKind::Homing ? Text{u"homing", u"归零"} : Text{u"move", u"移动"};
}

Text outcomeText(MotionOutcome outcome)
{
    switch (outcome) {
    case MotionOutcome::Done:
        return {u"done", u"完成"};
    case MotionOutcome::Stopped:
        return {u"stopped", u"已停止"};
    case MotionOutcome::Failed:
        return {u"failed", u"失败"};
    case MotionOutcome::Refused:
        // Refused ends the switch and takes the return after it, as does a value outside the enum.
        break;
    }
    return {u"refused", u"被拒绝"};
}

std::optional<Text> causeText(MotionCause cause)
{
    switch (cause) {
    case MotionCause::None:
    case MotionCause::Message:
        // None and Message give no cause, so detailText shows the report's detail alone.
        return std::nullopt;
    case MotionCause::Busy:
        return Text{u"the controller was busy", u"控制器忙"};
    case MotionCause::NotSent:
        return Text{u"the command could not be sent", u"命令无法发送"};
    case MotionCause::DeviceLost:
        return Text{u"the device went away", u"设备已断开"};
    case MotionCause::NoAnswer:
        return Text{u"no answer from the controller", u"控制器无应答"};
    case MotionCause::ControllerError:
        return Text{u"the controller answered an error", u"控制器报错"};
    case MotionCause::UnreadableAnswer:
        return Text{u"the position answer could not be read", u"位置应答无法读取"};
    case MotionCause::LinkFailed:
        // LinkFailed ends the switch and takes the return after it, as does a value outside the
        // enum.
        break;
    }
    return Text{u"the link failed", u"通讯故障"};
}

} // namespace

QString detailText(const MotionReport& report, bool english)
{
    const auto cause = causeText(report.cause);
    // With no cause the detail is returned as it is, even when empty.
    if (!cause)
        return report.detail;
    const QString words = cause->in(english);
    if (report.detail.isEmpty())
        return words;
    // A cause and a detail are joined by a colon and space in English, by a full-width colon in
    // Chinese.
    return words + (english ? QStringLiteral(": ") : QStringLiteral("：")) + report.detail;
}

namespace {

// Positions as the manual pages show them: three decimals in millimetres,
// five in degrees.
QString positionText(double position, std::int16_t stageType)
{
    // A stage type of no known unit shows the number in QString::number's default format.
    switch (unitOfStage(stageType)) {
    case PositionUnit::Millimetre:
        return QString::number(position, 'f', 3);
    case PositionUnit::Degree:
        return QString::number(position, 'f', 5);
    case PositionUnit::None:
        break;
    }
    return QString::number(position);
}

} // namespace

QString axisLabel(int axis)
{
    // A negative index or one past the labels shows as the number, e.g. 7 as "7".
    return axis >= 0 && axis < int(kAxisLabels.size()) ? QString::fromLatin1(kAxisLabels[std::size_t(axis)])
                                                        : QString::number(axis);
}

QString axisList(const QList<int>& axes, bool english)
{
    QStringList names;
    for (int axis : axes)
        names << axisLabel(axis);
    // English joins with a comma and space, Chinese with the enumeration comma; an empty list
    // gives an empty string.
    return names.join(english ? QStringLiteral(", ") : QStringLiteral("、"));
}

QStringList logColumns(bool english)
{
    QStringList columns;
    for (const Text& column : kColumns)
        columns << column.in(english);
    return columns;
}

int logColumnCount() { return kLogColumns; }

QString logCell(const MotionReport& report, int column, bool english)
{
    switch (column) {
    case TimeColumn:
        // The report's end time, in milliseconds since the epoch, is shown in UTC to the
        // millisecond.
        return QDateTime::fromMSecsSinceEpoch(report.endedMs, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    case PortColumn:
        return QString::number(report.port);
    case AxisColumn:
        return axisLabel(report.axis);
    case MotionColumn:
        return kindText(report.kind).in(english);
    case SourceColumn:
        return sourceText(report.source, english);
    case OutcomeColumn:
        return outcomeText(report.outcome).in(english);
    case StepsBeforeColumn:
        return QString::number(report.stepsBefore);
    case StepsAfterColumn:
        return QString::number(report.stepsAfter);
    case PositionBeforeColumn:
        return positionText(report.positionBefore, report.stageType);
    case PositionAfterColumn:
        return positionText(report.positionAfter, report.stageType);
    case UnitColumn:
        return unitText(report.stageType, english);
    case RequestedColumn:
        return QString::number(report.requested);
    case SpeedColumn:
        return QString::number(report.speed);
    case DetailColumn:
        return detailText(report, english);
    // A column outside the enum gives an empty cell.
    default:
        return {};
    }
}

QStringList logCells(const MotionReport& report, bool english)
{
    QStringList cells;
    for (int column = 0; column < logColumnCount(); ++column)
        cells << logCell(report, column, english);
    return cells;
}

QString sourceText(const QString& source, bool english)
{
    switch (sourceKind(source)) {
    case SourceKind::Manual:
        return sourceKindText(SourceKind::Manual, english);
    case SourceKind::Script:
        // A script source shows the kind's word followed by everything after the first space of
        // the source.
        return sourceKindText(SourceKind::Script, english) + u' ' + source.section(u' ', 1);
    case SourceKind::Project:
        // Only in Chinese is a project source that projectPlace reads rewritten; in English, or
        // when it does not read, the source is shown as given.
        if (const auto place = projectPlace(source); place && !english) {
            // Cycle 0 marks the initial positioning, which has no step or repetition.
            if (place->cycle == 0)
                return QStringLiteral("方案 %1 初始位置").arg(place->project);
            return QStringLiteral("方案 %1 第%2循环 第%3步 第%4次")
                .arg(place->project)
                .arg(place->cycle)
                .arg(place->step)
                .arg(place->repetition);
        }
        return source;
    case SourceKind::Host:
        break;
    }
    // A tag of another host is shown as it was given.
    return source == QLatin1String(tarnix::kHostSource) ? sourceKindText(SourceKind::Host, english) : source;
}

QString sourceKindText(SourceKind kind, bool english)
{
    // Indexed by the kind's value, so these pairs must follow SourceKind's order.
    constexpr Text kKinds[kSourceKinds] = {{u"manual", u"手动"}, {u"project", u"方案"}, {u"script", u"脚本"}, {u"host", u"主机"}};
    return kKinds[int(kind)].in(english);
}

QString unitText(std::int16_t stageType, bool english)
{
    switch (unitOfStage(stageType)) {
    case PositionUnit::Millimetre:
        return english ? QStringLiteral("mm") : QStringLiteral("毫米");
    case PositionUnit::Degree:
        return english ? QStringLiteral("degree") : QStringLiteral("度");
    case PositionUnit::None:
        break;
    }
    // A stage type of no known unit gives an empty unit.
    return {};
}

} // namespace orvane::journal
