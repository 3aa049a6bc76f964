// The project check of the panel's values and the travel-range check, its
// closed form compared with the repetition-by-repetition simulation.

#include "autoruntesting.h"
#include "projectcheck.h"
#include "stepwiserangecheck.h"

#include <QElapsedTimer>
#include <random>

namespace orvane::autorun {
namespace {

using namespace testing;
using tarnix::MessageIcon;

// Builds a panel input that passes every check. Each refusal case below starts from it and changes
// one thing. Axes 0 and 3 take part, and axis 1 is checked but unavailable. Each row holds, in
// order, the procedure name, the axis cell, displacement, speed, delay and running time; these are
// the column indexes the cases below change.
ProjectInput validInput()
{
    ProjectInput in;
    in.projectName = "case";
    in.totalCycles = "5";
    in.axes[0] = {true, true, UnitMillimetre, "1.5"};
    // Its start "7" must not reach the record: the fill test expects "0" for this axis, and the
    // refusal cases expect its missing unit to go unnoticed.
    in.axes[1] = {true, false, UnitStep, "7"}; // checked but unavailable
    in.axes[3] = {true, true, UnitStep, "20"};
    // The second row sits at the edges of the speed range (255) and the delay range (0), so the
    // valid project already passes on both limits.
    in.rows = {{"Procedures1", "X-Axis", "10", "100", "0.5", "3"}, {"Procedures2", "R-Axis", "-200", "255", "0", "1"}};
    return in;
}

// Only axes that are both checked and available set their flag and copy their start and unit.
// Every other axis keeps "0" in both.
TEST(CheckProject, FillsTheRecordFromTheTakingPartAxes)
{
    const ProjectCheck check = CheckProject(validInput(), kEnglish);
    ASSERT_TRUE(check.passed);
    EXPECT_FALSE(check.message);
    const AutoRunProject& r = *check.record;
    EXPECT_EQ(r.strProjectName, "case");
    EXPECT_EQ(r.strAxisFlags, "100100");
    EXPECT_EQ(r.strTotalCycles, "5");
    // Axis 1's box reads "7", yet the record holds "0", because the axis is unavailable.
    EXPECT_EQ(r.strStartPos, (std::array<QString, 6>{"1.5", "0", "0", "20", "0", "0"}));
    // Units are stored as the index of the drop-down entry, written as text: millimetre becomes
    // "0" and step becomes "2".
    EXPECT_EQ(r.strUnit, (std::array<QString, 6>{"0", "0", "0", "2", "0", "0"}));
    EXPECT_EQ(r.strStepCount, "2");
    // Axis cells are turned back into axis indexes by name: "X-Axis" gives 0 and "R-Axis" gives 3.
    EXPECT_EQ(r.strSteps[StepAxis], (std::vector<QString>{"0", "3"}));
    EXPECT_EQ(r.strSteps[StepDisplacement], (std::vector<QString>{"10", "-200"}));
    EXPECT_EQ(r.strSteps[StepRunningTime], (std::vector<QString>{"3", "1"}));
}

TEST(CheckProject, RefusalsInOrderWithTheirFocus)
{
    // The two message makers differ only in the title: info passes an empty QString and titled
    // passes none. The expected messages must match in title and icon as well as in text.
    const auto info = [](const char* text) { return withTitle(text, QString(), MessageIcon::Information); };
    const auto titled = [](const char* text) { return withTitle(text, std::nullopt, MessageIcon::Information); };
    const tarnix::Message cyclesNumber = info("Please input a positive integer to total cycle times.");
    const tarnix::Message cyclesRange = info("Please input an integer to total cycle times witch form 1 to 2147483647.");
    const tarnix::Message empty = info("The data of Procedure must not be a null.");
    const tarnix::Message speed = titled("The speed must be an integer from 0 to 255");
    const tarnix::Message runs = titled("The running time must be an integer from 1 to 2147483647.");
    // An empty message means the input must pass. Focus and axis stay at None and -1 for refusals
    // that point at no particular box.
    struct Case {
        const char* name;
        std::function<void(ProjectInput&)> change;
        std::optional<tarnix::Message> message; // nothing: passes
        CheckFocus focus = CheckFocus::None;
        int axis = -1;
    };
    // These cases run against the one valid input. Scientific notation and fractions in the cycles
    // box pass. A tab or a line feed in a box refuses it as no number. "3e9" steps on R leaves
    // whole steps. An empty cell gives the same message whatever its column. 1e-999 underflows to
    // 0 and is accepted. When one row holds both a bad running time and a bad speed, the speed is
    // reported, so speed is checked first.
    const Case cases[] = {
        {"cycles 1e3", [](ProjectInput& in) { in.totalCycles = "1e3"; }, std::nullopt},
        {"cycles 2.5", [](ProjectInput& in) { in.totalCycles = "2.5"; }, std::nullopt},
        {"cycles 0", [](ProjectInput& in) { in.totalCycles = "0"; }, cyclesRange, CheckFocus::TotalCycles},
        {"cycles 2147483648", [](ProjectInput& in) { in.totalCycles = "2147483648"; }, cyclesRange, CheckFocus::TotalCycles},
        {"cycles letters", [](ProjectInput& in) { in.totalCycles = "abc"; }, cyclesNumber, CheckFocus::TotalCycles},
        {"cycles with a tab", [](ProjectInput& in) { in.totalCycles = "\t5"; }, cyclesNumber, CheckFocus::TotalCycles},
        {"no unit", [](ProjectInput& in) { in.axes[3].unitIndex = -1; },
         info("Please select the unit in the drop-down list."), CheckFocus::Unit, 3},
        {"unit of an unavailable axis", [](ProjectInput& in) { in.axes[1].unitIndex = -1; }, std::nullopt},
        {"start no number", [](ProjectInput& in) { in.axes[0].startPos = "1.2.3"; }, info("Please input a number."),
         CheckFocus::StartPos, 0},
        {"start with a line feed", [](ProjectInput& in) { in.axes[0].startPos = "\n1"; }, info("Please input a number."),
         CheckFocus::StartPos, 0},
        {"start beyond whole steps", [](ProjectInput& in) { in.axes[3].startPos = "3e9"; },
         info("The initial position of R-Axis is out of range."), CheckFocus::StartPos, 3},
        {"empty axis cell", [](ProjectInput& in) { in.rows[1][1] = ""; }, empty},
        {"empty delay", [](ProjectInput& in) { in.rows[0][4] = ""; }, empty},
        {"speed 255 and delay 0 pass", [](ProjectInput& in) { in.rows[0][3] = "255"; in.rows[0][4] = "0"; }, std::nullopt},
        {"speed 256", [](ProjectInput& in) { in.rows[0][3] = "256"; }, speed},
        {"speed -1", [](ProjectInput& in) { in.rows[1][3] = "-1"; }, speed},
        {"delay -0.1", [](ProjectInput& in) { in.rows[0][4] = "-0.1"; }, titled("The delay can't be a negative number.")},
        {"running time 0", [](ProjectInput& in) { in.rows[0][5] = "0"; }, runs},
        {"running time 2147483647", [](ProjectInput& in) { in.rows[0][5] = "2147483647"; }, std::nullopt},
        {"two points", [](ProjectInput& in) { in.rows[1][2] = "1.2.3"; },
         info("The data of Procedure 2 in column \"Displacement\" is not a number.")},
        {"lone minus", [](ProjectInput& in) { in.rows[0][3] = "-"; },
         info("The data of Procedure 1 in column \"Speed\" is not a number.")},
        {"double minus", [](ProjectInput& in) { in.rows[0][5] = "--5"; },
         info("The data of Procedure 1 in column \"Running Time\" is not a number.")},
        {"tab in a delay", [](ProjectInput& in) { in.rows[1][4] = "1\t"; },
         info("The data of Procedure 2 in column \"Delay(s)\" is not a number.")},
        {"delay beyond a double", [](ProjectInput& in) { in.rows[1][4] = "1e999"; },
         info("The data of Procedure 2 in column \"Delay(s)\" is out of range.")},
        {"displacement beyond a double", [](ProjectInput& in) { in.rows[0][2] = "-1e999"; },
         info("The data of Procedure 1 in column \"Displacement\" is out of range.")},
        {"speed beyond a double", [](ProjectInput& in) { in.rows[1][3] = "1E400"; },
         info("The data of Procedure 2 in column \"Speed\" is out of range.")},
        {"running time beyond a double", [](ProjectInput& in) { in.rows[0][5] = "9e9999"; },
         info("The data of Procedure 1 in column \"Running Time\" is out of range.")},
        {"tiny delay reads as 0", [](ProjectInput& in) { in.rows[0][4] = "1e-999"; }, std::nullopt},
        {"first failure wins", [](ProjectInput& in) { in.rows[0][5] = "0"; in.rows[0][3] = "300"; }, speed},
    };
    // Each case starts from a fresh copy of the valid input, so only one change is ever in force.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectInput in = validInput();
        c.change(in);
        const ProjectCheck check = CheckProject(in, kEnglish);
        // A record comes back exactly when the input passes; every refusal leaves it empty.
        EXPECT_EQ(check.passed, !c.message);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.focus, c.focus);
        EXPECT_EQ(check.focusAxis, c.axis);
        EXPECT_EQ(check.record.has_value(), !c.message);
    }
}

// The Chinese texts are checked one refusal at a time. Each step restores the cell changed before
// it, so only one refusal is active when CheckProject runs.
TEST(CheckProject, ChineseMessagesAndNoStepRows)
{
    ProjectInput in = validInput();
    in.rows[0][2] = "-";
    EXPECT_EQ(CheckProject(in, kChinese).message->text, "运行步骤1中“运行距离”的数据不是数值！");
    // Restoring the displacement lets the running time of 0 become the first failure.
    in.rows[0][2] = "1";
    in.rows[0][5] = "0";
    EXPECT_EQ(CheckProject(in, kChinese).message->text, "请在循环次数中输入1至2147483647数值");
    in.rows[0][5] = "1";
    in.rows[0][4] = "1e999";
    EXPECT_EQ(CheckProject(in, kChinese).message->text, "运行步骤1中“延时(秒)”的数据超出范围！");

    // No step row: a silent failure, but the record is filled.
    in.rows.clear();
    // With no step rows, the check fails without a message, but the record is still filled, with a
    // step count of "0" and the same axis flags.
    const ProjectCheck check = CheckProject(in, kEnglish);
    EXPECT_FALSE(check.passed);
    EXPECT_FALSE(check.message);
    ASSERT_TRUE(check.record);
    EXPECT_EQ(check.record->strStepCount, "0");
    EXPECT_EQ(check.record->strAxisFlags, "100100");
}

// A project on the axes given, all steps in the list; the start boxes show
// the record's start positions.
struct Travel {
    // The record and the input are built side by side. Each axis and each step call writes both,
    // so they stay consistent.
    AutoRunProject record;
    TravelInput input;

    // No axis takes part and no step exists until axis() and step() add them.
    Travel(QString cycles = "1")
    {
        record.strAxisFlags = "000000";
        record.strTotalCycles = std::move(cycles);
        record.strStartPos.fill("0");
        record.strUnit.fill("0");
        record.strStepCount = "0";
    }
    Travel& axis(int a, int unit, QString start, AxisLimits limits)
    {
        // The flag string holds one character per axis. Axis a takes part when its character is
        // '1'.
        record.strAxisFlags[a] = u'1';
        record.strUnit[a] = QString::number(unit);
        record.strStartPos[a] = start;
        // The start box and the record's start get the same text, so the initial check and the
        // record agree unless a test changes one of them.
        input.startBoxes[a] = start;
        input.axes[a] = limits;
        return *this;
    }
    // Speed and delay are fixed at 100 and 0, because only displacement and repetitions move the
    // position.
    Travel& step(int a, QString displacement, QString repetitions)
    {
        // stepsHeld gives the current length of the step lists. resizeSteps grows every field list
        // by one, so the new step lives at index n in each of them.
        const int n = record.stepsHeld();
        record.resizeSteps(n + 1);
        record.strSteps[StepAxis][n] = QString::number(a);
        record.strSteps[StepDisplacement][n] = displacement;
        record.strSteps[StepSpeed][n] = "100";
        record.strSteps[StepDelay][n] = "0";
        record.strSteps[StepRunningTime][n] = repetitions;
        // The count text is kept equal to the number of steps held.
        record.strStepCount = QString::number(n + 1);
        input.rowAxisCells.push_back(AxisName(a, kEnglish));
        return *this;
    }
    // The table shows the axis names of the language.
    std::optional<QString> check(int language = kEnglish)
    {
        // The axis cells are rewritten from the record's step axes, so the range check reads names
        // in the language being tested.
        for (std::size_t s = 0; s < input.rowAxisCells.size(); ++s)
            input.rowAxisCells[s] = AxisName(record.strSteps[StepAxis][s].toInt(), language);
        // Both the closed form and the repetition-by-repetition simulation run. Their whole
        // verdicts, including title and icon, must be equal, but only the text is returned to the
        // test.
        const auto closed = CheckTravelRange(record, input, language);
        const auto stepwise = CheckTravelRangeStepwise(record, input, language);
        EXPECT_EQ(closed, stepwise);
        return closed ? std::optional(closed->text) : std::nullopt;
    }
};

// The AxisLimits fields are, in order: stage type, travel, minimum displacement per step,
// reference zero, low limit and high limit. A translation stage leaves the last three at 0.
AxisLimits translation(double travel, double minDisplace = 0.01) { return {StageTranslation, travel, minDisplace, 0, 0, 0}; }
AxisLimits goniometer(double travel, std::int32_t zero, std::int32_t low, std::int32_t high, double minDisplace = 0.01)
{
    return {StageGoniometer, travel, minDisplace, zero, low, high};
}

// Every bound is inclusive. 5 × 10 mm reaches the 50 mm travel and passes; a sixth repetition
// reaches 60 and is refused at repetition 6 of procedure 1.
TEST(CheckTravelRange, LimitsAreInclusiveAndExact)
{
    EXPECT_EQ(Travel().axis(0, UnitMillimetre, "0", translation(50)).step(0, "10", "5").check(), std::nullopt);
    EXPECT_EQ(Travel().axis(0, UnitMillimetre, "0", translation(50)).step(0, "10", "6").check(),
              "Please note that the position of X-Axis will be exceed the travel when it runs to 1, Procedure 1, "
              "Running Time 6 is larger than the travel.Please reset the autorun case.");
    // Three steps of 0.1 reach 0.3 exactly.
    EXPECT_EQ(Travel().axis(0, UnitMillimetre, "0", translation(0.3)).step(0, "0.1", "3").check(), std::nullopt);
    // A mere 1e-7 mm past 0.3 is refused, so the bound has no tolerance. At the same time, the
    // three steps of 0.1 before it must not be counted as over 0.3.
    EXPECT_EQ(Travel().axis(0, UnitMillimetre, "0", translation(0.3)).step(0, "0.1", "3").step(0, "0.0000001", "1").check(),
              "Please note that the position of X-Axis will be exceed the travel when it runs to 1, Procedure 2, "
              "Running Time 1 is larger than the travel.Please reset the autorun case.");
    // Steps: 50 mm at 0.01 mm per step is 5000 steps.
    EXPECT_EQ(Travel().axis(0, UnitStep, "4980", translation(50)).step(0, "20", "1").check(), std::nullopt);
    // 4990 + 20 = 5010 steps exceeds the 5000-step travel. A step-unit axis gets the "travel range
    // … running time in procedure" wording, unlike the millimetre message above.
    EXPECT_EQ(Travel().axis(0, UnitStep, "4990", translation(50)).step(0, "20", "1").check(),
              "Please note that the position of X-Axis will be exceed the travel range when it runs to 1 running time "
              "in procedure 1 of a cycle time 1.Please reset the project.");
}

TEST(CheckTravelRange, InitialPositionMessages)
{
    // The step has a displacement of 0, so only the start position can be refused.
    const auto initial = [](AxisLimits limits, QString start) {
        return Travel().axis(2, UnitDegree, start, limits).step(2, "0", "1").check();
    };
    // A nonzero reference zero makes the allowed range −low … +high, here −30 … 60 degrees: −31
    // falls below it and 61 rises above it.
    EXPECT_EQ(initial(goniometer(90, 100, 30, 60), "-31"),
              "Please note that the initial position of Z-Axis can't less than Negative Travel Range.");
    EXPECT_EQ(initial(goniometer(90, 100, 30, 60), "61"),
              "Please note that the initial position of Z-Axis can't exceed the Positive Travel Range.");
    // With a reference zero of 0, the range is 0 … travel: −1 is negative and 91 exceeds the 90
    // degrees of travel.
    EXPECT_EQ(initial(goniometer(90, 0, 30, 60), "-1"), "Please note that the initial position of Z-Axis can't be a negative number.");
    EXPECT_EQ(initial(goniometer(90, 0, 30, 60), "91"), "Please note that the initial position of Z-Axis can't exceed the travel range.");
    EXPECT_EQ(initial(translation(50), "-0.5"), "Please note that the initial position of Z-Axis can't be less than zero.");
    EXPECT_EQ(initial(goniometer(90, 100, 30, 60), "-30"), std::nullopt);

    // The range check is called directly here, so the axis cells are set by hand rather than by
    // check().
    Travel t;
    t.axis(2, UnitDegree, "-31", goniometer(90, 100, 30, 60)).step(2, "0", "1");
    t.input.rowAxisCells = {"Z轴"};
    const auto chinese = CheckTravelRange(t.record, t.input, kChinese);
    // The Chinese refusal carries a title and a Warning icon. The English one carries neither.
    EXPECT_EQ(chinese, withTitle("注意Z轴起始位置不能小于下行程", QString("警告"), MessageIcon::Warning));
    t.input.rowAxisCells = {"Z-Axis"};
    const auto english = CheckTravelRange(t.record, t.input, kEnglish);
    EXPECT_EQ(english->title, std::nullopt);
    EXPECT_EQ(english->icon, MessageIcon::None);
}

TEST(CheckTravelRange, PositionMessagesOrderTheirNumbers)
{
    // X in steps from 10 falls by 3 a cycle in step 3: first below zero at
    // repetition 2 of step 3 in cycle 4.
    Travel t("9");
    // Y goes up 5 and back down 5 each cycle, so it never leaves its 10-step range. Only X can
    // fail.
    t.axis(0, UnitStep, "10", translation(1000, 1)).axis(1, UnitStep, "0", {StageLabJack, 10, 1, 0, 0, 0});
    // X ends cycles 1 to 3 at 7, 4 and 1. In cycle 4 it reaches 0 at the first repetition, which
    // passes because the bound is inclusive, and −1 at the second.
    t.step(1, "5", "1").step(1, "-5", "1").step(0, "-1", "3");
    EXPECT_EQ(t.check(), "Please note that the position of X-Axis will be less than zero position when it runs to 2 running "
                         "time in procedure 3 of a cycle time 4.Please reset the project.");
    // The Chinese text gives the numbers as cycle, step, repetition. The English one names the
    // repetition first.
    EXPECT_EQ(t.check(kChinese), "注意X轴运行至总循环第4次，步骤3，第2单次循环的结果低于零位。请重新设置运行方案");

    // Each case uses one axis with one step repeated twice. The values are chosen so that the
    // first repetition lands exactly on a limit and the second crosses it, which pins down the
    // wording for each stage, unit and limit.
    const auto position = [](AxisLimits limits, int unit, QString start, QString displacement) {
        return Travel().axis(0, unit, start, limits).step(0, displacement, "2").check();
    };
    // 1 − 1 = 0 passes; 0 − 1 is below zero at repetition 2.
    EXPECT_EQ(position(translation(10), UnitMillimetre, "1", "-1"),
              "Please note that the position of X-Axis will be less than zero position when it runs to 1, Procedure 1, "
              "Running Time 2 is smaller than zero.Please reset the project.");
    // The goniometer has no reference zero, so the bound is the 10-degree travel: 9 + 1 = 10
    // passes and 11 does not.
    EXPECT_EQ(position(goniometer(10, 0, 0, 0), UnitDegree, "9", "1"),
              "Please note that the position of X-Axis will be exceed the travel range when it runs to 2 running time in "
              "procedure 1 of a cycle time 1.Please reset the project.");
    // With zero 5, low 3 and high 4, the range is −3 … 4 degrees: −2 − 1 = −3 passes and −4 fails.
    EXPECT_EQ(position(goniometer(10, 5, 3, 4), UnitDegree, "-2", "-1"),
              "Please note that the position of X-Axis will be less than negative travel range when it runs to 2 running "
              "time in procedure 1 of a cycle time 1.Please reset the project.");
    EXPECT_EQ(position(goniometer(10, 5, 3, 4), UnitDegree, "3", "1"),
              "Please note that the position of X-Axis will be exceed the positive travel range when it runs to 1, "
              "Procedure 1, Running Time 2 of result is greater than positive travel.Please reset the autorun case.");
    // In steps the low limit becomes 3 / 0.5 = 6 steps: −5 − 1 = −6 passes and −7 fails.
    EXPECT_EQ(position(goniometer(10, 5, 3, 4, 0.5), UnitStep, "-5", "-1"),
              "Please note that the position of X-Axis will be less than negative travel when it runs to 1, Procedure 1, "
              "Running Time 2 of result is smaller than negative travel.Please reset the autorun case.");
    // The high limit becomes 4 / 0.5 = 8 steps: 7 + 1 = 8 passes and 9 fails.
    EXPECT_EQ(position(goniometer(10, 5, 3, 4, 0.5), UnitStep, "7", "1"),
              "Please note that the position of X-Axis will be exceed than positive travel when it runs to 1,Current "
              "Procedure 1,Current Running Time 2 of result is greater than positive travel.Please reset the autorun case.");
    // Without a reference zero, the first repetition already goes from 0 to −1 step.
    EXPECT_EQ(position(goniometer(10, 0, 0, 0, 0.5), UnitStep, "0", "-1"),
              "Please note that the position of X-Axis will be less than zero position when it runs to 1 running time in "
              "procedure 1 of a cycle time 1.Please reset the project.");
}

TEST(CheckTravelRange, OtherStagesAndUnavailableValues)
{
    // Rotary and lab-jack stages get no travel bound here. A start of −5 and a million repetitions
    // of 1e6 units pass.
    EXPECT_EQ(Travel("1000").axis(0, UnitDegree, "-5", {StageRotary, 0, 0.01, 0, 0, 0}).step(0, "-1e6", "1000").check(), std::nullopt);
    EXPECT_EQ(Travel("1000").axis(0, UnitMillimetre, "-5", {StageLabJack, 1, 0.01, 0, 0, 0}).step(0, "1e6", "1000").check(), std::nullopt);
    // Whole steps end at 32 bits, whatever the stage.
    EXPECT_EQ(Travel().axis(0, UnitStep, "2147483646", {StageLabJack, 1, 0.01, 0, 0, 0}).step(0, "1", "3").check(),
              "Please note that the position of X-Axis will leave the range of whole steps when it runs to 1, Procedure 1, "
              "Running Time 2.Please reset the project.");
    // A minimum displacement of 0 leaves no way to count steps, so the step is refused with its
    // own message instead of being checked.
    EXPECT_EQ(Travel().axis(0, UnitStep, "0", translation(50, 0)).step(0, "1", "1").check(),
              "The minimum displacement of X-Axis is zero, so the travel range of Procedure 1 can't be checked.");
    // 3e9 steps cannot be held as whole steps, so the displacement cell itself is reported.
    EXPECT_EQ(Travel().axis(0, UnitStep, "0", translation(50)).step(0, "3e9", "1").check(),
              "The data of Procedure 1 in column \"Displacement\" is out of range.");
    EXPECT_EQ(Travel().axis(0, UnitMillimetre, "0", translation(50)).step(0, "1e45", "1").check(),
              "The data of Procedure 1 in column \"Displacement\" is out of range.");
    // An unreadable displacement found during the range check is reported as out of range, not as
    // "not a number".
    EXPECT_EQ(Travel().axis(0, UnitMillimetre, "0", translation(50)).step(0, "1", "1").step(0, "1.2.3", "1").check(),
              "The data of Procedure 2 in column \"Displacement\" is out of range.");
    // An axis marked as not taking part counts as millimetres; its start box is still tested.
    Travel t;
    t.axis(0, UnitMillimetre, "0", translation(50)).step(0, "1", "1");
    // The flags are cleared after axis() has already filled the start box, so the box still holds
    // a value for the check to find.
    t.record.strAxisFlags = "000000";
    t.input.startBoxes[0] = "-3";
    EXPECT_EQ(t.check(), "Please note that the initial position of X-Axis can't be less than zero.");
}

// Before any move every axis that takes part starts within its limits, also
// one without any step, in steps or in units, with the messages of the range
// check naming the axis in the language in force.
TEST(CheckInitialPositions, EachStageUnitAndReferenceZero)
{
    // These two stages get no start bounds in the cases below.
    const AxisLimits rotary{StageRotary, 360, 0.01, 0, 0, 0};
    const AxisLimits labJack{StageLabJack, 10, 0.01, 0, 0, 0};
    const QString i1 = "Please note that the initial position of Z-Axis can't be less than zero.";
    const QString i2 = "Please note that the initial position of Z-Axis can't exceed the travel range.";
    const QString i3 = "Please note that the initial position of Z-Axis can't less than Negative Travel Range.";
    const QString i4 = "Please note that the initial position of Z-Axis can't exceed the Positive Travel Range.";
    const QString i5 = "Please note that the initial position of Z-Axis can't be a negative number.";
    struct Case {
        const char* name;
        AxisLimits limits;
        int unit;
        QString start;
        std::optional<QString> refusal;
    };
    // With d = 0.01, T/d is 50 / 0.01 = 5000 steps and 90 / 0.01 = 9000 steps. With d = 0.7, −30 /
    // 0.7 = −42.86 and 60 / 0.7 = 85.71, so −42 and 85 are the last whole steps allowed. −0.5
    // counts as step 0 and 5000.5 as step 5000, both toward zero. A reference zero of −100 counts
    // as set, just as 100 does.
    const Case cases[] = {
        {"translation mm below 0", translation(50), UnitMillimetre, "-0.5", i1},
        {"translation mm at the travel", translation(50), UnitMillimetre, "50", std::nullopt},
        {"translation mm beyond", translation(50), UnitMillimetre, "50.001", i2},
        {"translation steps below 0", translation(50), UnitStep, "-1", i1},
        {"translation steps -0.5 is step 0", translation(50), UnitStep, "-0.5", std::nullopt},
        {"translation steps at T/d", translation(50), UnitStep, "5000", std::nullopt},
        {"translation steps 5000.5 is step 5000", translation(50), UnitStep, "5000.5", std::nullopt},
        {"translation steps beyond T/d", translation(50), UnitStep, "5001", i2},
        {"goniometer degrees below 0", goniometer(90, 0, 30, 60), UnitDegree, "-1", i5},
        {"goniometer degrees at the travel", goniometer(90, 0, 30, 60), UnitDegree, "90", std::nullopt},
        {"goniometer degrees beyond", goniometer(90, 0, 30, 60), UnitDegree, "500", i2},
        {"goniometer steps below 0", goniometer(90, 0, 30, 60), UnitStep, "-1", i5},
        {"goniometer steps beyond T/d", goniometer(90, 0, 30, 60), UnitStep, "9001", i2},
        {"zeroed degrees below -L", goniometer(90, 100, 30, 60), UnitDegree, "-31", i3},
        {"zeroed degrees at -L", goniometer(90, 100, 30, 60), UnitDegree, "-30", std::nullopt},
        {"zeroed degrees above H, within T", goniometer(90, 100, 30, 60), UnitDegree, "61", i4},
        {"zeroed steps below -L/d", goniometer(90, 100, 30, 60, 0.7), UnitStep, "-43", i3},
        {"zeroed steps at the step within -L/d", goniometer(90, 100, 30, 60, 0.7), UnitStep, "-42", std::nullopt},
        {"zeroed steps at the step within H/d", goniometer(90, 100, 30, 60, 0.7), UnitStep, "85", std::nullopt},
        {"zeroed steps above H/d", goniometer(90, 100, 30, 60, 0.7), UnitStep, "86", i4},
        {"a negative reference zero is one", goniometer(90, -100, 30, 60), UnitDegree, "-30", std::nullopt},
        {"rotary stage", rotary, UnitDegree, "-500", std::nullopt},
        {"lab jack", labJack, UnitMillimetre, "-5", std::nullopt},
        {"lab jack steps", labJack, UnitStep, "1e9", std::nullopt},
        {"steps without a minimum displacement", translation(50, 0), UnitStep, "1",
         "The minimum displacement of Z-Axis is zero, so its initial position can't be checked."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The axis takes part but has no step, which shows that the initial check covers it
        // anyway.
        Travel t; // the axis has no step
        t.axis(2, c.unit, c.start, c.limits);
        const auto initial = CheckInitialPositions(t.record, t.input, kEnglish);
        EXPECT_EQ(initial ? std::optional(initial->text) : std::nullopt, c.refusal);
    }
}

TEST(CheckInitialPositions, AxisOrderLanguageAndTakingPart)
{
    Travel t;
    // Both axes are out of bounds: X is above its 50 mm and T2 is at −1 step. The first axis in
    // index order is reported.
    t.axis(0, UnitMillimetre, "51", translation(50)).axis(5, UnitStep, "-1", translation(50));
    EXPECT_EQ(CheckInitialPositions(t.record, t.input, kEnglish),
              withTitle("Please note that the initial position of X-Axis can't exceed the travel range.", std::nullopt,
                        MessageIcon::None));
    EXPECT_EQ(CheckInitialPositions(t.record, t.input, kChinese),
              withTitle("注意X轴起始位置不能超过行程", QString("警告"), MessageIcon::Warning));
    // Once X is back inside its travel, T2 becomes the first failure.
    t.record.strStartPos[0] = "50";
    EXPECT_EQ(CheckInitialPositions(t.record, t.input, kChinese)->text, "注意T2轴起始位置不能小于零");
    // R, at index 3, comes before T2 in order, so its refusal is reported first.
    t.axis(3, UnitDegree, "-40", goniometer(90, 7, 30, 60));
    EXPECT_EQ(CheckInitialPositions(t.record, t.input, kChinese)->text, "注意R轴起始位置不能小于下行程");
    t.record.strStartPos[3] = "70";
    EXPECT_EQ(CheckInitialPositions(t.record, t.input, kChinese)->text, "注意R轴起始位置不能大于上行程");
    t.record.strStartPos[3] = "-1";
    // A reference zero of 0 switches R to the plain "below zero" bound.
    t.input.axes[3].zeroPos = 0;
    EXPECT_EQ(CheckInitialPositions(t.record, t.input, kChinese)->text, "注意R轴起始位置不能小于零");
    // An axis that does not take part is not checked.
    t.record.strAxisFlags = "100001";
    EXPECT_EQ(CheckInitialPositions(t.record, t.input, kChinese)->text, "注意T2轴起始位置不能小于零");
    // T2 stops taking part too, and X at 50 is within its travel, so nothing is refused.
    t.record.strAxisFlags = "100000";
    EXPECT_EQ(CheckInitialPositions(t.record, t.input, kEnglish), std::nullopt);
}

TEST(CheckTravelRange, LargestProjectsEndAtOnce)
{
    // One step up by 2, one down by 1: the cycle shifts X by one step; with
    // 40000 steps of travel the first step of cycle 40000 leaves it.
    Travel t("2147483647");
    // The travel is 100 / 0.0025 = 40000 steps. At the start of cycle c, X stands at c − 1, and
    // step 1 takes it to c + 1. In cycle 39999 that is 40000, which passes; in cycle 40000 it is
    // 40001, which fails.
    t.axis(0, UnitStep, "0", translation(100, 0.0025)).step(0, "2", "1").step(0, "-1", "1");
    EXPECT_EQ(t.check(), "Please note that the position of X-Axis will be exceed the travel range when it runs to 1 "
                         "running time in procedure 1 of a cycle time 40000.Please reset the project.");

    Travel big("2147483647");
    big.axis(0, UnitMillimetre, "0", translation(100));
    for (int s = 0; s < 100; ++s)
        big.step(0, s % 2 == 0 ? "0.00000001" : "-0.00000001", "2147483647");
    big.step(0, "1e-15", "2147483647");
    QElapsedTimer clock;
    clock.start();
    // Only the closed form runs here. check() would also run the simulation through about 2^31
    // repetitions for each of the 101 steps in every cycle.
    const auto verdict = CheckTravelRange(big.record, big.input, kEnglish);
    EXPECT_LT(clock.elapsed(), 2000); // a generous bound: the figure itself is in the benchmark
    // Step 1 climbs 21.47483647 mm and each cycle ends 2147483647e-15 mm
    // higher: in units of 1e-15 mm the first position above 1e17 is at the
    // smallest c, then r, with (c − 1)·2147483647 + r·1e7 > 1e17.
    ASSERT_TRUE(verdict);
    // The refusal falls in cycle 36566130, at repetition 2147483594 of the first step, just short
    // of its 2147483647 repetitions.
    EXPECT_EQ(verdict->text, "Please note that the position of X-Axis will be exceed the travel when it runs to 36566130, "
                             "Procedure 1, Running Time 2147483594 is larger than the travel.Please reset the autorun case.");
}

// Half steps move by the parity of the position: the closed form must follow it.
TEST(CheckTravelRange, HalfStepsFollowTheParity)
{
    // From 0, +1.5 goes to 2, then 4: out of a 3-step range in cycle 2.
    EXPECT_EQ(Travel("5").axis(0, UnitStep, "0", translation(3, 1)).step(0, "1.5", "1").check(),
              "Please note that the position of X-Axis will be exceed the travel range when it runs to 1 running time in "
              "procedure 1 of a cycle time 2.Please reset the project.");
    // +0.5 then -0.5 from 1: 2, 2, 2, ... never out of [0, 2].
    EXPECT_EQ(Travel("1000").axis(0, UnitStep, "1", translation(2, 1)).step(0, "0.5", "3").step(0, "-0.5", "2").check(),
              std::nullopt);
}

TEST(CheckTravelRange, ClosedFormAgreesWithTheSimulationOnRandomProjects)
{
    // A fixed seed makes the same 4000 projects run on every build, so a failing project number
    // can be reproduced.
    std::mt19937 random(20240611);
    const auto pickOf = [&](const auto& list) { return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)]; };
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const std::vector<QString> displacements{"0.1", "-0.1", "0.5", "-0.5", "1", "-1", "1.5", "-1.5", "2.5", "0", "1.25", "-0.75", "3", "-2.5"};
    const std::vector<QString> starts{"0", "1", "2", "-0.5", "1.5", "0.3", "3", "2.5"};
    const std::vector<double> travels{0.3, 1, 2.5, 3, 4, 10};
    const std::vector<double> minDisplaces{0.1, 0.25, 0.5, 1, 0.3};
    int failures = 0;
    for (int project = 0; project < 4000; ++project) {
        Travel t(QString::number(between(1, 7)));
        std::vector<int> axes;
        for (int n = between(1, 3); n > 0; --n) {
            // The same axis can be drawn twice. The later axis() call overwrites its settings, and
            // its doubled entry in axes makes it more likely to receive steps.
            const int a = between(0, 5);
            const int type = between(0, 4);
            // A translation stage only gets unit 0 or 2, the millimetre and step indexes seen in
            // the fill test. Other stages may get any of the three.
            const int unit = type == StageTranslation ? pickOf(std::vector<int>{0, 2}) : between(0, 2);
            // The reference zero is drawn from {0, 0, 2, −1}, so half the goniometers have none.
            // The low and high limits stay small, so positions cross them often.
            const AxisLimits limits{type, pickOf(travels), pickOf(minDisplaces), pickOf(std::vector<std::int32_t>{0, 0, 2, -1}),
                                    between(0, 3), between(0, 4)};
            t.axis(a, unit, pickOf(starts), limits);
            axes.push_back(a);
        }
        for (int n = between(1, 5); n > 0; --n)
            t.step(pickOf(axes), pickOf(displacements), QString::number(between(1, 4)));
        const auto closed = CheckTravelRange(t.record, t.input, kEnglish);
        const auto stepwise = CheckTravelRangeStepwise(t.record, t.input, kEnglish);
        // The first disagreement stops the test and prints the project's index.
        ASSERT_EQ(closed, stepwise) << "project " << project;
        failures += closed ? 1 : 0;
    }
    // Both verdicts occur often enough for the comparison to mean something.
    EXPECT_GT(failures, 800);
    EXPECT_LT(failures, 3200);
}

} // namespace
} // namespace orvane::autorun
