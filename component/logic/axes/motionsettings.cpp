/*
 * Reads, checks and writes an axis's motion settings (backlash, approach side and soft limits)
 * kept in the profile section of that axis, and words each problem found in English or Chinese.
 * readAxisMotion parses every key, records damaged values, then runs motionProblems and resets
 * whatever each problem concerns, so the motion it returns raises none of those problems again.
 * writeAxisMotion refuses values that are not finite and writes all four keys in one call;
 * approachText gives the text that readAxisMotion matches back.
 */
#include "logic/axes/motionsettings.h"

#include "axiscaption.h"
#include "logic/axes/parameterfile.h"
#include "numbers.h"

#include <cmath>

namespace tarnix {
namespace {

    // These texts are both written by approachText and compared case-insensitively on reading.
    const QString kBelowText = QStringLiteral("below");
    const QString kAboveText = QStringLiteral("above");

    // A stored value: absent (empty), a finite number, or damaged.
    struct StoredNumber {
        std::optional<double> number;
        bool damaged = false;
    };

    // Text of only whitespace counts as absent, not damaged; text that is no number, or an
    // infinite or undefined one, counts as damaged so the caller can report it and fall back.
    StoredNumber storedNumber(const QString& text)
    {
        if (text.trimmed().isEmpty())
            return {};
        const std::optional<double> number = asNumber(text);
        if (!number || !std::isfinite(*number))
            return {std::nullopt, true};
        return {number, false};
    }

    // The key stays empty for problems about the pair of limits rather than one key.
    MotionProblem problemOf(MotionProblem::Kind kind, int axis, QStringView key = {})
    {
        MotionProblem problem;
        problem.kind = kind;
        problem.axis = axis;
        problem.key = key.toString();
        return problem;
    }

    // Any key other than the low soft-limit key is worded as the high limit.
    QString limitName(const QString& key, bool english)
    {
        const bool low = key.compare(kSoftLowKey, Qt::CaseInsensitive) == 0;
        if (english)
            return low ? QStringLiteral("low soft limit") : QStringLiteral("high soft limit");
        return low ? QStringLiteral("软下限") : QStringLiteral("软上限");
    }

} // namespace

QString approachText(Approach approach) { return approach == Approach::FromAbove ? kAboveText : kBelowText; }

QString motionProblemText(const MotionProblem& p, bool english)
{
    const QString axis = axisCaption(p.axis, english);
    switch (p.kind) {
    case MotionProblem::NotANumber:
        return english ? QStringLiteral("%1: the value \"%2\" of %3 in the motion "
                                        "settings is no number; it is not used.")
                             .arg(axis, p.text, p.key)
                       : QStringLiteral("%1：运动设置中 %3 的值“%2”不是数值，未使用。").arg(axis, p.text, p.key);
    case MotionProblem::NegativeBacklash:
        return english ? QStringLiteral("%1: the backlash (%2) must not be below 0.").arg(axis, shortestText(p.value))
                       : QStringLiteral("%1：反向间隙（%2）不能小于0。").arg(axis, shortestText(p.value));
    case MotionProblem::UnknownApproach:
        return english ? QStringLiteral("%1: the approach side \"%2\" is neither "
                                        "\"below\" nor \"above\"; from below is "
                                        "used.")
                             .arg(axis, p.text)
                       : QStringLiteral("%1：趋近方向“%"
                                        "2”既不是“below”也不是“above”，按从下方趋近。")
                             .arg(axis, p.text);
    case MotionProblem::LowNotBelowHigh:
        return english ? QStringLiteral("%1: the low soft limit (%2) must lie below "
                                        "the high soft limit (%3).")
                             .arg(axis, shortestText(p.value), shortestText(p.other))
                       : QStringLiteral("%1：软下限（%2）必须小于软上限（%3）。")
                             .arg(axis, shortestText(p.value), shortestText(p.other));
    case MotionProblem::OutsideTravel:
        return english ? QStringLiteral("%1: the %2 %3 lies outside the stage's "
                                        "travel (%4 to %5).")
                             .arg(axis, limitName(p.key, true), shortestText(p.value), shortestText(p.travel.low),
                                 shortestText(p.travel.high))
                       : QStringLiteral("%1：%2 %3 超出位移台行程（%4 至 %5）。")
                             .arg(axis, limitName(p.key, false), shortestText(p.value), shortestText(p.travel.low),
                                 shortestText(p.travel.high));
    case MotionProblem::EndlessNeedsBoth:
        return english ? QStringLiteral("%1: a stage without travel ends takes "
                                        "both soft limits or none.")
                             .arg(axis)
                       : QStringLiteral("%1：无行程限制的位移台须同时设置软下限和软"
                                        "上限，或都不设置。")
                             .arg(axis);
    }
    // Returned for a kind that no case above matches.
    return {};
}

// Every check runs and each finding is added, so one axis can yield several problems; for example
// low 5 and high 3 inside travel 0 to 10 yields only LowNotBelowHigh.
std::vector<MotionProblem> motionProblems(const AxisMotion& motion, int axis, const std::optional<TravelRange>& travel)
{
    std::vector<MotionProblem> problems;
    if (motion.backlash < 0.0) {
        MotionProblem p = problemOf(MotionProblem::NegativeBacklash, axis, kBacklashKey);
        p.value = motion.backlash;
        problems.push_back(p);
    }
    const auto checkInside = [&](const std::optional<double>& limit, QStringView key) {
        // Only a given travel range is checked against, and its ends are inclusive: a limit equal
        // to travel->low passes.
        if (travel && limit && (*limit < travel->low || *limit > travel->high)) {
            MotionProblem p = problemOf(MotionProblem::OutsideTravel, axis, key);
            p.value = *limit;
            p.travel = *travel;
            problems.push_back(p);
        }
    };
    checkInside(motion.softLow, kSoftLowKey);
    checkInside(motion.softHigh, kSoftHighKey);
    // Equal limits are not below each other: low 2 and high 2 are reported.
    if (motion.softLow && motion.softHigh && !(*motion.softLow < *motion.softHigh)) {
        MotionProblem p = problemOf(MotionProblem::LowNotBelowHigh, axis);
        p.value = *motion.softLow;
        p.other = *motion.softHigh;
        problems.push_back(p);
    }
    // With no travel range, exactly one limit set is a problem; both or neither pass.
    if (!travel && motion.softLow.has_value() != motion.softHigh.has_value())
        problems.push_back(problemOf(MotionProblem::EndlessNeedsBoth, axis));
    return problems;
}

AxisMotionRead readAxisMotion(const ProfileSnapshot& profile, int axis, const std::optional<TravelRange>& travel)
{
    AxisMotionRead read;
    const QString section = axisSection(axis);
    const auto number = [&](QStringView key) {
        const QString text = profile.value(section, key);
        const StoredNumber stored = storedNumber(text);
        if (stored.damaged) {
            MotionProblem p = problemOf(MotionProblem::NotANumber, axis, key);
            p.text = text;
            read.problems.push_back(p);
        }
        return stored;
    };
    // An absent or damaged backlash reads as 0; a damaged one has been reported as NotANumber by
    // the lambda.
    read.motion.backlash = number(kBacklashKey).number.value_or(0.0);
    const StoredNumber low = number(kSoftLowKey);
    const StoredNumber high = number(kSoftHighKey);
    // A pair with one damaged value is no pair the user set.
    if (!low.damaged && !high.damaged) {
        read.motion.softLow = low.number;
        read.motion.softHigh = high.number;
    }

    // Empty text or "below" leaves the approach as AxisMotion sets it; any other text is reported
    // and also leaves it unchanged.
    const QString side = profile.value(section, kApproachKey).trimmed();
    if (side.compare(kAboveText, Qt::CaseInsensitive) == 0)
        read.motion.approach = Approach::FromAbove;
    else if (!side.isEmpty() && side.compare(kBelowText, Qt::CaseInsensitive) != 0) {
        MotionProblem p = problemOf(MotionProblem::UnknownApproach, axis, kApproachKey);
        p.text = side;
        read.problems.push_back(p);
    }

    // Each problem other than a negative backlash concerns the soft limits, so both limits are
    // dropped together: a low limit outside the travel clears a valid high limit as well.
    for (const MotionProblem& problem : motionProblems(read.motion, axis, travel)) {
        if (problem.kind == MotionProblem::NegativeBacklash)
            read.motion.backlash = 0.0;
        else
            read.motion.softLow = read.motion.softHigh = std::nullopt;
        read.problems.push_back(problem);
    }
    return read;
}

bool writeAxisMotion(const AxisMotion& motion, int axis, const QString& filePath)
{
    // An empty limit passes; it is written as empty text, which storedNumber reads back as absent.
    const auto finite = [](const std::optional<double>& v) { return !v || std::isfinite(*v); };
    if (!std::isfinite(motion.backlash) || !finite(motion.softLow) || !finite(motion.softHigh))
        return false;
    const QString section = axisSection(axis);
    const auto limitText = [](const std::optional<double>& v) { return v ? shortestText(*v) : QString(); };
    // The result is WriteIniValues's; backlash and limits are written in their shortest text.
    return WriteIniValues({{section, kBacklashKey.toString(), shortestText(motion.backlash)},
                              {section, kApproachKey.toString(), approachText(motion.approach)},
                              {section, kSoftLowKey.toString(), limitText(motion.softLow)},
                              {section, kSoftHighKey.toString(), limitText(motion.softHigh)}},
        filePath);
}

} // namespace tarnix
