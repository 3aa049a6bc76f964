// The project record's names and texts, and the project file: exact layout,
// round trips, the reading rules and malformed files.

#include "autoruntesting.h"
#include "projectfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvane::autorun {
namespace {

using namespace testing;

TEST(ProjectModel, AxisNamesAndIndexes)
{
    // An index outside 0 to 5 has no name.
    EXPECT_EQ(AxisName(0, kEnglish), "X-Axis");
    EXPECT_EQ(AxisName(5, kChinese), "T2轴");
    EXPECT_EQ(AxisName(6, kEnglish), "");
    EXPECT_EQ(AxisName(-1, kChinese), "");
    EXPECT_EQ(AxisIndex("T2-Axis", kEnglish), 5);
    EXPECT_EQ(AxisIndex("T1轴", kChinese), 4);
    // A name not found gives index 0, the same as X, so "Y轴" under English and the lower-case
    // "y-axis" both read as X.
    EXPECT_EQ(AxisIndex("X轴", kEnglish), 0);
    EXPECT_EQ(AxisIndex("Y轴", kEnglish), 0); // a name of the other language is no name
    EXPECT_EQ(AxisIndex("y-axis", kEnglish), 0);
    // The Chinese label uses full-width parentheses; the English label uses ASCII parentheses with
    // no space before them.
    EXPECT_EQ(axisLabel(0, "步", kChinese), "X轴（步）");
    EXPECT_EQ(axisLabel(3, "mm", kEnglish), "R-Axis(mm)");
    EXPECT_EQ(unitEntries(kEnglish, UnitListKind::NewProject), QStringList({"mm", "Degree", "step"}));
    // The two lists differ only in the capital of the step entry.
    EXPECT_EQ(unitEntries(kEnglish, UnitListKind::LanguageSwitch), QStringList({"mm", "Degree", "Step"}));
}

TEST(ProjectModel, UnitRefusalsByStageType)
{
    struct Case {
        int type, unit;
        const char* english; // nullptr: accepted
    };
    // Only three pairings are refused: degrees on a translation stage, and millimetres on a rotary
    // or goniometer stage. The lab jack and StageNone accept every unit tried.
    const Case cases[] = {
        {StageTranslation, UnitDegree, "The running unit of translation stage can't be degree."},
        {StageRotary, UnitMillimetre, "The running unit of rotary stage can't be millimeter."},
        {StageGoniometer, UnitMillimetre, "The running unit of goniometer stage can't be millimeter."},
        {StageTranslation, UnitMillimetre, nullptr}, {StageRotary, UnitDegree, nullptr},
        {StageLabJack, UnitDegree, nullptr}, {StageLabJack, UnitMillimetre, nullptr}, {StageNone, UnitDegree, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << "/" << c.unit);
        const auto refusal = unitRefusal(c.type, c.unit, kEnglish);
        ASSERT_EQ(refusal.has_value(), c.english != nullptr);
        if (refusal) {
            // English refusals carry no title and no icon.
            EXPECT_EQ(*refusal, withTitle(c.english, std::nullopt, tarnix::MessageIcon::None));
        }
    }
    EXPECT_EQ(unitRefusal(StageGoniometer, UnitMillimetre, kChinese)->text, "角位移台单位不可为毫米！");
}

AutoRunProject threeSteps()
{
    AutoRunProject r;
    r.strProjectName = "demo";
    r.strAxisFlags = "100100";
    r.strTotalCycles = "5";
    r.strStartPos = {"-1.5", "0", "0", "2", "0", "0"};
    r.strUnit = {"0", "0", "0", "2", "0", "0"};
    r.strStepCount = "3";
    r.resizeSteps(3);
    // Each row lists one step's fields in the order axis, displacement, speed, delay, running
    // time. The record stores them transposed, as strSteps[field][step].
    const char* steps[3][5] = {{"0", "10", "100", "0.5", "3"}, {"3", "-200", "50", "0", "1"}, {"0", "-10", "100", "0", "3"}};
    for (int s = 0; s < 3; ++s)
        for (int f = 0; f < 5; ++f)
            r.strSteps[f][s] = steps[s][f];
    return r;
}

TEST(ProjectFile, LayoutIsTabSeparatedWithCrLf)
{
    // The written layout is: axis flags and total cycles on the first line, then the six starts,
    // the six units, the step count, and one line per step. Every line ends in CR LF, and the
    // project name is not written.
    EXPECT_EQ(projectFileText(threeSteps()),
              QByteArray("100100\t5\r\n-1.5\t0\t0\t2\t0\t0\r\n0\t0\t0\t2\t0\t0\r\n3\r\n"
                         "0\t10\t100\t0.5\t3\r\n3\t-200\t50\t0\t1\r\n0\t-10\t100\t0\t3\r\n"));
}

TEST(ProjectFile, TheClientsSampleIsWhatTheWriterWrites)
{
    // The sample file on disk must match the writer's output byte for byte.
    EXPECT_EQ(readWholeFile(QStringLiteral(CLIENT_SAMPLE_PROJECT)), projectFileText(threeSteps()));
}

TEST(ProjectFile, RoundTripThroughADiskFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("case.arp");
    ASSERT_TRUE(writeFileAtomically(path, projectFileText(threeSteps())));
    const auto content = readProjectFile(readWholeFile(path), path);
    ASSERT_TRUE(content);
    AutoRunProject expected = threeSteps();
    // On reading, the path becomes the project name.
    expected.strProjectName = path;
    // The line feed of each line end begins the next line.
    expected.strStartPos[0] = "\n-1.5";
    expected.strUnit[0] = "\n0";
    expected.strStepCount = "\n3";
    for (int s = 0; s < 3; ++s)
        expected.strSteps[StepAxis][s].prepend(u'\n');
    EXPECT_EQ(content->record, expected);
    EXPECT_EQ(content->units[0], 0);
    EXPECT_EQ(content->units[3], 2);
    // The parsed start texts, unlike the record's fields, come without the leading line feed.
    EXPECT_EQ(content->startTexts[0], "-1.5");
    EXPECT_EQ(content->totalCycles, 5);
    EXPECT_EQ(content->stepAxes, std::vector<int>({0, 3, 0}));
    // Written again, the file is the same but for the line feeds read as white space.
    EXPECT_EQ(readProjectFile(projectFileText(content->record), path)->stepAxes, content->stepAxes);
}

TEST(ProjectFile, ReadingIgnoresExtraFieldsAndTrailingLines)
{
    // The extra fields on the first line, the seventh start, the "more" field on the step line,
    // and the blank and leftover lines after the last step are all ignored.
    const QByteArray bytes = "100000\t2\textra\r\n1\t0\t0\t0\t0\t0\t9\r\n2\t0\t0\t0\t0\t0\r\n1\r\n"
                             "0\t5\t10\t0\t1\tmore\r\n\r\nleftover\r\n";
    const auto content = readProjectFile(bytes, "p.arp");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->record.strTotalCycles, "2");
    // Fields that begin a line keep the line feed of the line end before them.
    EXPECT_EQ(content->record.strStepCount, "\n1");
    EXPECT_EQ(content->record.strSteps[StepRunningTime][0], "1");
    EXPECT_EQ(content->startTexts[0], "1");
}

TEST(ProjectFile, MalformedFilesFail)
{
    // This well-formed file is the base for the malformed cases below, each of which changes or
    // cuts one part of it.
    const QByteArray good = "110000\t2\r\n0\t0\t0\t0\t0\t0\r\n2\t2\t0\t0\t0\t0\r\n2\r\n0\t5\t10\t0\t1\r\n1\t5\t10\t0\t1\r\n";
    ASSERT_TRUE(readProjectFile(good, "p"));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"one field on line 1", "110000\r\n0\t0\t0\t0\t0\t0\r\n2\t2\t0\t0\t0\t0\r\n0\r\n"},
        {"five start positions", "110000\t2\r\n0\t0\t0\t0\t0\r\n2\t2\t0\t0\t0\t0\r\n0\r\n"},
        {"no step count", "110000\t2\r\n0\t0\t0\t0\t0\t0\r\n2\t2\t0\t0\t0\t0"},
        {"count 3, two step lines", "110000\t2\r\n0\t0\t0\t0\t0\t0\r\n2\t2\t0\t0\t0\t0\r\n3\r\n0\t5\t10\t0\t1\r\n1\t5\t10\t0\t1\r\n"},
        {"short step line", "110000\t2\r\n0\t0\t0\t0\t0\t0\r\n2\t2\t0\t0\t0\t0\r\n1\r\n0\t5\t10\t0\r\n"},
        {"step count no number", "110000\t2\r\n0\t0\t0\t0\t0\t0\r\n2\t2\t0\t0\t0\t0\r\nx\r\n"},
        {"negative step count", "110000\t2\r\n0\t0\t0\t0\t0\t0\r\n2\t2\t0\t0\t0\t0\r\n-1\r\n"},
        {"unit 3 on a taking-part axis", "110000\t2\r\n0\t0\t0\t0\t0\t0\r\n2\t3\t0\t0\t0\t0\r\n0\r\n"},
        {"start no number", "110000\t2\r\n0\tx\t0\t0\t0\t0\r\n2\t2\t0\t0\t0\t0\r\n0\r\n"},
        {"cycles no number", "110000\tmany\r\n0\t0\t0\t0\t0\t0\r\n2\t2\t0\t0\t0\t0\r\n0\r\n"},
        {"cycles beyond 32 bits", "110000\t3e9\r\n0\t0\t0\t0\t0\t0\r\n2\t2\t0\t0\t0\t0\r\n0\r\n"},
        {"axis no number", "110000\t2\r\n0\t0\t0\t0\t0\t0\r\n2\t2\t0\t0\t0\t0\r\n1\r\nX\t5\t10\t0\t1\r\n"},
        {"LF line ends only", "110000\t2\n0\t0\t0\t0\t0\t0\n2\t2\t0\t0\t0\t0\n0\n"},
    };
    // Each case is expected to fail on its own, whatever the other cases do. Line feeds alone do
    // not end lines for the reader.
    for (const auto& c : cases)
        EXPECT_FALSE(readProjectFile(c.bytes, "p")) << c.name;
    // Units and starts of axes that do not take part are not read.
    EXPECT_TRUE(readProjectFile("100000\t2\r\n0\tx\t0\t0\t0\t0\r\n2\t9\t0\t0\t0\t0\r\n0\r\n", "p"));
}

TEST(ProjectFile, FailedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    // A write into a directory that does not exist fails.
    EXPECT_FALSE(writeFileAtomically(dir.filePath("missing/case.arp"), "x"));
    const QString path = dir.filePath("case.arp");
    ASSERT_TRUE(writeFileAtomically(path, "old"));
    // With write permission removed from the directory, no file can be created in it, so the new
    // content cannot take the old file's place.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool written = writeFileAtomically(path, "new");
    // Write permission is given back so that QTemporaryDir can remove the directory.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!written) { // (root may write anyway)
        EXPECT_EQ(readWholeFile(path), "old");
    }
    // Whether the write went through or not, only the target file remains, with no other file left
    // beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"case.arp"}));
}

TEST(ProjectFile, LongNamesAreShortened)
{
    const QString forty = "/home/user/projects/measurement/case.arp";
    ASSERT_EQ(forty.size(), 40);
    // The 40-character path comes back as 36 characters: its first three characters, three dots,
    // then its last 30 characters, starting at a separator.
    EXPECT_EQ(shownProjectName(forty), "/ho.../projects/measurement/case.arp");
    // A name of 36 characters is shown unchanged.
    EXPECT_EQ(shownProjectName(forty.left(36)), forty.left(36));
}

} // namespace
} // namespace orvane::autorun
