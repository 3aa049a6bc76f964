#pragma once
// The pieces of the travel-range check: the range rule of each axis, the
// project as the check reads it, and the check's messages. CheckTravelRange
// (projectcheck.cpp) finds the first position that leaves its range in
// closed form; the tests hold it against a walk over every repetition of
// every step of every cycle built from the same pieces.

#include "numbertext.h"
#include "projectcheck.h"

#include <tarnix/messagepresenter.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

namespace orvane::autorun::travel {

using tarnix::Message;
using tarnix::MessageButtons;
using tarnix::MessageIcon;

constexpr std::int64_t kLowestStep = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kHighestStep = std::numeric_limits<std::int32_t>::max();

enum class Mode { None, Units, Steps };

// Where a run would first leave a range: cycle, step, repetition (0 for what
// fails before the first repetition of a step).
struct Event {
    std::int64_t cycle = 0;
    int step = 0;
    std::int64_t repetition = 0;
    Message message;

    bool before(const Event& other) const
    {
        return std::tie(cycle, step, repetition) < std::tie(other.cycle, other.step, other.repetition);
    }
};

// The initial-position messages I1 to I5 of the axis named `axis`.
inline Message initialPositionMessage(int which, const QString& axis, int language)
{
    static const char* const english[6] = {"", " can't be less than zero.", " can't exceed the travel range.",
                                           " can't less than Negative Travel Range.",
                                           " can't exceed the Positive Travel Range.", " can't be a negative number."};
    static const char* const chinese[6] = {"", "起始位置不能小于零", "起始位置不能超过行程", "起始位置不能小于下行程",
                                           "起始位置不能大于上行程", "起始位置不能小于零"};
    if (isEnglish(language))
        return Message{QStringLiteral("Please note that the initial position of ") + axis + QString::fromUtf8(english[which]),
                       std::nullopt, MessageIcon::None, MessageButtons::Ok};
    return Message{QStringLiteral("注意") + axis + QString::fromUtf8(chinese[which]), QStringLiteral("警告"),
                   MessageIcon::Warning, MessageButtons::Ok};
}

struct Messages {
    int language;
    const TravelInput& input;

    QString axisCell(int step) const
    {
        return step >= 1 && step <= int(input.rowAxisCells.size()) ? input.rowAxisCells[std::size_t(step - 1)] : QString();
    }

    Message initial(int which, int step) const { return initialPositionMessage(which, axisCell(step), language); }

    Message position(int which, std::int64_t c, int s, std::int64_t r) const
    {
        struct Text {
            const char* phrase;
            bool cycleFirst;
            const char* first;
            const char* second;
            const char* ending;
            const char* chinese;
        };
        static const Text texts[9] = {
            {},
            {" will be less than zero position when it runs to ", true, ", Procedure ", ", Running Time ",
             " is smaller than zero.Please reset the project.", "单次循环的结果低于零位。请重新设置运行方案"},
            {" will be exceed the travel when it runs to ", true, ", Procedure ", ", Running Time ",
             " is larger than the travel.Please reset the autorun case.", "单次循环的结果超过行程。请重新设置运行方案"},
            {" will be less than zero position when it runs to ", false, " running time in procedure ",
             " of a cycle time ", ".Please reset the project.", "单次循环的结果低于零位。请重新设置运行方案"},
            {" will be exceed the travel range when it runs to ", false, " running time in procedure ",
             " of a cycle time ", ".Please reset the project.", "单次循环的结果超过行程。请重新设置运行方案"},
            {" will be less than negative travel range when it runs to ", false, " running time in procedure ",
             " of a cycle time ", ".Please reset the project.", "单次循环的结果低于负向行程。请重新设置运行方案"},
            {" will be exceed the positive travel range when it runs to ", true, ", Procedure ", ", Running Time ",
             " of result is greater than positive travel.Please reset the autorun case.",
             "单次循环的结果超过正向行程。请重新设置运行方案"},
            {" will be less than negative travel when it runs to ", true, ", Procedure ", ", Running Time ",
             " of result is smaller than negative travel.Please reset the autorun case.",
             "单次循环的结果低于负向行程。请重新设置运行方案"},
            {" will be exceed than positive travel when it runs to ", true, ",Current Procedure ",
             ",Current Running Time ", " of result is greater than positive travel.Please reset the autorun case.",
             "单次循环的结果超过正向行程。请重新设置运行方案"},
        };
        const Text& t = texts[which];
        const QString n = axisCell(s);
        QString text;
        if (isEnglish(language)) {
            const std::int64_t a = t.cycleFirst ? c : r;
            const std::int64_t b = t.cycleFirst ? r : c;
            text = QStringLiteral("Please note that the position of ") + n + QString::fromUtf8(t.phrase)
                + QString::number(a) + QString::fromUtf8(t.first) + QString::number(s) + QString::fromUtf8(t.second)
                + QString::number(b) + QString::fromUtf8(t.ending);
        } else {
            text = QStringLiteral("注意") + n + QStringLiteral("运行至总循环第") + QString::number(c)
                + QStringLiteral("次，步骤") + QString::number(s) + QStringLiteral("，第") + QString::number(r)
                + QString::fromUtf8(t.chinese);
        }
        return Message{text, pick(language, "Warning", "警告"), MessageIcon::Warning, MessageButtons::Ok};
    }

    Message wholeSteps(std::int64_t c, int s, std::int64_t r) const
    {
        const QString n = axisCell(s);
        if (isEnglish(language))
            return Message{QStringLiteral("Please note that the position of %1 will leave the range of whole steps when "
                                          "it runs to %2, Procedure %3, Running Time %4.Please reset the project.")
                               .arg(n).arg(c).arg(s).arg(r),
                           QStringLiteral("Warning"), MessageIcon::Warning, MessageButtons::Ok};
        return Message{QStringLiteral("注意%1运行至总循环第%2次，步骤%3，第%4次时超出整数步数范围。请重新设置运行方案")
                           .arg(n).arg(c).arg(s).arg(r),
                       QStringLiteral("警告"), MessageIcon::Warning, MessageButtons::Ok};
    }

    Message zeroMinDisplace(int s) const
    {
        const QString n = axisCell(s);
        return information(isEnglish(language)
                ? QStringLiteral("The minimum displacement of %1 is zero, so the travel range of Procedure %2 can't be "
                                 "checked.").arg(n).arg(s)
                : QStringLiteral("%1的最小位移为零，无法检查步骤%2的行程范围！").arg(n).arg(s));
    }

    Message tooLarge() const
    {
        return information(pick(language, "The values of the project are too large to be checked against the travel range.",
                                "运行方案的数值过大，无法检查行程范围！"));
    }
};

// The range rule of one axis: which positions pass and, for one that does
// not, which message it gets (the tests in their order).
struct AxisRule {
    Mode mode = Mode::None;
    int type = 0;
    bool limited = false;      // positions are tested at all
    bool zeroMinDisplace = false;
    std::optional<int> startFailure; // I1..I5, for units
    // Positions pass within [low, high]: the intersection of every test.
    Decimal low;
    Decimal high;
    // Units: the two position tests. Steps: the stage's test bounds.
    Decimal stageLow;
    Decimal stageHigh;
    int lowMessage = 0;
    int highMessage = 0;

    // The message for a position outside [low, high], tests in order.
    std::optional<Message> failureAt(const Decimal& p, std::int64_t c, int s, std::int64_t r, const Messages& m) const
    {
        if (mode == Mode::Steps) {
            if (p < Decimal::whole(kLowestStep) || p > Decimal::whole(kHighestStep))
                return m.wholeSteps(c, s, r);
            if (!limited)
                return std::nullopt;
            if (zeroMinDisplace)
                return m.zeroMinDisplace(s);
        }
        if (!limited)
            return std::nullopt;
        if (p < stageLow)
            return m.position(lowMessage, c, s, r);
        if (p > stageHigh)
            return m.position(highMessage, c, s, r);
        return std::nullopt;
    }
};

// A step as the range check reads it.
struct StepData {
    int number = 0; // 1-based
    int axis = 0;
    std::int64_t repetitions = 0;
    Decimal displacement; // as a number (units) or its leading value (steps)
};

// The project as the check reads it: the steps it can read, the first
// refusal of a value it cannot, the rules and start positions of the axes.
struct Reading {
    std::int64_t cycles = 0;
    std::vector<StepData> steps;
    std::optional<Event> dataFailure;
    std::array<AxisRule, kAxisCount> rules;
    std::array<Decimal, kAxisCount> starts;
    std::optional<Message> startFailure;
};

Reading readProject(const AutoRunProject& record, const TravelInput& input, const Messages& m, int language);

} // namespace orvane::autorun::travel
