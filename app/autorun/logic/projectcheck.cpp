/*
 * Checks an auto-run project in three stages: CheckProject validates the panel's texts and builds
 * the record to store, CheckTravelRange tests a stored record's moves against each axis's travel
 * limits, and CheckInitialPositions tests its start positions. The travel check reads the record
 * into per-axis rules, starts and steps (makeRule, readProject). Rather than stepping through
 * every cycle, it treats each step's repetitions and each cycle's start positions as arithmetic
 * progressions to find the first cycle that leaves the range, then simulates only that cycle for
 * the exact step and repetition. All position arithmetic is exact Decimal, and a DecimalOverflow
 * becomes a refusal message.
 */
#include "projectcheck.h"

#include "numbertext.h"
#include "travelrules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace orvane::autorun {

using tarnix::Message;
using tarnix::MessageButtons;
using tarnix::MessageIcon;
using Wide = Decimal::Wide;

namespace {

// isNumber accepts tabs and line feeds as leading white space, so those and carriage returns are
// refused here for any text that goes into the file as it is.
bool breaksFile(const QString& text)
{
    return text.contains(u'\t') || text.contains(u'\r') || text.contains(u'\n');
}

// A number that can be stored in a project file as it is.
bool isStorableNumber(const QString& text) { return !breaksFile(text) && isNumber(text); }

// A message with the text, nothing in its second field, the information icon and an OK button;
// used for the single-column range refusals.
Message titled(const QString& text) { return Message{text, std::nullopt, MessageIcon::Information, MessageButtons::Ok}; }

// Step numbers count from 1; the column index is the one stepColumnName takes.
Message notANumberMessage(int step, int column, int language)
{
    return information(isEnglish(language)
            ? QStringLiteral("The data of Procedure %1 in column \"%2\" is not a number.")
                  .arg(step)
                  .arg(stepColumnName(column, language))
            : QStringLiteral("运行步骤%1中“%2”的数据不是数值！").arg(step).arg(stepColumnName(column, language)));
}

Message outOfRangeMessage(int step, int column, int language)
{
    return information(isEnglish(language)
            ? QStringLiteral("The data of Procedure %1 in column \"%2\" is out of range.")
                  .arg(step)
                  .arg(stepColumnName(column, language))
            : QStringLiteral("运行步骤%1中“%2”的数据超出范围！").arg(step).arg(stepColumnName(column, language)));
}

Message startOutOfRangeMessage(int axis, int language)
{
    return information(isEnglish(language)
            ? QStringLiteral("The initial position of %1 is out of range.").arg(AxisName(axis, language))
            : QStringLiteral("%1的初始位置超出范围！").arg(AxisName(axis, language)));
}

} // namespace

QString stepColumnName(int column, int language)
{
    static const char* const english[6] = {"Procedures", "Running Axis", "Displacement", "Speed", "Delay(s)",
                                           "Running Time"};
    static const char* const chinese[6] = {"步骤", "运行轴", "运行距离", "运行速度", "延时(秒)", "循环次数"};
    // Columns follow the table: 0 "Procedures", 1 the axis, 2 to 5 the four stored values; any
    // other index gives an empty text.
    if (column < 0 || column > 5)
        return {};
    return pick(language, english[column], chinese[column]);
}

ProjectCheck CheckProject(const ProjectInput& in, int language)
{
    // passed stays false on every refusal; only the full path at the end sets it.
    ProjectCheck out;
    // Records the message and which input should take focus (and on which axis row), then returns
    // a copy of the result, so each check ends with return refuse(...) and only the first failing
    // check is reported.
    const auto refuse = [&](Message message, CheckFocus focus = CheckFocus::None, int axis = -1) {
        out.message = std::move(message);
        out.focus = focus;
        out.focusAxis = axis;
        return out;
    };

    // Checked in panel order: total cycles, then each taking-part axis, then each row from left to
    // right.
    if (!isStorableNumber(in.totalCycles))
        return refuse(information(pick(language, "Please input a positive integer to total cycle times.",
                                       "请在循环次数中输入数值！")),
                      CheckFocus::TotalCycles);
    // The text is a storable number by now, so its leading value is the whole of it; the upper
    // bound is the largest 32-bit signed integer.
    const double cycles = leadingValue(in.totalCycles);
    if (cycles < 1 || cycles > 2147483647.0)
        return refuse(information(pick(language, "Please input an integer to total cycle times witch form 1 to 2147483647.",
                                       "请在循环次数中输入1至2147483647数值！")),
                      CheckFocus::TotalCycles);

    // Axes that do not take part are not checked and are stored below with unit and start "0".
    for (int i = 0; i < kAxisCount; ++i) {
        const AxisRowInput& axis = in.axes[i];
        if (!axis.takesPart())
            continue;
        // Any index outside 0..2, such as -1 for a typed text that is no list entry, is refused.
        if (axis.unitIndex < 0 || axis.unitIndex > 2)
            return refuse(information(pick(language, "Please select the unit in the drop-down list.",
                                           "运行单位请在下拉菜单中选！")),
                          CheckFocus::Unit, i);
        if (!isStorableNumber(axis.startPos))
            return refuse(information(pick(language, "Please input a number.", "请输入数值！")), CheckFocus::StartPos, i);
        // Cannot be empty: isStorableNumber has just accepted the text.
        const double start = *asNumber(axis.startPos);
        // A step position must round into a 32-bit integer ("3e9" does not); a millimetre or
        // degree position only has to be finite.
        const bool fits = axis.unitIndex == UnitStep ? asWhole32(start).has_value() : std::isfinite(start);
        if (!fits)
            return refuse(startOutOfRangeMessage(i, language), CheckFocus::StartPos, i);
    }

    // Every row needs all five cells from column 1 on; column 0 is not looked at.
    for (std::size_t row = 0; row < in.rows.size(); ++row) {
        const int step = int(row) + 1;
        for (int column = 1; column <= 5; ++column) {
            const QString& cell = in.rows[row][std::size_t(column)];
            if (cell.isEmpty())
                return refuse(information(pick(language, "The data of Procedure must not be a null.",
                                               "运行步骤中的数据不允许空值！")));
            // The axis name is only checked for being present; it is looked up when the record is
            // built.
            if (column == 1)
                continue;
            if (!isStorableNumber(cell))
                return refuse(notANumberMessage(step, column, language));
            const double value = leadingValue(cell);
            // A number beyond a double ("1e999") would pass the range tests
            // below as an infinity and only fail during the run.
            if (!std::isfinite(value))
                return refuse(outOfRangeMessage(step, column, language));
            // Speed 0..255, delay non-negative, running time 1 to the largest 32-bit integer;
            // displacement is bounded here only by being finite, while travel is checked
            // separately by CheckTravelRange.
            if (column == 3 && (value < 0 || value > 255))
                return refuse(titled(pick(language, "The speed must be an integer from 0 to 255", "运行速度设置范围为0-255")));
            if (column == 4 && value < 0)
                return refuse(titled(pick(language, "The delay can't be a negative number.", "延时不可为负")));
            if (column == 5 && (value < 1 || value > 2147483647.0))
                return refuse(titled(pick(language, "The running time must be an integer from 1 to 2147483647.",
                                          "请在循环次数中输入1至2147483647数值")));
        }
    }

    // Every cell has passed, so the texts are stored as typed rather than as reformatted numbers.
    AutoRunProject record;
    record.strProjectName = in.projectName;
    for (int i = 0; i < kAxisCount; ++i) {
        const AxisRowInput& axis = in.axes[i];
        const bool part = axis.takesPart();
        // One '1' or '0' per axis, in axis order.
        record.strAxisFlags += part ? u'1' : u'0';
        record.strUnit[i] = part ? QString::number(axis.unitIndex) : QStringLiteral("0");
        record.strStartPos[i] = part ? axis.startPos : QStringLiteral("0");
    }
    record.strTotalCycles = in.totalCycles;
    record.strStepCount = QString::number(in.rows.size());
    record.resizeSteps(int(in.rows.size()));
    for (std::size_t s = 0; s < in.rows.size(); ++s) {
        // The axis is stored as its index, found from the name in the table's language.
        record.strSteps[StepAxis][s] = QString::number(AxisIndex(in.rows[s][1], language));
        // Fields 1 onward take columns 2 onward (displacement, speed, delay, running time), one
        // column later than the field index.
        for (int f = 1; f < kStepFields; ++f)
            record.strSteps[f][s] = in.rows[s][std::size_t(f + 1)];
    }
    out.record = std::move(record);
    // An empty table gives no message yet does not pass, so passed, not the absence of a message,
    // tells success.
    out.passed = !in.rows.empty();
    return out;
}

// ---------------------------------------------------------------------------
// Travel range

namespace {

using namespace travel;

// Derives an axis's allowed position range and failure messages from its stage limits and unit.
// Step mode works in whole motor steps: the stage range is the travel divided by the minimum
// displacement, then intersected with the 32-bit step range. Unit mode works in millimetres or
// degrees directly and also judges the panel's start text. A stage that is neither translation nor
// goniometer is not limited: in steps it keeps only the step range, in units it returns before any
// range is set.
AxisRule makeRule(const AxisLimits& limits, int unit, const QString& startBox)
{
    AxisRule rule;
    rule.type = limits.type;
    rule.mode = unit == UnitStep ? Mode::Steps : (unit == UnitMillimetre || unit == UnitDegree) ? Mode::Units : Mode::None;
    rule.limited = limits.type == StageTranslation || limits.type == StageGoniometer;
    const Decimal wholeLow = Decimal::whole(kLowestStep);
    const Decimal wholeHigh = Decimal::whole(kHighestStep);
    if (rule.mode == Mode::Steps) {
        rule.low = wholeLow;
        rule.high = wholeHigh;
        if (!rule.limited)
            return rule;
        // Dividing a travel limit by the minimum displacement turns it into a count of steps.
        const Decimal d = Decimal::fromDouble(limits.minDisplace);
        if (d.sign() == 0) {
            rule.zeroMinDisplace = true;
            rule.high = Decimal::whole(kLowestStep) - Decimal::whole(1); // every position fails
            return rule;
        }
        if (limits.type == StageTranslation || limits.zeroPos == 0) {
            rule.stageLow = Decimal::whole(0);
            // Example: travel 25 and minimum displacement 0.1 give floor(250) = 250, so positions
            // 0..250; the clamp keeps the quotient within what fits in int64.
            rule.stageHigh = Decimal::whole(std::int64_t(
                std::clamp<Wide>(Decimal::floorDiv(Decimal::fromDouble(limits.travel), d), kLowestStep * 2LL, kHighestStep * 2LL)));
            rule.lowMessage = 3;
            rule.highMessage = 4;
        } else {
            // The lower limit rounds up and the upper down so both stay inside the travel:
            // lowTravel 10, highTravel 20 and minimum displacement 0.3 give ceil(-33.3) = -33 and
            // floor(66.6) = 66.
            const Wide low = Decimal::ceilDiv(-Decimal::whole(limits.lowTravel), d);
            const Wide high = Decimal::floorDiv(Decimal::whole(limits.highTravel), d);
            rule.stageLow = Decimal::whole(std::int64_t(std::clamp<Wide>(low, kLowestStep * 2LL, kHighestStep * 2LL)));
            rule.stageHigh = Decimal::whole(std::int64_t(std::clamp<Wide>(high, kLowestStep * 2LL, kHighestStep * 2LL)));
            rule.lowMessage = 7;
            rule.highMessage = 8;
        }
        // The allowed range is where the stage range and the step range overlap.
        rule.low = std::max(wholeLow, rule.stageLow);
        rule.high = std::min(wholeHigh, rule.stageHigh);
        return rule;
    }
    // readProject drops steps of a mode-None axis and firstFailureOfAxis returns early for an
    // unlimited unit axis, so neither uses a range.
    if (rule.mode != Mode::Units || !rule.limited)
        return rule;
    // The start is judged from the panel's start box text (its leading number), not from the
    // record; the failure codes are those initialPositionRefusal uses.
    const Decimal s = Decimal::leadingFrom(startBox);
    const Decimal t = Decimal::fromDouble(limits.travel);
    const Decimal zero = Decimal::whole(0);
    const Decimal lowTravel = -Decimal::whole(limits.lowTravel);
    const Decimal highTravel = Decimal::whole(limits.highTravel);
    if (limits.type == StageTranslation) {
        rule.startFailure = s < zero ? std::optional(1) : s > t ? std::optional(2) : std::nullopt;
        rule.stageLow = zero;
        rule.stageHigh = t;
        rule.lowMessage = 1;
        rule.highMessage = 2;
    } else {
        if (limits.zeroPos > 0)
            rule.startFailure = s < lowTravel ? std::optional(3) : s > highTravel ? std::optional(4) : std::nullopt;
        else
            rule.startFailure = s < zero ? std::optional(5) : s > t ? std::optional(2) : std::nullopt;
        // With zeroPos 0 the range is 0 to travel; otherwise it runs from minus lowTravel to
        // highTravel.
        if (limits.zeroPos == 0) {
            rule.stageLow = zero;
            rule.stageHigh = t + Decimal::whole(limits.zeroPos);
            rule.lowMessage = 3;
            rule.highMessage = 4;
        } else {
            rule.stageLow = lowTravel;
            rule.stageHigh = highTravel;
            rule.lowMessage = 5;
            rule.highMessage = 6;
        }
    }
    rule.low = rule.stageLow;
    rule.high = rule.stageHigh;
    return rule;
}

} // namespace

namespace travel {

// Turns the stored texts into what the closed form needs: a rule and exact start per axis, the
// cycle count, and the steps to check in file order. An unreadable start or an unreadable cycle or
// step count is reported as startFailure; a bad step stops the reading and becomes dataFailure, an
// event in cycle 1, while the steps read before it are still checked.
Reading readProject(const AutoRunProject& record, const TravelInput& input, const Messages& m, int language)
{
    Reading reading;
    std::array<std::optional<int>, kAxisCount> units;
    for (int i = 0; i < kAxisCount; ++i) {
        // Each axis whose unit text reads as a 16-bit whole number gets a rule and a start,
        // flagged or not; an axis with an unreadable unit is left out, and any step on it fails
        // below.
        units[i] = wholeText16(record.strUnit[i]);
        if (!units[i])
            continue;
        reading.rules[i] = makeRule(input.axes[i], *units[i], input.startBoxes[i]);
        std::optional<Decimal> start;
        // A number with too many digits is treated like text that is no number.
        try {
            start = Decimal::fromText(record.strStartPos[i]);
        } catch (const DecimalOverflow&) {
        }
        if (*units[i] == UnitStep) {
            // In steps the start is rounded half to even, so "2.5" starts at 2 and "3.5" at 4, and
            // must then lie in the 32-bit step range.
            const Wide whole = start ? start->roundHalfEven() : 0;
            if (!start || whole < kLowestStep || whole > kHighestStep) {
                // Only the first failing axis is reported, but every axis is still read.
                if (!reading.startFailure)
                    reading.startFailure = startOutOfRangeMessage(i, language);
                continue;
            }
            reading.starts[i] = Decimal::whole(std::int64_t(whole));
        } else {
            if (!start) {
                if (!reading.startFailure)
                    reading.startFailure = startOutOfRangeMessage(i, language);
                continue;
            }
            reading.starts[i] = *start;
        }
    }
    const auto cycles = wholeText32(record.strTotalCycles);
    const auto count = wholeText32(record.strStepCount);
    // A cycle or step count beyond 32 bits replaces any start message with the too-large one and
    // ends the reading with no steps.
    if (!cycles || !count) {
        reading.startFailure = m.tooLarge();
        return reading;
    }
    reading.cycles = *cycles;
    // The count never reads past the steps the record holds.
    const int n = std::min<int>(*count, record.stepsHeld());
    // Data failures are events of cycle 1 at step s, so closedForm can weigh them against range
    // failures like any other event.
    const auto fail = [&](int s, std::int64_t repetition, int column) {
        reading.dataFailure = Event{1, s, repetition, outOfRangeMessage(s, column, language)};
    };
    // Nothing is read when the cycle count is below 1, so such a project has no steps to fail.
    for (int k = 0; k < n && reading.cycles >= 1; ++k) {
        const int s = k + 1;
        StepData step;
        step.number = s;
        const auto axis = wholeText16(record.strSteps[StepAxis][std::size_t(k)]);
        // The axis must be a valid index whose unit was readable, otherwise its rule and start
        // would be missing.
        if (!axis || *axis < 0 || *axis >= kAxisCount || !units[*axis]) {
            fail(s, 0, 1);
            break;
        }
        step.axis = *axis;
        // The repetition count must fit 32 bits; counts below 1 pass here and the step is then
        // skipped.
        const auto repetitions = wholeText32(record.strSteps[StepRunningTime][std::size_t(k)]);
        if (!repetitions) {
            fail(s, 0, 5);
            break;
        }
        step.repetitions = *repetitions;
        // A step that never runs, or one on an axis whose unit is none of steps, millimetres or
        // degrees, is not added and so is never range-checked.
        if (step.repetitions < 1 || reading.rules[step.axis].mode == Mode::None)
            continue;
        // Units move by the text as a number, steps by its leading value as a
        // whole number of steps, which RunStep takes as a 32-bit number.
        const QString& text = record.strSteps[StepDisplacement][std::size_t(k)];
        std::optional<Decimal> displacement;
        try {
            if (reading.rules[step.axis].mode == Mode::Units) {
                displacement = Decimal::fromText(text);
            } else {
                // Steps take the leading number ("12abc" gives 12, no number gives 0) rounded half
                // to even; a rounded value outside the 32-bit step range is refused.
                displacement = Decimal::leadingFrom(text);
                const Wide whole = displacement->roundHalfEven();
                if (whole < kLowestStep || whole > kHighestStep)
                    displacement.reset();
            }
        } catch (const DecimalOverflow&) {
            displacement.reset();
        }
        // The failure is reported at repetition 1 in the displacement column.
        if (!displacement) {
            fail(s, 1, 2);
            break;
        }
        step.displacement = *displacement;
        reading.steps.push_back(step);
    }
    return reading;
}

} // namespace travel

namespace {

using namespace travel;

// Closed form ---------------------------------------------------------------
//
// Within a step the positions of the repetitions form an arithmetic
// progression from the first one: P1 = P + q1, then P1 + (r − 1)·q2. In
// units q1 = q2 = the displacement. In steps the sum is rounded to a whole
// step, halves to the even one: a displacement of k + ½ moves by k or k + 1
// by the parity of the position, and after one such repetition the position
// is even, so only the first increment can differ from the others.

struct Increments {
    // Increment from the step's start position to its first repetition.
    Decimal first;
    // Increment between consecutive later repetitions.
    Decimal rest;
};

Increments increments(const AxisRule& rule, const Decimal& p, const Decimal& displacement)
{
    if (rule.mode == Mode::Units)
        return {displacement, displacement};
    const Wide k = displacement.floor();
    const int half = displacement.fractionAgainstHalf();
    // Not exactly a half: ordinary nearest rounding, the same from any position.
    if (half != 0) {
        const Decimal q = Decimal::whole(half < 0 ? k : k + 1);
        return {q, q};
    }
    const Wide position = p.floor();
    // p + k + ½ rounds to whichever of p + k and p + k + 1 is even; % gives -1 for a negative odd
    // sum, which the test against 0 still treats as odd.
    const bool evenSum = ((position + k) % 2) == 0;
    // Later repetitions start from an even position, so only k's own parity decides.
    return {Decimal::whole(evenSum ? k : k + 1), Decimal::whole(k % 2 == 0 ? k : k + 1)};
}

// First j >= 0 with a + j·delta < low, or nothing.
std::optional<Wide> firstBelow(const Decimal& a, const Decimal& delta, const Decimal& low)
{
    if (a < low)
        return Wide(0);
    if (delta.sign() >= 0)
        return std::nullopt;
    // Example: a = 10, delta = -3, low = 0 gives floor(10 / 3) + 1 = 4, and 10 − 12 = −2 is the
    // first value below 0.
    return Decimal::floorDiv(a - low, -delta) + 1;
}

// First j >= 0 with b + j·delta > high, or nothing.
std::optional<Wide> firstAbove(const Decimal& b, const Decimal& delta, const Decimal& high)
{
    if (b > high)
        return Wide(0);
    if (delta.sign() <= 0)
        return std::nullopt;
    // Example: b = 5, delta = 2, high = 10 gives floor(5 / 2) + 1 = 3, and 5 + 6 = 11 is the first
    // value above 10.
    return Decimal::floorDiv(high - b, delta) + 1;
}

// The smaller of two optional indices, an absent one counting as never.
std::optional<Wide> earlier(std::optional<Wide> a, std::optional<Wide> b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

// Checks one axis's steps against its rule. It holds references to the rule and the messages, so
// both must outlive it; the steps are its own copy.
class AxisRun {
public:
    AxisRun(const AxisRule& rule, std::vector<StepData> steps, const Messages& m)
        : m_rule(rule), m_steps(std::move(steps)), m_messages(m)
    {
    }

    // Runs one cycle from `start`: the first failure, or the end position.
    std::optional<Event> cycle(std::int64_t c, Decimal start, Decimal* end) const
    {
        Decimal p = start;
        for (const StepData& step : m_steps) {
            const Increments q = increments(m_rule, p, step.displacement);
            const Decimal p1 = p + q.first;
            // All repetitions of a step form one progression, so its first failure is found
            // without stepping through them.
            if (auto r = firstFailure(p1, q.rest, step.repetitions)) {
                // Position of the failing repetition, r − 1 increments past the first; failureAt
                // picks the message for it.
                const Decimal at = p1 + q.rest * std::int64_t(*r - 1);
                return Event{c, step.number, std::int64_t(*r), *m_rule.failureAt(at, c, step.number, std::int64_t(*r), m_messages)};
            }
            // Position after the last repetition, where the next step starts.
            p = p1 + q.rest * (step.repetitions - 1);
        }
        *end = p;
        return std::nullopt;
    }

    // Relative extent of every step and the shift of a whole cycle, from a
    // start of the given parity.
    struct Shape {
        std::vector<std::pair<Decimal, Decimal>> extents; // lowest and highest position, relative
        Decimal shift;
    };
    // Passing 0 or 1 instead of a real start works because increments depend only on the parity of
    // the position, so any start of the same parity shifts every position by the same even amount.
    Shape shape(const Decimal& startParity) const
    {
        Shape shape;
        Decimal p = startParity;
        for (const StepData& step : m_steps) {
            const Increments q = increments(m_rule, p, step.displacement);
            const Decimal first = p + q.first;
            const Decimal last = first + q.rest * (step.repetitions - 1);
            // A progression is monotone, so its extremes are its first and last positions.
            shape.extents.emplace_back(std::min(first, last) - startParity, std::max(first, last) - startParity);
            p = last;
        }
        shape.shift = p - startParity;
        return shape;
    }

    // First j >= 0 at which a cycle starting at start + j·shape.shift leaves the range.
    std::optional<Wide> firstFailingCycle(const Decimal& start, const Shape& shape) const
    {
        std::optional<Wide> first;
        // In cycle j a step's lowest and highest positions are start + low + j·shift and start +
        // high + j·shift, so each is a progression across cycles.
        for (const auto& [low, high] : shape.extents) {
            first = earlier(first, firstBelow(start + low, shape.shift, m_rule.low));
            first = earlier(first, firstAbove(start + high, shape.shift, m_rule.high));
        }
        return first;
    }

    const std::vector<StepData>& steps() const { return m_steps; }

private:
    // First repetition r in 1..R whose position p1 + (r − 1)·rest leaves the range.
    std::optional<Wide> firstFailure(const Decimal& p1, const Decimal& rest, std::int64_t repetitions) const
    {
        // j counts from 0 at the first repetition, so repetition j + 1 is the failing one,
        // provided the step runs that many times.
        const std::optional<Wide> j = earlier(firstBelow(p1, rest, m_rule.low), firstAbove(p1, rest, m_rule.high));
        if (!j || *j + 1 > repetitions)
            return std::nullopt;
        return *j + 1;
    }

    const AxisRule& m_rule;
    std::vector<StepData> m_steps;
    const Messages& m_messages;
};

// Gives 1 for any odd floor, negative ones included, where % yields -1.
Decimal parityOf(const Decimal& p) { return Decimal::whole(std::int64_t(p.floor() % 2 == 0 ? 0 : 1)); }

// The first failure of one axis over all cycles, or nothing.
std::optional<Event> firstFailureOfAxis(const AxisRule& rule, std::vector<StepData> steps, const Decimal& start,
                                        std::int64_t cycles, const Messages& m)
{
    // An axis with no steps never moves and cannot fail.
    if (steps.empty() || cycles < 1)
        return std::nullopt;
    // A bad start box in unit mode is reported at the axis's first step, cycle 1, repetition 1.
    if (rule.mode == Mode::Units && rule.startFailure)
        return Event{1, steps.front().number, 1, m.initial(*rule.startFailure, steps.front().number)};
    // An unlimited axis in units has no range to leave; an unlimited one in steps still keeps the
    // 32-bit step range.
    if (rule.mode == Mode::Units && !rule.limited)
        return std::nullopt;
    const AxisRun run(rule, std::move(steps), m);
    Decimal end;
    // A failure in cycle 1 is returned directly, with its step and repetition.
    if (auto failure = run.cycle(1, start, &end))
        return failure;

    // Cycle 1 passed. Later cycle starts follow X(c+1) = X(c) + shift(parity of
    // X(c)); the parity settles after one cycle or alternates, so the cycles
    // fall into at most two families, each an arithmetic progression.
    struct Family {
        std::int64_t firstCycle;
        std::int64_t stride;
        Decimal start;
        AxisRun::Shape shape;
    };
    std::vector<Family> families;
    // In units the increments do not depend on parity, so one family from cycle 1 with stride 1
    // covers all cycles.
    if (rule.mode == Mode::Units) {
        families.push_back({1, 1, start, run.shape(Decimal::whole(0))});
    } else {
        const AxisRun::Shape first = run.shape(parityOf(start));
        // An even shift keeps the start's parity, so every cycle has the same shape.
        if (first.shift.floor() % 2 == 0) {
            families.push_back({1, 1, start, first});
        } else {
            // An odd shift flips the parity; cycle 2's shape decides whether it settles.
            const Decimal second = start + first.shift;
            const AxisRun::Shape next = run.shape(parityOf(second));
            // If cycle 2's shift is even, every cycle from 2 on shares its shape; cycle 1 has
            // already passed.
            if (next.shift.floor() % 2 == 0) {
                families.push_back({2, 1, second, next});
            } else {
                // Parity alternates: odd cycles start at start + j·(shift1 + shift2), even ones at
                // second + j·(shift1 + shift2), each keeping its own extents. Example: shifts 3
                // and 5 give starts X, X+3, X+8, X+11.
                AxisRun::Shape both = first;
                both.shift = first.shift + next.shift;
                AxisRun::Shape bothNext = next;
                bothNext.shift = both.shift;
                families.push_back({1, 2, start, both});
                families.push_back({2, 2, second, bothNext});
            }
        }
    }
    std::optional<std::pair<Wide, Decimal>> failing; // cycle and its start
    for (const Family& family : families) {
        const auto j = run.firstFailingCycle(family.start, family.shape);
        if (!j)
            continue;
        // The family's j-th member is cycle firstCycle + j·stride.
        const Wide cycle = family.firstCycle + *j * family.stride;
        // Cycles past the project's count never run; among families the earliest cycle wins.
        if (cycle > cycles || (failing && failing->first <= cycle))
            continue;
        failing = std::pair{cycle, family.start + family.shape.shift * std::int64_t(*j)};
    }
    if (!failing)
        return std::nullopt;
    // Only that cycle is simulated, from its computed start, to find the exact step and repetition
    // of the position the closed form found out of range.
    return run.cycle(std::int64_t(failing->first), failing->second, &end);
}

// Start failures come before any step failure; otherwise the earliest of the data failure and each
// axis's first range failure, as ordered by Event::before, gives the message.
std::optional<Message> closedForm(const AutoRunProject& record, const TravelInput& input, int language)
{
    const Messages m{language, input};
    Reading reading = readProject(record, input, m, language);
    if (reading.startFailure)
        return reading.startFailure;
    std::optional<Event> first = reading.dataFailure;
    for (int a = 0; a < kAxisCount; ++a) {
        std::vector<StepData> steps;
        // Steps keep file order within each axis; an axis's position changes only by its own
        // steps, so each is checked on its own.
        for (const StepData& step : reading.steps)
            if (step.axis == a)
                steps.push_back(step);
        auto failure = firstFailureOfAxis(reading.rules[a], std::move(steps), reading.starts[a], reading.cycles, m);
        if (failure && (!first || failure->before(*first)))
            first = std::move(failure);
    }
    if (!first)
        return std::nullopt;
    return first->message;
}

} // namespace

std::optional<Message> CheckTravelRange(const AutoRunProject& record, const TravelInput& input, int language)
{
    try {
        // Any DecimalOverflow while reading or checking, from a start, a displacement or a product
        // with a large count, gives the too-large message instead of a result.
        return closedForm(record, input, language);
    } catch (const DecimalOverflow&) {
        return Messages{language, input}.tooLarge();
    }
}

namespace {

using namespace travel;

Message zeroMinDisplaceAtStart(int axis, int language)
{
    const QString n = AxisName(axis, language);
    return information(isEnglish(language)
            ? QStringLiteral("The minimum displacement of %1 is zero, so its initial position can't be checked.").arg(n)
            : QStringLiteral("%1的最小位移为零，无法检查其起始位置！").arg(n));
}

// The refusal of one axis's initial position, if any: I1 to I5.
std::optional<Message> initialPositionRefusal(int axis, const AxisLimits& limits, int unit, const QString& startText,
                                              int language)
{
    // Reads the stored start, not the panel box; a number too long for Decimal throws, which
    // CheckInitialPositions turns into the out-of-range message.
    const std::optional<Decimal> typed = Decimal::fromText(startText);
    if (!typed || (unit != UnitStep && unit != UnitMillimetre && unit != UnitDegree))
        return startOutOfRangeMessage(axis, language);
    const bool steps = unit == UnitStep;
    const Decimal d = Decimal::fromDouble(limits.minDisplace);
    // With a zero minimum displacement no limit can be converted to steps.
    if (steps && d.sign() == 0)
        return zeroMinDisplaceAtStart(axis, language);
    // A position in steps is a whole number: it lies below x when below the
    // ceiling of x, above x when above its floor.
    const Decimal start = steps ? Decimal::whole(typed->roundHalfEven()) : *typed;
    const auto limit = [&](const Decimal& value, bool upper) {
        if (!steps)
            return value;
        // Example: travel 10 and minimum displacement 0.3 give floor(33.3) = 33 steps, so a start
        // of 34 steps is refused with code 2.
        return Decimal::whole(upper ? Decimal::floorDiv(value, d) : Decimal::ceilDiv(value, d));
    };
    const Decimal zero = Decimal::whole(0);
    const Decimal travel = limit(Decimal::fromDouble(limits.travel), true);
    int which = 0;
    // Codes pick the message: 1 below zero and 2 above the travel, 3 and 4 beyond the low and high
    // travel of a goniometer with a non-zero zero position, 5 below zero for one without.
    if (limits.type == StageTranslation)
        which = start < zero ? 1 : start > travel ? 2 : 0;
    else if (limits.zeroPos != 0)
        which = start < limit(-Decimal::whole(limits.lowTravel), false) ? 3
            : start > limit(Decimal::whole(limits.highTravel), true) ? 4 : 0;
    else
        which = start < zero ? 5 : start > travel ? 2 : 0;
    if (which == 0)
        return std::nullopt;
    return initialPositionMessage(which, AxisName(axis, language), language);
}

} // namespace

std::optional<Message> CheckInitialPositions(const AutoRunProject& record, const TravelInput& input, int language)
{
    for (int i = 0; i < kAxisCount; ++i) {
        const AxisLimits& limits = input.axes[std::size_t(i)];
        // Only flagged axes on translation or goniometer stages are checked, in axis order, and
        // the first refusal is returned.
        if (!record.axisFlagged(i) || (limits.type != StageTranslation && limits.type != StageGoniometer))
            continue;
        const auto unit = wholeText16(record.strUnit[std::size_t(i)]);
        std::optional<Message> refusal;
        try {
            // An unreadable unit becomes -1, which initialPositionRefusal refuses as out of range.
            refusal = initialPositionRefusal(i, limits, unit.value_or(-1), record.strStartPos[std::size_t(i)], language);
        } catch (const DecimalOverflow&) {
            refusal = startOutOfRangeMessage(i, language);
        }
        if (refusal)
            return refusal;
    }
    return std::nullopt;
}

} // namespace orvane::autorun
