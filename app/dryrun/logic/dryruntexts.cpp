/*
 * Builds every text the dry run shows, in English or Simplified Chinese as isEnglish and pick
 * choose. reportTexts is the dialog's entry point: from one DryRunReport it makes the verdict
 * (through verdictOf), the rounded duration, the travel of each axis, the command count and the
 * rehearsal summary. The texts for findings, verdicts and rehearsal outcomes use reachedText to
 * say where a run was. The Message builders give the reasons a dry run does not start, and
 * remainingText and expectedEndText serve the displays of a real run.
 */
#include "dryruntexts.h"

#include "duration.h"
#include "verdict.h"

#include "autorunproject.h"
#include "numbertext.h"

#include <tarnix/linktimeouts.h>

#include <QStringList>

namespace orvane::dryrun {

using autorun::AxisName;
using autorun::isEnglish;
using autorun::pick;

QString reachedText(const RunPoint& p, int language)
{
    // Cycle 0 stands for the moves to the initial positions before the first cycle, so the axis is
    // named instead of a cycle, procedure and running time.
    if (p.cycle == 0)
        return isEnglish(language) ? QStringLiteral("while %1 moves to its initial position").arg(AxisName(p.axis, language))
                                   : QStringLiteral("%1移动到起始位置时").arg(AxisName(p.axis, language));
    return isEnglish(language)
               ? QStringLiteral("at cycle %1, procedure %2, running time %3").arg(p.cycle).arg(p.step).arg(p.repetition)
               : QStringLiteral("在第%1次循环、步骤%2、第%3次运行时").arg(p.cycle).arg(p.step).arg(p.repetition);
}

// Builds one sentence per kind of finding, naming the axis and the place that reachedText gives.
QString findingText(const Finding& f, int language)
{
    const bool e = isEnglish(language);
    const QString axis = AxisName(f.where.axis, language);
    const QString at = reachedText(f.where, language);
    switch (f.kind) {
    case Finding::ErrorAnswer:
        // Error code 1 is told as a hardware limit, with the step reached and the step expected;
        // any other code gives only its number.
        if (f.errorCode == 1)
            return e ? QStringLiteral("%1 reached a hardware limit (ERR1) %2: it stopped at step %3 instead of %4.")
                           .arg(axis, at).arg(f.reached).arg(f.expected)
                     : QStringLiteral("%1%2到达硬件限位（ERR1）：停在第%3步，而不是第%4步。")
                           .arg(axis, at).arg(f.reached).arg(f.expected);
        // The first arg fills %1 with the code and the second fills %2 with the place, so the
        // Chinese text can put the place first.
        return e ? QStringLiteral("The controller answered ERR%1 %2.").arg(f.errorCode).arg(at)
                 : QStringLiteral("控制器%2回答ERR%1。").arg(f.errorCode).arg(at);
    case Finding::MoveShort:
        // arg(axis, at) fills %1 and %2, and the next two calls fill the lowest placeholders left,
        // %3 and %4, whatever their order in the sentence.
        return e ? QStringLiteral("%1 stopped at step %3 instead of %4 %2.").arg(axis, at).arg(f.reached).arg(f.expected)
                 : QStringLiteral("%1%2停在第%3步，而不是第%4步。").arg(axis, at).arg(f.reached).arg(f.expected);
    case Finding::NoAnswer:
        return e ? QStringLiteral("The move of %1 %2 was not answered in time.").arg(axis, at)
                 : QStringLiteral("%1%2的移动没有按时得到回答。").arg(axis, at);
    case Finding::SpeedNotTaken:
        // The place is filled last, as %3, which lets each language put it where it reads well.
        return e ? QStringLiteral("The controller read back speed %1 instead of %2 %3.").arg(f.reached).arg(f.expected).arg(at)
                 : QStringLiteral("控制器%3读回的速度是%1，而不是%2。").arg(f.reached).arg(f.expected).arg(at);
    case Finding::EngineMessage:
        return e ? QStringLiteral("The run stopped %1 with the message: %2").arg(at, f.message)
                 : QStringLiteral("运行%1停止，提示：%2").arg(at, f.message);
    }
    // Reached only for a kind outside the enumerators, giving an empty text.
    return {};
}

namespace {

// Says where the estimate found the run would stop because a value can't be read; the index is a
// procedure number for Step and an axis for Positioning.
QString stopText(const PlanStop& stop, int language)
{
    const bool e = isEnglish(language);
    switch (stop.where) {
    case PlanStop::Step:
        return e ? QStringLiteral("The run would stop at procedure %1 of the first cycle: one of its values can't be read "
                                  "as a number.").arg(stop.index)
                 : QStringLiteral("运行将在第1次循环的步骤%1停止：其中有数值无法读取。").arg(stop.index);
    case PlanStop::Positioning:
        return e ? QStringLiteral("The run would stop when %1 moves to its initial position: the position can't be "
                                  "reached in whole steps.").arg(AxisName(stop.index, language))
                 : QStringLiteral("%1移动到起始位置时运行将停止：起始位置无法换算为整数步。").arg(AxisName(stop.index, language));
    // BeforeMoving and BeforeCycles leave the switch and share the closing text below.
    case PlanStop::BeforeMoving:
    case PlanStop::BeforeCycles:
        break;
    }
    return pick(language, "The run would stop before its first cycle: one of its values can't be read as a number.",
                "运行将在第1次循环前停止：方案中有数值无法读取。");
}

QString longMoveText(const LongMove& move, int language)
{
    // The wait quoted is the motionReply of a default LinkTimeouts, converted to int for the text.
    const int wait = int(tarnix::LinkTimeouts{}.motionReply);
    // Step 0 marks a move to an initial position, so the axis is named rather than a procedure.
    if (move.step == 0)
        return isEnglish(language)
                   ? QStringLiteral("The move of %1 to its initial position takes longer than the %2 s the controller's "
                                    "answer is awaited: the run would go on before the axis arrives.")
                         .arg(AxisName(move.axis, language)).arg(wait)
                   : QStringLiteral("%1移动到起始位置所需时间超过等待控制器回答的%2秒：轴未到位运行就会继续。")
                         .arg(AxisName(move.axis, language)).arg(wait);
    return isEnglish(language)
               ? QStringLiteral("A move of procedure %1 takes longer than the %2 s the controller's answer is awaited: "
                                "the run would go on before the axis arrives.").arg(move.step).arg(wait)
               : QStringLiteral("步骤%1的一次移动所需时间超过等待控制器回答的%2秒：轴未到位运行就会继续。")
                     .arg(move.step).arg(wait);
}

// Turns the verdict that verdictOf picks into a sentence; each case dereferences the part of the
// report its verdict is about, such as rangeRefusal, estimate.stop, the first finding or
// estimate.tooLong, so that part must be present whenever verdictOf returns that verdict.
QString verdictText(const DryRunReport& report, int language)
{
    const bool e = isEnglish(language);
    switch (verdictOf(report)) {
    case Verdict::Pending:
        return pendingText(language);
    case Verdict::RangeRefused:
        return (e ? QStringLiteral("The travel-range check refuses the project: ") : QStringLiteral("行程检查不通过："))
               + report.rangeRefusal->text;
    case Verdict::UnreadableValue:
        return stopText(*report.estimate.stop, language);
    case Verdict::FaultFound:
        return (e ? QStringLiteral("The rehearsal found a fault. ") : QStringLiteral("模拟运行发现问题。"))
               + findingText(report.rehearsal->findings.front(), language);
    case Verdict::MoveTooLong:
        return longMoveText(*report.estimate.tooLong, language);
    case Verdict::NotRehearsed:
        return pick(language, "The project passed the travel-range check; it could not be rehearsed.",
                    "方案通过了行程检查，但未能进行模拟运行。");
    case Verdict::Stopped:
        return pick(language, "The project passed the travel-range check; the rehearsal was stopped before its end.",
                    "方案通过了行程检查；模拟运行在结束前被停止。");
    case Verdict::OutOfTime:
        // Only a rehearsal that reached the end tells that the project can run.
        return e ? QStringLiteral("The project passed the travel-range check; the rehearsal ran out of time %1, "
                                  "before the end, and found no fault up to there.")
                       .arg(reachedText(report.rehearsal->reached, language))
                 : QStringLiteral("方案通过了行程检查；模拟运行%1时间用完，未到结束，此前未发现问题。")
                       .arg(reachedText(report.rehearsal->reached, language));
    // CanRun leaves the switch for the closing sentence, which also covers any value outside the
    // enumeration.
    case Verdict::CanRun:
        break;
    }
    return pick(language, "The project can run: it passed the travel-range check and the rehearsal found no fault.",
                "方案可以运行：通过了行程检查，模拟运行未发现问题。");
}

QString rehearsalText(const DryRunReport& report, int language)
{
    const bool e = isEnglish(language);
    // With no outcome, a refusal explains why nothing was rehearsed; otherwise the rehearsal is
    // still under way and the pending text is shown.
    if (!report.rehearsal)
        return report.rangeRefusal ? pick(language, "Not rehearsed: the travel-range check refused the project.",
                                          "未进行模拟运行：方案未通过行程检查。")
                                   : pendingText(language);
    const RehearsalOutcome& r = *report.rehearsal;
    // An outcome that never started returns only its reason, with no scale, time or findings.
    if (r.end == RehearsalOutcome::End::NotStarted)
        return (e ? QStringLiteral("The simulator could not be started: ") : QStringLiteral("无法启动模拟器：")) + r.notStartedReason;
    QStringList parts;
    // The note on the first cycle comes first, before how the rehearsal ended.
    if (r.firstCycleOnly)
        parts << pick(language, "The first cycle only: the whole project would take longer than a minute to rehearse.",
                      "只模拟了第1次循环：整个方案的模拟运行将超过一分钟。");
    // Six significant digits keep large scales short, for example 1e+09, while the time gets one
    // decimal, so 12.34 s reads 12.3.
    const QString scale = QString::number(r.timeScale, 'g', 6);
    const QString seconds = QString::number(r.seconds, 'f', 1);
    switch (r.end) {
    case RehearsalOutcome::End::Completed:
        parts << (e ? QStringLiteral("Rehearsed to the end against the simulator, motions and delays %1 times faster, in %2 s.")
                          .arg(scale, seconds)
                    : QStringLiteral("已在模拟器上完整模拟运行（移动和延时加快%1倍），用时%2秒。").arg(scale, seconds));
        break;
    case RehearsalOutcome::End::OutOfTime:
        parts << (e ? QStringLiteral("The minute for the rehearsal was over %1; the rest was not rehearsed.")
                          .arg(reachedText(r.reached, language))
                    : QStringLiteral("模拟运行的一分钟时间%1用完，其余部分未模拟。").arg(reachedText(r.reached, language)));
        break;
    case RehearsalOutcome::End::Cancelled:
        parts << (e ? QStringLiteral("Stopped %1.").arg(reachedText(r.reached, language))
                    : QStringLiteral("%1被停止。").arg(reachedText(r.reached, language)));
        break;
    case RehearsalOutcome::End::NotStarted:
        break;
    }
    // findingCount is the total; the loop below lists each finding kept in the outcome, which the
    // text calls the first ones.
    if (r.findingCount == 0)
        parts << pick(language, "No fault found.", "未发现问题。");
    else
        parts << (e ? QStringLiteral("Faults found: %1; the first ones:").arg(countText(r.findingCount))
                    : QStringLiteral("发现问题：%1个；最先的几个：").arg(countText(r.findingCount)));
    for (const Finding& f : r.findings)
        parts << findingText(f, language);
    // One sentence per line.
    return parts.join(u'\n');
}

// Translation and lab-jack stages are measured in millimetres, rotary and goniometer stages in
// degrees; any other type gives an empty unit, and travelText then shows steps only.
QString unitOf(int stageType, int language)
{
    switch (stageType) {
    case autorun::StageTranslation:
    case autorun::StageLabJack:
        return pick(language, "mm", "毫米");
    case autorun::StageRotary:
    case autorun::StageGoniometer:
        return pick(language, "degrees", "度");
    default:
        return {};
    }
}

} // namespace

// Multiplies exactly in Decimal, then strips zeros only after a decimal point: "2.50" becomes
// "2.5" and "10.000" becomes "10", while "100" keeps its zeros.
QString travelInUnit(Count steps, double minDisplace)
{
    try {
        QString text = (autorun::Decimal::fromDouble(minDisplace) * autorun::Decimal::whole(autorun::Decimal::Wide(steps)))
                           .toString();
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        return text;
    } catch (const autorun::DecimalOverflow&) {
        return QString::number(double(steps) * minDisplace, 'g', 17);
    }
}

namespace {

// Writes one line per moving axis, giving the steps and, when the unit is known, the same travel
// in that unit.
QString travelText(const DryRunReport& report, int language)
{
    QStringList lines;
    for (int i = 0; i < kAxisCount; ++i) {
        const Count steps = report.estimate.travelSteps[std::size_t(i)];
        const autorun::AxisLimits& axis = report.device.axes[std::size_t(i)];
        // Axes that do not move are left out, so when no axis moves the single "No axis moves"
        // line is shown.
        if (steps == 0)
            continue;
        QString line = AxisName(i, language) + pick(language, ": ", "：") + countText(steps)
                       + pick(language, " steps", " 步");
        const QString unit = unitOf(axis.type, language);
        // The value in a unit is added only for a known stage type with a positive minimum
        // displacement.
        if (!unit.isEmpty() && axis.minDisplace > 0)
            line += QStringLiteral(" = ") + travelInUnit(steps, axis.minDisplace) + u' ' + unit;
        lines << line;
    }
    if (lines.isEmpty())
        return pick(language, "No axis moves.", "没有轴移动。");
    return lines.join(u'\n');
}

} // namespace

QString dryRunButtonCaption(int language) { return pick(language, "Dry Run", "模拟运行"); }

DialogCaptions dialogCaptions(int language)
{
    return {pick(language, "Dry Run", "模拟运行"),
            pick(language, "Verdict", "结论"),
            pick(language, "Estimated duration", "预计用时"),
            pick(language, "Travel", "行程"),
            pick(language, "Commands sent", "发送命令数"),
            pick(language, "Rehearsal", "模拟结果"),
            pick(language, "Stop", "停止"),
            pick(language, "Close", "关闭")};
}

// Fills each row of the dialog; it is called for the estimate-only report sent by estimated as
// well as for the finished one.
ReportTexts reportTexts(const DryRunReport& report, int language)
{
    ReportTexts texts;
    // The verdict is final once the check refused or a rehearsal outcome exists; before that the
    // pending text stands in its place.
    const bool finished = report.rangeRefusal || report.rehearsal;
    texts.verdict = finished ? verdictText(report, language) : pendingText(language);
    texts.duration = clockText(report.estimate.duration.roundedSeconds());
    // With a stop, the duration covers only the run up to it.
    if (report.estimate.stop)
        texts.duration += pick(language, " (until the run stops)", "（到运行停止为止）");
    texts.travel = travelText(report, language);
    texts.commands = countText(report.estimate.commands);
    texts.rehearsal = rehearsalText(report, language);
    return texts;
}

QString pendingText(int language) { return pick(language, "Rehearsing…", "正在模拟运行…"); }

QString rehearsingText(const RunPoint& point, int language)
{
    return isEnglish(language) ? QStringLiteral("Rehearsing: cycle %1, procedure %2, running time %3")
                                     .arg(point.cycle).arg(point.step).arg(point.repetition)
                               : QStringLiteral("正在模拟运行：第%1次循环，步骤%2，第%3次")
                                     .arg(point.cycle).arg(point.step).arg(point.repetition);
}

tarnix::Message notConnectedMessage(int language)
{
    return autorun::information(pick(language, "The dry run needs the controller's positions: please connect first.",
                                     "模拟运行需要控制器的当前位置，请先连接！"));
}

tarnix::Message busyMessage(int language)
{
    return autorun::information(pick(language, "The device is busy.", "控制器忙！"));
}

tarnix::Message runningMessage(int language)
{
    return autorun::information(pick(language, "A project is running: the dry run can start after it.",
                                     "正在自动运行，结束后才能模拟运行！"));
}

tarnix::Message dryRunUnderWayMessage(int language)
{
    return autorun::information(pick(language, "A dry run is under way: the next one can start after it.",
                                     "正在模拟运行，结束后才能再次模拟运行！"));
}

QString remainingText(Count seconds, int language)
{
    return pick(language, "Remaining ", "剩余时间 ") + clockText(seconds);
}

QString expectedEndText(const QDateTime& now, Count secondsFromNow, int language)
{
    // QDateTime reaches far beyond any year anyone waits for; past 9999 the date is only a number.
    constexpr Count kReachable = Count(8000) * 366 * 24 * 3600;
    const QString prefix = pick(language, "Expected end ", "预计结束 ");
    // kReachable is 8000 years of 366 days, 252,979,200,000 s; any wait longer than that is told
    // as after 9999 without calling addSecs.
    if (secondsFromNow > kReachable)
        return prefix + pick(language, "after the year 9999", "9999年以后");
    const QDateTime end = now.addSecs(qint64(secondsFromNow));
    // On the same calendar date only the time is shown; for example, 23:00 plus 7200 s shows the
    // next day's date with 01:00:00.
    if (end.date() == now.date())
        return prefix + end.toString(QStringLiteral("HH:mm:ss"));
    return prefix + end.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace orvane::dryrun
