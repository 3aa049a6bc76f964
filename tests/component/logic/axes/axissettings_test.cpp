/*
 * Checks the settings page logic of an axis. checkApply turns a page's values into either
 * AxisSettings to store or a SettingsRefusal that names a message and the box to blame;
 * storeAxisSettings copies accepted settings into a record; pageDiffersFromRecord compares a page
 * with a record; leavingBoxRefusal checks one box's text as the focus leaves it. Most cases start
 * from a translation page as loaded and change a few of its values with a PageEdit, so each case's
 * expectation follows from its edit alone.
 */
#include "logic/axes/axissettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace tarnix {

// gtest finds this by argument-dependent lookup in the type's namespace, so a failed comparison of
// refusals prints both enum values as numbers instead of raw bytes.
void PrintTo(const SettingsRefusal& refusal, std::ostream* out)
{
    *out << "message " << int(refusal.message) << " box " << int(refusal.box);
}

namespace {

// A translation stage as a page shows it after a load: 1.8°, subdivision 8,
// screw lead 4 picked, ratio "None", travel 100.
SettingsPageValues translationPage()
{
    // The int fields hold list positions (motorAngle 0, pitchSelection 4) and the strings what the
    // boxes show; the cases use -1 in a position field for a value typed rather than picked.
    SettingsPageValues page;
    page.stageType = TranslationStage;
    page.runUnit = MillimetreUnit;
    page.motorAngle = 0;
    page.xiFen = 0;
    page.pitchSelection = 4;
    page.pitch = "4";
    page.ratioSelection = 0;
    page.ratio = "None";
    page.travel = "100";
    page.lowTravel = "0";
    page.highTravel = "0";
    return page;
}

AxisRecord translationRecord()
{
    // Holds the same values as translationPage, which the page-change test relies on: its first
    // check expects no difference.
    AxisRecord record;
    record.intObjectType = TranslationStage;
    record.intRunUnit = MillimetreUnit;
    record.MotorAngle = 0;
    record.XiFen = 0;
    record.Pitch = 4.0;
    record.dblLoadedPitch = 4.0;
    record.dblTravel = 100.0;
    return record;
}

using PageEdit = std::function<void(SettingsPageValues&)>;

// One refusal case: a name for the failure message, the edit applied to a fresh translation page,
// and the message and box expected.
struct RefusalCase {
    const char* name;
    PageEdit edit;
    MessageId message;
    SettingsBox box;
};

void asType(SettingsPageValues& page, int type, int unit)
{
    // Sets only type and unit; ratio, lead and travel keep the translation page's values, such as
    // ratio "None".
    page.stageType = type;
    page.runUnit = unit;
}

// A goniometer stage in degrees with a reference zero: its travel rows are the
// negative travel 10 and the positive travel 15; the travel box, hidden, holds 25.
void asGoniometerWithReferenceZero(SettingsPageValues& page)
{
    asType(page, GoniometerStage, DegreeUnit);
    page.ratio = "180";
    page.ratioSelection = 3;
    page.travel = "25";
    // With the reference zero checkApply also checks the negative and positive travel; without it
    // they are only converted.
    page.referenceZero = true;
    page.lowTravel = "10";
    page.highTravel = "15";
}

} // namespace

// Each case breaks the translation page so that exactly one check, or one
// earlier than the next case's, refuses it.
TEST(AxisSettingsApply, ChecksInTheirOrder)
{
    // Each case adds a second break that a later check would report, so the expected refusal shows
    // which check comes first: stage type before unit, unit before stepper angle, stepper angle
    // before xiFen, the ratio of rotary and goniometer stages before xiFen, a lab jack's lead
    // before its ratio, xiFen before travel, and the hidden travel before the negative travel.
    // Rotary and goniometer stages are refused in millimetres and a translation stage in degrees,
    // while a lab jack passes in degrees and in steps. A travel text such as "abc" or "10 deg" is
    // refused as not positive.
    const std::vector<RefusalCase> cases{
        {"typed stage type", [](auto& p) { p.stageType = -1; p.runUnit = -1; }, MessageId::StageTypeFromList,
         SettingsBox::ObjectType},
        {"typed unit", [](auto& p) { p.runUnit = -1; p.motorAngle = -1; }, MessageId::RunUnitFromList,
         SettingsBox::RunUnit},
        {"rotary in mm", [](auto& p) { asType(p, RotaryStage, MillimetreUnit); }, MessageId::RotaryUnitNotMillimetre,
         SettingsBox::RunUnit},
        {"goniometer in mm", [](auto& p) { asType(p, GoniometerStage, MillimetreUnit); },
         MessageId::GoniometerUnitNotMillimetre, SettingsBox::RunUnit},
        {"translation in degrees", [](auto& p) { p.runUnit = DegreeUnit; p.motorAngle = -1; },
         MessageId::TranslationUnitNotDegree, SettingsBox::RunUnit},
        {"no stepper angle", [](auto& p) { p.motorAngle = -1; p.xiFen = -1; }, MessageId::StepperAngleFromList,
         SettingsBox::MotorAngle},
        {"rotary, ratio None", [](auto& p) { asType(p, RotaryStage, DegreeUnit); p.xiFen = -1; },
         MessageId::RatioNotPositive, SettingsBox::ChuanDong},
        {"goniometer, typed ratio -3",
         [](auto& p) { asType(p, GoniometerStage, StepUnit); p.ratio = "-3"; p.ratioSelection = -1; },
         MessageId::RatioNotPositive, SettingsBox::ChuanDong},
        {"lab jack, screw lead None",
         [](auto& p) { asType(p, LabJack, DegreeUnit); p.pitch = "None"; p.pitchSelection = 0; },
         MessageId::ScrewLeadNotPositive, SettingsBox::Pitch},
        {"lab jack, ratio None after a good lead", [](auto& p) { asType(p, LabJack, StepUnit); },
         MessageId::RatioNotPositive, SettingsBox::ChuanDong},
        {"no subdivision", [](auto& p) { p.xiFen = -1; p.travel = ""; }, MessageId::SubdivisionFromList,
         SettingsBox::XiFen},
        {"empty travel", [](auto& p) { p.travel = ""; }, MessageId::TravelEmpty, SettingsBox::Travel},
        {"travel 0", [](auto& p) { p.travel = "0"; }, MessageId::TravelNotPositive, SettingsBox::Travel},
        {"travel -5", [](auto& p) { p.travel = "-5"; }, MessageId::TravelNotPositive, SettingsBox::Travel},
        {"travel without a number", [](auto& p) { p.travel = "abc"; }, MessageId::TravelNotPositive,
         SettingsBox::Travel},
        {"goniometer with hidden travel 0",
         [](auto& p) { asType(p, GoniometerStage, DegreeUnit); p.ratio = "180"; p.ratioSelection = 3; p.travel = "0"; },
         MessageId::TravelNotPositive, SettingsBox::Travel},
        {"reference zero, hidden travel 0 before an empty negative travel",
         [](auto& p) { asGoniometerWithReferenceZero(p); p.travel = "0"; p.lowTravel = ""; },
         MessageId::TravelNotPositive, SettingsBox::Travel},
        {"reference zero, both travel limits empty",
         [](auto& p) { asGoniometerWithReferenceZero(p); p.lowTravel = ""; p.highTravel = ""; },
         MessageId::NegativeTravelNotPositive, SettingsBox::LowTravel},
        {"reference zero, negative travel without a number",
         [](auto& p) { asGoniometerWithReferenceZero(p); p.lowTravel = "abc"; },
         MessageId::NegativeTravelNotPositive, SettingsBox::LowTravel},
        {"reference zero, negative travel 10 degrees",
         [](auto& p) { asGoniometerWithReferenceZero(p); p.lowTravel = "10 deg"; },
         MessageId::NegativeTravelNotPositive, SettingsBox::LowTravel},
        {"reference zero, negative travel -10",
         [](auto& p) { asGoniometerWithReferenceZero(p); p.lowTravel = "-10"; },
         MessageId::NegativeTravelNotPositive, SettingsBox::LowTravel},
        {"reference zero, negative travel 0.4 stored as 0",
         [](auto& p) { asGoniometerWithReferenceZero(p); p.lowTravel = "0.4"; },
         MessageId::NegativeTravelNotPositive, SettingsBox::LowTravel},
        {"reference zero, empty positive travel",
         [](auto& p) { asGoniometerWithReferenceZero(p); p.highTravel = ""; },
         MessageId::PositiveTravelNotPositive, SettingsBox::HighTravel},
        {"reference zero, positive travel 0", [](auto& p) { asGoniometerWithReferenceZero(p); p.highTravel = "0"; },
         MessageId::PositiveTravelNotPositive, SettingsBox::HighTravel},
        {"reference zero, positive travel half rounding to 0",
         [](auto& p) { asGoniometerWithReferenceZero(p); p.highTravel = "0.5"; },
         MessageId::PositiveTravelNotPositive, SettingsBox::HighTravel},
        // What no field could hold refuses the page before anything is stored.
        {"screw lead 1e999", [](auto& p) { p.pitch = "1e999"; p.pitchSelection = -1; }, MessageId::ScrewLeadTooLarge,
         SettingsBox::Pitch},
        {"ratio beyond 16 bits",
         [](auto& p) { asType(p, RotaryStage, DegreeUnit); p.ratio = "40000"; p.ratioSelection = -1; },
         MessageId::RatioTooLarge, SettingsBox::ChuanDong},
        {"ratio rounding past 32767",
         [](auto& p) { asType(p, RotaryStage, DegreeUnit); p.ratio = "32767.5"; p.ratioSelection = -1; },
         MessageId::RatioTooLarge, SettingsBox::ChuanDong},
        {"travel 1e999", [](auto& p) { p.travel = "1e999"; }, MessageId::TravelTooLarge, SettingsBox::Travel},
        {"negative travel beyond 32 bits", [](auto& p) { p.lowTravel = "-3e9"; }, MessageId::NegativeTravelTooLarge,
         SettingsBox::LowTravel},
        {"reference zero, negative travel positive but beyond 32 bits",
         [](auto& p) { asGoniometerWithReferenceZero(p); p.lowTravel = "1e10"; },
         MessageId::NegativeTravelTooLarge, SettingsBox::LowTravel},
        {"positive travel beyond 32 bits", [](auto& p) { p.highTravel = "2147483648"; },
         MessageId::PositiveTravelTooLarge, SettingsBox::HighTravel},
        {"no stage, but a hidden ratio that no field holds",
         [](auto& p) { asType(p, NoStage, -1); p.ratio = "1e6"; }, MessageId::RatioTooLarge, SettingsBox::ChuanDong},
    };
    // Positivity of the negative and positive travel is checked only for a goniometer with a
    // reference zero, but the range checks reach every stage: on the plain translation page "-3e9"
    // and "2147483648", one past the 32-bit maximum, are refused, and so is a stage-less page
    // whose hidden ratio is "1e6". Rounding comes before both kinds of check: "0.4" and "0.5"
    // (half to even) become 0, and "32767.5" becomes 32768, past the 16-bit ratio field.
    for (const RefusalCase& c : cases) {
        SettingsPageValues page = translationPage();
        c.edit(page);
        // An accepted page ends the test here, so the remaining cases are not run.
        const auto result = checkApply(page);
        ASSERT_TRUE(std::holds_alternative<SettingsRefusal>(result)) << c.name;
        // The extra parentheses keep the comma inside the braced refusal from splitting the
        // macro's arguments.
        EXPECT_EQ(std::get<SettingsRefusal>(result), (SettingsRefusal{c.message, c.box})) << c.name;
    }
}

TEST(AxisSettingsApply, AcceptedPagesAndTheirConversions)
{
    struct Case {
        const char* name;
        PageEdit edit;
        // Lists stage type, unit, stepper angle, xiFen, screw lead, ratio, travel, negative and
        // positive travel, the order in which storeAxisSettings is fed below.
        AxisSettings expected;
    };
    // The text "None" in the lead or ratio becomes 0, a typed ratio outside the list is used as
    // typed, and a translation stage keeps travel limits of 0 even with a reference zero, since
    // the limit checks apply only to goniometers.
    const std::vector<Case> cases{
        {"translation, screw lead None", [](auto& p) { p.pitch = "None"; p.pitchSelection = 0; },
         {TranslationStage, MillimetreUnit, 0, 0, 0.0, 0, 100.0, 0, 0}},
        {"lab jack in degrees",
         [](auto& p) { asType(p, LabJack, DegreeUnit); p.ratio = "6"; p.ratioSelection = 7; p.travel = "50.5"; },
         {LabJack, DegreeUnit, 0, 0, 4.0, 6, 50.5, 0, 0}},
        {"goniometer, typed ratio 45 not in the list",
         [](auto& p) {
             asType(p, GoniometerStage, DegreeUnit);
             p.ratio = "45";
             p.ratioSelection = -1;
             p.travel = "25";
             // Without a reference zero the limits are still converted: 10.5 rounds to 10 and 11.5
             // to 12, half to even.
             p.lowTravel = "10.5";
             p.highTravel = "11.5";
         },
         {GoniometerStage, DegreeUnit, 0, 0, 4.0, 45, 25.0, 10, 12}},
        {"goniometer with a reference zero, travel limits rounded half to even",
         [](auto& p) {
             asGoniometerWithReferenceZero(p);
             // Surrounding spaces are dropped and an exponent is read: "1.15e1" is 11.5 and
             // becomes 12.
             p.lowTravel = " 10.5 ";
             p.highTravel = "1.15e1";
         },
         {GoniometerStage, DegreeUnit, 0, 0, 4.0, 180, 25.0, 10, 12}},
        {"goniometer without a reference zero: travel limits not checked",
         [](auto& p) {
             asGoniometerWithReferenceZero(p);
             p.referenceZero = false;
             // Texts that are no numbers become 0 while the limits go unchecked.
             p.lowTravel = "";
             p.highTravel = "abc";
         },
         {GoniometerStage, DegreeUnit, 0, 0, 4.0, 180, 25.0, 0, 0}},
        {"translation stage of an axis with a reference zero: travel limits not checked",
         [](auto& p) { p.referenceZero = true; }, {TranslationStage, MillimetreUnit, 0, 0, 4.0, 0, 100.0, 0, 0}},
        {"rotary, ratio rounded half to even, travel not checked",
         [](auto& p) { asType(p, RotaryStage, StepUnit); p.ratio = "72.5"; p.ratioSelection = -1; p.travel = ""; },
         {RotaryStage, StepUnit, 0, 0, 4.0, 72, 0.0, 0, 0}},
        {"no stage: nothing is checked",
         [](auto& p) {
             asType(p, NoStage, -1);
             // With no stage the unit -1 becomes NoRunUnit, the stepper angle -1 is kept and the
             // empty texts give 0.
             p.motorAngle = -1;
             p.pitch = "";
             p.ratio = "";
             p.travel = "";
         },
         {NoStage, NoRunUnit, -1, 0, 0.0, 0, 0.0, 0, 0}},
    };
    for (const Case& c : cases) {
        SettingsPageValues page = translationPage();
        c.edit(page);
        const auto result = checkApply(page);
        ASSERT_TRUE(std::holds_alternative<AxisSettings>(result)) << c.name;
        // Accepted settings are compared whole through AxisSettings equality.
        EXPECT_EQ(std::get<AxisSettings>(result), c.expected) << c.name;
    }
}

TEST(AxisSettingsApply, StoresOnlyTheAppliedFields)
{
    // Fields outside the settings get values that storing must leave alone.
    AxisRecord record = translationRecord();
    record.lngZeroPos = 5000;
    record.dblLoadedPitch = 1.5;
    record.dblMinDisplace = 0.0025;
    record.lngStep = 1200;
    record.dblSpeed = 3.0;
    // The new type and lead do not update dblMinDisplace or dblLoadedPitch; both keep what the
    // load and the motion left.
    storeAxisSettings(record, {GoniometerStage, DegreeUnit, 1, 2, 0.5, 180, 25.0, 10, 15});
    EXPECT_EQ(record.intObjectType, GoniometerStage);
    EXPECT_EQ(record.intRunUnit, DegreeUnit);
    EXPECT_EQ(record.MotorAngle, 1);
    EXPECT_EQ(record.XiFen, 2);
    EXPECT_EQ(record.Pitch, 0.5);
    EXPECT_EQ(record.ChuanDongVal, 180);
    EXPECT_EQ(record.dblTravel, 25.0);
    EXPECT_EQ(record.lngLowTravel, 10);
    EXPECT_EQ(record.lngHighTravel, 15);
    // The rest is the load's and the motion's.
    EXPECT_EQ(record.lngZeroPos, 5000);
    EXPECT_EQ(record.dblLoadedPitch, 1.5);
    EXPECT_EQ(record.dblMinDisplace, 0.0025);
    EXPECT_EQ(record.lngStep, 1200);
    EXPECT_EQ(record.dblSpeed, 3.0);
}

TEST(AxisSettingsPageChange, EveryComparedValue)
{
    // A page and a record that hold the same values do not differ.
    EXPECT_FALSE(pageDiffersFromRecord(translationPage(), translationRecord()));
    // Each edit changes one compared value; even travel 100.01 against 100 counts as a difference.
    const std::vector<std::pair<const char*, PageEdit>> differences{
        {"stage type", [](auto& p) { p.stageType = LabJack; }},
        {"typed stage type", [](auto& p) { p.stageType = -1; }},
        {"running unit", [](auto& p) { p.runUnit = StepUnit; }},
        {"stepper angle", [](auto& p) { p.motorAngle = 1; }},
        {"screw lead", [](auto& p) { p.pitch = "4.5"; }},
        {"ratio", [](auto& p) { p.ratio = "0.4"; }},
        {"subdivision", [](auto& p) { p.xiFen = 3; }},
        {"travel", [](auto& p) { p.travel = "100.01"; }},
        {"negative travel", [](auto& p) { p.lowTravel = "1"; }},
        {"positive travel", [](auto& p) { p.highTravel = "-1"; }},
    };
    for (const auto& [name, edit] : differences) {
        SettingsPageValues page = translationPage();
        edit(page);
        EXPECT_TRUE(pageDiffersFromRecord(page, translationRecord())) << name;
    }
    // Numbers are compared, not texts: "100.0", "4 mm" and an empty ratio
    // box equal the record.
    SettingsPageValues same = translationPage();
    same.travel = "100.0";
    same.pitch = "4 mm";
    // The typed lead is compared by its number, not by its list position.
    same.pitchSelection = -1;
    same.ratio = "";
    EXPECT_FALSE(pageDiffersFromRecord(same, translationRecord()));
}

TEST(AxisSettingsLeavingABox, TextsThatAreRefused)
{
    struct Case {
        SettingsBox box;
        const char* text;
        std::optional<MessageId> refusal;
    };
    // Travel texts may carry spaces, a sign and an exponent but no unit or other letters; "1O"
    // ends in a letter and "+" has no digits. The lead box also accepts exactly "None" and "无", so
    // "none" in lower case is refused; the ratio box accepts "无", and "1:180" is no number.
    const std::vector<Case> cases{
        {SettingsBox::Travel, "100", std::nullopt},
        {SettingsBox::Travel, " -2.5e1 ", std::nullopt},
        {SettingsBox::Travel, "", MessageId::TravelNotNumeric},
        {SettingsBox::Travel, "10mm", MessageId::TravelNotNumeric},
        {SettingsBox::Travel, "None", MessageId::TravelNotNumeric},
        {SettingsBox::LowTravel, "1O", MessageId::NegativeTravelNotNumeric},
        {SettingsBox::HighTravel, "+", MessageId::PositiveTravelNotNumeric},
        {SettingsBox::Pitch, "None", std::nullopt},
        {SettingsBox::Pitch, "无", std::nullopt},
        {SettingsBox::Pitch, "none", MessageId::ScrewLeadNotNumeric},
        {SettingsBox::Pitch, "", MessageId::ScrewLeadNotNumeric},
        {SettingsBox::ChuanDong, "无", std::nullopt},
        {SettingsBox::ChuanDong, "1:180", MessageId::RatioNotNumeric},
        // The other boxes are not checked when the focus leaves them.
        {SettingsBox::RunUnit, "furlongs", std::nullopt},
        {SettingsBox::ObjectType, "", std::nullopt},
    };
    // nullopt means the focus may leave the box; otherwise the result is the message to show.
    for (const Case& c : cases)
        EXPECT_EQ(leavingBoxRefusal(c.box, QString::fromUtf8(c.text)), c.refusal) << c.text;
}

} // namespace tarnix
