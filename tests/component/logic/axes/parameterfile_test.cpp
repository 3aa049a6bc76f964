/*
 * Tests the per-port parameter files, which keep one stage record per axis section and two
 * five-entry text histories. readAxisFields fills an AxisRecord from either a path or a
 * ProfileSnapshot and reads only the keys of the stage type; whole-number fields round half to
 * even. On a value that does not fit, it returns a FieldOutOfRange naming that key and leaves
 * later fields untouched. writeAxisFields writes the stage's keys in a fixed order and keeps other
 * lines, while writeReferenceZero writes Zero alone. recordInHistory works out the new list and
 * how many entries move, and writeHistoryChange applies that move to the file.
 */
#include "logic/axes/parameterfile.h"

#include "profilefile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

namespace tarnix {
namespace {

class ParameterFileTest : public ::testing::Test {
protected:
    // Path of the given port's parameter file inside the test's temporary folder.
    QString file(int port = 1) const { return parameterFilePath(dir.path(), port); }

    // WriteOnly truncates, so the bytes become the whole file.
    void writeRaw(const QByteArray& bytes, int port = 1) const
    {
        QFile out(file(port));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // Returns empty bytes when the file cannot be opened, for example when it was never written.
    QByteArray readRaw(int port = 1) const
    {
        QFile in(file(port));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // A record whose every field differs from what any test file holds, so
    // that a field left alone by a read is seen.
    static AxisRecord earlier()
    {
        AxisRecord r;
        r.intObjectType = 9;
        r.intRunUnit = 9;
        r.MotorAngle = 9;
        r.XiFen = 9;
        r.Pitch = 9.0;
        r.dblLoadedPitch = 9.0;
        r.ChuanDongVal = 9;
        r.dblTravel = 9.0;
        r.lngZeroPos = 9;
        r.lngLowTravel = 9;
        r.lngHighTravel = 9;
        return r;
    }

    // A fresh folder per test, so no file survives from one test to the next.
    QTemporaryDir dir;
};

TEST(ParameterFileNames, PortAndAxisNameFileAndSection)
{
    // The port number is appended to the name with no padding, so 12 gives BrellParameter12.ini.
    EXPECT_EQ(parameterFileName(1), QStringLiteral("BrellParameter1.ini"));
    EXPECT_EQ(parameterFileName(12), QStringLiteral("BrellParameter12.ini"));
    // A separator is added only when the folder lacks a trailing one, and a trailing backslash
    // counts as one.
    EXPECT_EQ(parameterFilePath(QStringLiteral("/opt/tarnix"), 3), QStringLiteral("/opt/tarnix/BrellParameter3.ini"));
    EXPECT_EQ(parameterFilePath(QStringLiteral("/opt/tarnix/"), 3), QStringLiteral("/opt/tarnix/BrellParameter3.ini"));
    EXPECT_EQ(parameterFilePath(QStringLiteral("C:\\Tarnix\\"), 3), QStringLiteral("C:\\Tarnix\\BrellParameter3.ini"));
    // The axis index is 0-based and the section number 1-based.
    EXPECT_EQ(axisSection(0), QStringLiteral("Dimension1"));
    EXPECT_EQ(axisSection(5), QStringLiteral("Dimension6"));
}

TEST_F(ParameterFileTest, GoniometerLoadsEveryFieldRoundingWholeNumbersHalfToEven)
{
    // Dimension2 is axis 1. MotorAngle 0.5 rounds to 0, ChuanDongVal 180.5 to 180 and HighTravel
    // 15.5 to 16, each to the even neighbour. Pitch stays fractional.
    writeRaw("[Dimension2]\r\nType=3\r\nRunUnit=1\r\nMotorAngle=0.5\r\nPitch=1.5\r\nChuanDongVal=180.5\r\n"
             "XiFen=2\r\nTravel=25\r\nZero=1000\r\nLowTravel=10\r\nHighTravel=15.5\r\n");
    AxisRecord record = earlier();
    // An empty result means every field read, hence ASSERT_FALSE.
    ASSERT_FALSE(readAxisFields(record, 1, file()));
    EXPECT_EQ(record.intObjectType, GoniometerStage);
    EXPECT_EQ(record.intRunUnit, DegreeUnit);
    EXPECT_EQ(record.MotorAngle, 0);
    EXPECT_EQ(record.Pitch, 1.5);
    // Reading Pitch also copies it into dblLoadedPitch.
    EXPECT_EQ(record.dblLoadedPitch, 1.5);
    EXPECT_EQ(record.ChuanDongVal, 180);
    EXPECT_EQ(record.XiFen, 2);
    EXPECT_EQ(record.dblTravel, 25.0);
    EXPECT_EQ(record.lngZeroPos, 1000);
    EXPECT_EQ(record.lngLowTravel, 10);
    EXPECT_EQ(record.lngHighTravel, 16);
}

TEST_F(ParameterFileTest, OnlyKeysOfTheStageTypeAreRead)
{
    // Type 0 with every other key still present: only the type is replaced.
    writeRaw("[Dimension1]\r\nType=0\r\nRunUnit=0\r\nMotorAngle=0\r\nPitch=4\r\nChuanDongVal=0\r\nXiFen=0\r\n"
             "Travel=100\r\nZero=1000\r\nLowTravel=10\r\nHighTravel=15\r\n"
             "[Dimension2]\r\nType=2\r\nRunUnit=1\r\nMotorAngle=1\r\nPitch=0\r\nChuanDongVal=72\r\nXiFen=3\r\n"
             "Travel=0\r\nZero=1000\r\nLowTravel=10\r\nHighTravel=15\r\n");
    // Type 0 reads as NoStage, and every other field keeps its earlier 9 although its key is
    // present.
    AxisRecord none = earlier();
    ASSERT_FALSE(readAxisFields(none, 0, file()));
    EXPECT_EQ(none.intObjectType, NoStage);
    EXPECT_EQ(none.intRunUnit, 9);
    EXPECT_EQ(none.Pitch, 9.0);
    EXPECT_EQ(none.dblTravel, 9.0);
    EXPECT_EQ(none.lngZeroPos, 9);

    // A goniometer turned rotary stage keeps its zero and ranges in memory.
    AxisRecord rotary = earlier();
    // The rotary stage of Dimension2 reads ChuanDongVal and XiFen. Zero, LowTravel and HighTravel
    // are not among its keys, so they keep 9.
    ASSERT_FALSE(readAxisFields(rotary, 1, file()));
    EXPECT_EQ(rotary.intObjectType, RotaryStage);
    EXPECT_EQ(rotary.ChuanDongVal, 72);
    EXPECT_EQ(rotary.XiFen, 3);
    EXPECT_EQ(rotary.lngZeroPos, 9);
    EXPECT_EQ(rotary.lngLowTravel, 9);
    EXPECT_EQ(rotary.lngHighTravel, 9);
}

TEST_F(ParameterFileTest, EachPortHasItsOwnFile)
{
    // Only port 1 gets a file. Reading the missing port 3 file sets the type to NoStage, leaves
    // the rest alone and creates no file.
    writeRaw("[Dimension1]\r\nType=1\r\nPitch=4\r\n", 1);
    AxisRecord record = earlier();
    ASSERT_FALSE(readAxisFields(record, 0, file(3)));
    EXPECT_EQ(record.intObjectType, NoStage);
    EXPECT_EQ(record.Pitch, 9.0);
    EXPECT_FALSE(QFile::exists(file(3)));
}

TEST_F(ParameterFileTest, TextsWithoutALeadingNumberReadZero)
{
    // Only the leading number counts: "1 stage" gives 1, "mm" 0, "4mm" 4 and an empty value 0. The
    // absent MotorAngle also reads 0 rather than keeping 9.
    writeRaw("[Dimension1]\r\nType=1 stage\r\nRunUnit=mm\r\nPitch=4mm\r\nTravel=\r\n");
    AxisRecord record = earlier();
    ASSERT_FALSE(readAxisFields(record, 0, file()));
    EXPECT_EQ(record.intObjectType, TranslationStage);
    EXPECT_EQ(record.intRunUnit, 0);
    EXPECT_EQ(record.Pitch, 4.0);
    EXPECT_EQ(record.dblTravel, 0.0);
    EXPECT_EQ(record.MotorAngle, 0);
}

TEST_F(ParameterFileTest, NumberOutOfRangeStopsTheReadAtItsField)
{
    // The section text, the key the read must stop at, and whether RunUnit, Travel and Zero were
    // replaced before it.
    struct Case {
        QByteArray section;
        const char* failingKey;
        bool runUnitReplaced;
        bool travelReplaced;
        bool zeroReplaced;
    };
    // The read stops at a value that does not fit: 70000 for Type before RunUnit, 40000 for
    // ChuanDongVal after RunUnit but before Travel. Infinite Travel and Pitch also stop it. A
    // LowTravel of 3000000000 stops it after Travel and Zero were read.
    const Case cases[] = {
        {"Type=70000\r\nRunUnit=0\r\n", "Type", false, false, false},
        {"Type=1\r\nRunUnit=0\r\nChuanDongVal=40000\r\nTravel=100\r\n", "ChuanDongVal", true, false, false},
        {"Type=1\r\nRunUnit=0\r\nTravel=1e999\r\n", "Travel", true, false, false},
        {"Type=4\r\nRunUnit=0\r\nPitch=-1e999\r\nTravel=100\r\n", "Pitch", true, false, false},
        {"Type=3\r\nRunUnit=1\r\nTravel=25\r\nZero=1000\r\nLowTravel=3000000000\r\nHighTravel=15\r\n",
         "LowTravel", true, true, true},
    };
    for (const auto& c : cases) {
        writeRaw("[Dimension1]\r\n" + c.section);
        AxisRecord record = earlier();
        const auto failure = readAxisFields(record, 0, file());
        ASSERT_TRUE(failure) << c.failingKey;
        EXPECT_EQ(failure->key, QString::fromLatin1(c.failingKey));
        EXPECT_EQ(record.intRunUnit != 9, c.runUnitReplaced) << c.failingKey;
        EXPECT_EQ(record.dblTravel != 9.0, c.travelReplaced) << c.failingKey;
        EXPECT_EQ(record.lngZeroPos != 9, c.zeroReplaced) << c.failingKey;
        // HighTravel is read last, so every failing case leaves it at 9.
        EXPECT_EQ(record.lngHighTravel, 9) << c.failingKey;
    }
}

TEST_F(ParameterFileTest, ApplyWritesTheKeysOfTheStageInOrder)
{
    // The header and key match whatever their letter case. "type=0" is rewritten in place as
    // "Type=1" and Zero=77 stays, while the other keys of a translation stage are appended in
    // order. Zero is not among them.
    writeRaw("; hand-edited\r\n[DIMENSION3]\r\ntype=0\r\nZero=77\r\n");
    AxisRecord record;
    record.intObjectType = TranslationStage;
    record.intRunUnit = MillimetreUnit;
    record.MotorAngle = 0;
    record.Pitch = 0.5;
    record.ChuanDongVal = 0;
    record.XiFen = 0;
    record.dblTravel = 100.0;
    record.lngZeroPos = 1000;
    // Axis 2 is section Dimension3.
    ASSERT_TRUE(writeAxisFields(record, 2, file()));
    // The stale "Zero" of an earlier goniometer is kept, not rewritten.
    EXPECT_EQ(readRaw(), QByteArray("; hand-edited\r\n[DIMENSION3]\r\nType=1\r\nZero=77\r\nRunUnit=0\r\n"
                                    "MotorAngle=0\r\nPitch=0.5\r\nChuanDongVal=0\r\nXiFen=0\r\nTravel=100\r\n"));

    // As a goniometer, the record also writes Zero, LowTravel and HighTravel, so the zero of 1000
    // now reads back.
    record.intObjectType = GoniometerStage;
    record.intRunUnit = NoRunUnit;
    record.Pitch = 0.0;
    record.ChuanDongVal = 180;
    record.dblTravel = 1.5;
    record.lngLowTravel = -10;
    record.lngHighTravel = 15;
    ASSERT_TRUE(writeAxisFields(record, 2, file()));
    AxisRecord back = earlier();
    ASSERT_FALSE(readAxisFields(back, 2, file()));
    EXPECT_EQ(back.intObjectType, GoniometerStage);
    EXPECT_EQ(back.intRunUnit, NoRunUnit);
    EXPECT_EQ(back.ChuanDongVal, 180);
    EXPECT_EQ(back.dblTravel, 1.5);
    EXPECT_EQ(back.lngZeroPos, 1000);
    EXPECT_EQ(back.lngLowTravel, -10);
    EXPECT_EQ(back.lngHighTravel, 15);
    EXPECT_TRUE(readRaw().startsWith("; hand-edited\r\n"));

    // Writes only Zero, as the whole number's text "-250".
    ASSERT_TRUE(writeReferenceZero(-250, 2, file()));
    EXPECT_EQ(ReadIniValue(QStringLiteral("Dimension3"), QStringLiteral("Zero"), file()), QStringLiteral("-250"));
}

TEST_F(ParameterFileTest, FailedApplyWriteIsReported)
{
    AxisRecord record;
    // A default record aimed at a folder that does not exist is reported as a failed write.
    EXPECT_FALSE(writeAxisFields(record, 0, dir.filePath(QStringLiteral("missing/BrellParameter1.ini"))));

    // A screw lead or travel that no text could give back is not written at all.
    record.intObjectType = TranslationStage;
    // Each non-finite lead or travel is refused before anything is written, so the file is never
    // created.
    for (const double unusable : {INFINITY, -INFINITY, NAN}) {
        AxisRecord lead = record;
        lead.Pitch = unusable;
        EXPECT_FALSE(writeAxisFields(lead, 0, file()));
        AxisRecord travel = record;
        travel.dblTravel = unusable;
        EXPECT_FALSE(writeAxisFields(travel, 0, file()));
    }
    EXPECT_FALSE(QFile::exists(file()));
}

// Bundles every field readAxisFields can set, so two records compare in one check.
auto loadedFields(const AxisRecord& r)
{
    return std::tuple(r.intObjectType, r.intRunUnit, r.MotorAngle, r.XiFen, r.Pitch, r.dblLoadedPitch, r.ChuanDongVal,
                      r.dblTravel, r.lngZeroPos, r.lngLowTravel, r.lngHighTravel);
}

// A load reads the file once: the snapshot answers every axis and history
// as the file did when it was read, even once the file is gone.
TEST_F(ParameterFileTest, SnapshotServesTheWholeLoad)
{
    // Dimension3's Type of 70000 makes axis 2 fail, Dimension6 is a goniometer, and the remaining
    // axes have no section.
    writeRaw("[Dimension1]\r\nType=1\r\nRunUnit=0\r\nMotorAngle=0\r\nPitch=4\r\nXiFen=0\r\nTravel=100\r\n"
             "RelativePos1=2.5\r\nAbsolutePos2=7\r\n"
             "[Dimension6]\r\nType=3\r\nRunUnit=1\r\nChuanDongVal=180\r\nZero=-40\r\nHighTravel=15\r\n"
             "[Dimension3]\r\nType=70000\r\n");
    // The first pass reads from the path on every call and keeps the results per axis for
    // comparison.
    AxisRecord fromFile[6];
    std::optional<FieldOutOfRange> failuresFromFile[6];
    HistoryEntries historiesFromFile[6][2];
    for (int axis = 0; axis < 6; ++axis) {
        fromFile[axis] = earlier();
        failuresFromFile[axis] = readAxisFields(fromFile[axis], axis, file());
        historiesFromFile[axis][0] = readHistory(kRelativeHistory, axis, file());
        historiesFromFile[axis][1] = readHistory(kAbsoluteHistory, axis, file());
    }

    const ProfileSnapshot snapshot = ProfileSnapshot::read(file());
    // Deleting the file shows the snapshot answers from memory alone.
    ASSERT_TRUE(QFile::remove(file()));
    for (int axis = 0; axis < 6; ++axis) {
        AxisRecord record = earlier();
        const auto failure = readAxisFields(record, axis, snapshot);
        ASSERT_EQ(failure.has_value(), failuresFromFile[axis].has_value()) << axis;
        if (failure) {
            EXPECT_EQ(failure->key, failuresFromFile[axis]->key);
        }
        EXPECT_EQ(loadedFields(record), loadedFields(fromFile[axis])) << axis;
        EXPECT_EQ(readHistory(kRelativeHistory, axis, snapshot), historiesFromFile[axis][0]) << axis;
        EXPECT_EQ(readHistory(kAbsoluteHistory, axis, snapshot), historiesFromFile[axis][1]) << axis;
    }
    AxisRecord goniometer = earlier();
    ASSERT_FALSE(readAxisFields(goniometer, 5, snapshot));
    EXPECT_EQ(goniometer.ChuanDongVal, 180);
    EXPECT_EQ(goniometer.lngZeroPos, -40);
    // AbsolutePos2 is the list's second entry, index 1.
    EXPECT_EQ(readHistory(kAbsoluteHistory, 0, snapshot)[1], QStringLiteral("7"));
}

// The five entries before, the value recorded, the entries expected after, and how many entries
// move down one place.
struct HistoryCase {
    HistoryEntries before;
    const char* value;
    HistoryEntries after;
    int shifted;
};

// Makes the Latin-1 case texts into QStrings.
QString q(const char* text) { return QString::fromLatin1(text); }

// The moved count is the index of the first entry that is equal to the value or empty, or 4 when
// there is none and the last entry drops out. "10" at index 1 gives 1, and "7" over two entries
// gives 2. With {3, empty, 8}, the empty slot at index 1 stops the move, so the later 8 stays.
// Texts compare as text, so "10.0" is not "10".
const HistoryCase kHistoryCases[] = {
    {{q("5"), q("10"), {}, {}, {}}, "10", {q("10"), q("5"), {}, {}, {}}, 1},
    {{q("5"), q("10"), {}, {}, {}}, "7", {q("7"), q("5"), q("10"), {}, {}}, 2},
    {{q("1"), q("2"), q("3"), q("4"), q("5")}, "9", {q("9"), q("1"), q("2"), q("3"), q("4")}, 4},
    {{q("1"), q("2"), q("3"), q("4"), q("5")}, "5", {q("5"), q("1"), q("2"), q("3"), q("4")}, 4},
    {{q("3"), {}, q("8"), {}, {}}, "8", {q("8"), q("3"), q("8"), {}, {}}, 1},
    {{q("10"), {}, {}, {}, {}}, "10.0", {q("10.0"), q("10"), {}, {}, {}}, 1},
    {{q("5"), q("10"), {}, {}, {}}, "5", {q("5"), q("10"), {}, {}, {}}, 0},
    {{}, "-2.5", {q("-2.5"), {}, {}, {}, {}}, 0},
};

TEST(RecordInHistory, MostRecentFirstWithoutDuplicatingTheFirstMatch)
{
    for (const auto& c : kHistoryCases) {
        const HistoryChange change = recordInHistory(c.before, q(c.value));
        EXPECT_EQ(change.entries, c.after) << c.value;
        EXPECT_EQ(change.shifted, c.shifted) << c.value;
    }
}

TEST_F(ParameterFileTest, HistoryKeysShiftInTheFileAsInTheBox)
{
    // Each list is tried on axis 4 with every case, starting from a removed file.
    for (const QStringView list : {kRelativeHistory, kAbsoluteHistory}) {
        for (const auto& c : kHistoryCases) {
            QFile::remove(file());
            // Keys are the list name plus a 1-based index, such as RelativePos1; empty entries are
            // written too.
            for (int k = 0; k < kHistorySize; ++k)
                ASSERT_TRUE(WriteIniValue(axisSection(4), list.toString() + QString::number(k + 1), c.before[std::size_t(k)], file()));
            const HistoryChange change = recordInHistory(readHistory(list, 4, file()), q(c.value));
            // Applying the computed move to the file must give the same entries as
            // recordInHistory.
            ASSERT_TRUE(writeHistoryChange(list, 4, change.shifted, q(c.value), file()));
            EXPECT_EQ(readHistory(list, 4, file()), c.after) << c.value;
        }
    }
}

TEST_F(ParameterFileTest, HistoryReadsFiveEntriesAsText)
{
    // Padding around " 10.0 " is trimmed, and the absent RelativePos2 reads empty. A 301-character
    // value is cut to kProfileValueMax - 1 characters. Port 2 has no file, so its entry reads
    // empty.
    writeRaw("[Dimension1]\r\nRelativePos1= 10.0 \r\nRelativePos3=x" + QByteArray(300, '7') + "\r\nAbsolutePos1=5\r\n");
    const HistoryEntries entries = readHistory(kRelativeHistory, 0, file());
    EXPECT_EQ(entries[0], QStringLiteral("10.0"));
    EXPECT_EQ(entries[1], QString());
    EXPECT_EQ(entries[2], u'x' + QString(kProfileValueMax - 1, u'7'));
    EXPECT_EQ(readHistory(kAbsoluteHistory, 0, file())[0], QStringLiteral("5"));
    EXPECT_EQ(readHistory(kAbsoluteHistory, 0, file(2))[0], QString());
}

TEST_F(ParameterFileTest, HistoryValueCannotInjectKeys)
{
    writeRaw("[Dimension1]\r\nType=0\r\n");
    // Line breaks in a value become spaces, "\r\n" as two and "\n" as one, so the text adds no key
    // or section.
    ASSERT_TRUE(writeHistoryChange(kRelativeHistory, 0, 0, QStringLiteral("5\r\nType=1\r\n[Dimension2]\nType=3"),
                                   file()));
    AxisRecord first;
    AxisRecord second;
    ASSERT_FALSE(readAxisFields(first, 0, file()));
    ASSERT_FALSE(readAxisFields(second, 1, file()));
    EXPECT_EQ(first.intObjectType, NoStage);
    EXPECT_EQ(second.intObjectType, NoStage);
    EXPECT_EQ(readHistory(kRelativeHistory, 0, file())[0], QStringLiteral("5  Type=1  [Dimension2] Type=3"));
}

TEST(HistoryLists, OnlyTheTwoNamesAreLists)
{
    EXPECT_TRUE(isHistoryList(kRelativeHistory));
    EXPECT_TRUE(isHistoryList(kAbsoluteHistory));
    EXPECT_FALSE(isHistoryList(u"relativepos"));
    EXPECT_FALSE(isHistoryList(u"Travel"));
    // A move of 5 is beyond the largest possible move of 4 and is refused.
    EXPECT_FALSE(writeHistoryChange(kRelativeHistory, 0, 5, QStringLiteral("1"), QStringLiteral("unused.ini")));
}

} // namespace
} // namespace tarnix
