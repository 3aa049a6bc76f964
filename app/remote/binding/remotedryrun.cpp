/*
 * Turns a dry-run report into the JSON object that project.dryrun answers, and runs the window's
 * dry run for a script. Small helpers each build one part: counts, the machine-readable reason,
 * the rehearsal's end, the travel per axis and the rehearsal block. dryRunResult assembles these
 * parts with texts in the requested language. WindowDryRun::run checks, in order, that the
 * window's commands still exist, the dry-run button's refusal and the project's validation. It
 * runs only after all three pass, and any refusal is returned in place of a result.
 */
#include "remotedryrun.h"

#include "dryruncommands.h"
#include "dryruntexts.h"
#include "duration.h"
#include "verdict.h"

#include "params.h"

#include <QJsonArray>

namespace orvane::remote {
namespace {

using dryrun::Count;
using dryrun::RehearsalOutcome;
using dryrun::Verdict;

// A count as a JSON number while a double holds it exactly, beyond that as
// its decimal digits (counts of long projects exceed 64 bits).
QJsonValue countValue(Count count)
{
    // Every integer up to 2^53 (9007199254740992) fits exactly in a double. A count of 2^53 + 1
    // would round, so it is sent as text instead.
    constexpr Count kExactInDouble = Count(1) << 53;
    if (count <= kExactInDouble)
        return double(count);
    return dryrun::countText(count);
}

QString verdictReason(Verdict verdict)
{
    // Gives the wire reason for a refusing verdict. Pending and CanRun fall through to an empty
    // string.
    switch (verdict) {
    case Verdict::RangeRefused:
        return QStringLiteral("project-range");
    case Verdict::UnreadableValue:
        return QStringLiteral("unreadable-value");
    case Verdict::FaultFound:
        return QStringLiteral("fault");
    case Verdict::MoveTooLong:
        return QStringLiteral("move-too-long");
    case Verdict::NotRehearsed:
        return QStringLiteral("not-rehearsed");
    case Verdict::Stopped:
        return QStringLiteral("stopped");
    case Verdict::OutOfTime:
        return QStringLiteral("out-of-time");
    case Verdict::Pending:
    case Verdict::CanRun:
        break;
    }
    return {};
}

// No rehearsal at all reads "not-run", while a rehearsal that never started reads "not-started". A
// cancelled one reads "stopped", the same word the Stopped verdict uses.
QString endName(const std::optional<RehearsalOutcome>& rehearsal)
{
    if (!rehearsal)
        return QStringLiteral("not-run");
    switch (rehearsal->end) {
    case RehearsalOutcome::End::Completed:
        return QStringLiteral("completed");
    case RehearsalOutcome::End::OutOfTime:
        return QStringLiteral("out-of-time");
    case RehearsalOutcome::End::Cancelled:
        return QStringLiteral("stopped");
    case RehearsalOutcome::End::NotStarted:
        break;
    }
    return QStringLiteral("not-started");
}

QJsonArray travelOf(const dryrun::DryRunReport& report)
{
    QJsonArray travel;
    // Axes with zero travel are left out, so a project that moves nothing gives an empty array.
    for (int i = 0; i < kAxisCount; ++i) {
        const Count steps = report.estimate.travelSteps[std::size_t(i)];
        if (steps == 0)
            continue;
        const autorun::AxisLimits& axis = report.device.axes[std::size_t(i)];
        // Rotary and goniometer travel is reported in degrees and the rest in millimetres.
        // Distance and unit are null unless the axis has a stage and a positive minimum
        // displacement.
        const bool degrees = axis.type == RotaryStage || axis.type == GoniometerStage;
        const bool measured = axis.type != NoStage && axis.minDisplace > 0;
        travel.append(QJsonObject{
            {QStringLiteral("axis"), axisLetter(i)},
            {QStringLiteral("steps"), countValue(steps)},
            {QStringLiteral("distance"),
             measured ? QJsonValue(dryrun::travelInUnit(steps, axis.minDisplace).toDouble()) : QJsonValue()},
            {QStringLiteral("unit"),
             measured ? QJsonValue(unitName(int(degrees ? Unit::Degree : Unit::Millimetre))) : QJsonValue()},
        });
    }
    return travel;
}

QJsonObject rehearsalOf(const dryrun::DryRunReport& report, int language)
{
    const std::optional<RehearsalOutcome>& r = report.rehearsal;
    // ran is false both with no rehearsal and with one that did not start. reached_end holds only
    // for a rehearsal that completed.
    const bool ran = r && r->end != RehearsalOutcome::End::NotStarted;
    QJsonObject rehearsal{{QStringLiteral("ran"), ran},
                          {QStringLiteral("end"), endName(r)},
                          {QStringLiteral("reached_end"), ran && r->end == RehearsalOutcome::End::Completed},
                          {QStringLiteral("first_cycle_only"), r && r->firstCycleOnly},
                          {QStringLiteral("findings"), countValue(r ? r->findingCount : 0)},
                          {QStringLiteral("finding"),
                           r && !r->findings.empty() ? dryrun::findingText(r->findings.front(), language) : QString()},
                          {QStringLiteral("progress"), ran ? dryrun::reachedText(r->reached, language) : QString()}};
    // The reached cycle, step and repetition are added only for a rehearsal that ran, so clients
    // must expect this key to be absent.
    if (ran)
        rehearsal.insert(QStringLiteral("reached"), QJsonObject{{QStringLiteral("cycle"), r->reached.cycle},
                                                                {QStringLiteral("step"), r->reached.step},
                                                                {QStringLiteral("repetition"), r->reached.repetition}});
    return rehearsal;
}

} // namespace

QJsonObject dryRunResult(const dryrun::DryRunReport& report, int language)
{
    // The verdict drives can_run and reason, while its display text comes from the report texts in
    // the given language.
    const Verdict verdict = dryrun::verdictOf(report);
    const dryrun::ReportTexts texts = dryrun::reportTexts(report, language);
    const dryrun::Estimate& estimate = report.estimate;
    return {
        {QStringLiteral("can_run"), verdict == Verdict::CanRun},
        {QStringLiteral("verdict"), texts.verdict},
        {QStringLiteral("reason"), verdictReason(verdict)},
        {QStringLiteral("duration_s"), estimate.duration.seconds()},
        {QStringLiteral("duration"), dryrun::clockText(estimate.duration.roundedSeconds())},
        {QStringLiteral("travel"), travelOf(report)},
        {QStringLiteral("commands"), QJsonObject{{QStringLiteral("total"), countValue(estimate.commands)},
                                                 {QStringLiteral("moves"), countValue(estimate.moves)},
                                                 {QStringLiteral("speed_changes"), countValue(estimate.speedChanges)}}},
        {QStringLiteral("rehearsal"), rehearsalOf(report, language)},
        {QStringLiteral("texts"), QJsonObject{{QStringLiteral("verdict"), texts.verdict},
                                              {QStringLiteral("duration"), texts.duration},
                                              {QStringLiteral("travel"), texts.travel},
                                              {QStringLiteral("commands"), texts.commands},
                                              {QStringLiteral("rehearsal"), texts.rehearsal}}},
    };
}

WindowDryRun::WindowDryRun(dryrun::DryRunCommands& commands, RemoteProject& project)
    : m_commands(&commands), m_project(project)
{
}

RemoteDryRun::End WindowDryRun::run()
{
    dryrun::DryRunCommands* commands = m_commands.data();
    // The QPointer turns null once the window has deleted its commands. That case is answered as
    // busy with an empty message.
    if (commands == nullptr) // the window is going
        return {{QStringLiteral("busy"), QString()}, {}};
    if (const auto refused = commands->startRefusal())
        return {{QString::fromLatin1(refused->reason), refused->message.text}, {}};
    if (Refusal refused = m_project.validate())
        return {refused, {}};
    // The result's texts use the language the run itself reports.
    const dryrun::DryRunCommands::ScriptRun run = commands->runForScript();
    return {{}, dryRunResult(run.report, run.language)};
}

void WindowDryRun::cancel()
{
    if (m_commands)
        m_commands->cancel();
}

} // namespace orvane::remote
