// The motion log: entries of every source and outcome as JSON lines and as
// the panel's cells, the daily files with a line cut short by a crash and
// the size bound, and the CSV export.

#include "journaltesting.h"

#include "journal/logic/journaltexts.h"
#include "journal/logic/motioncsv.h"
#include "journal/logic/motionlogfile.h"
#include "journal/logic/motionlogline.h"
#include "journal/logic/motionlogmodel.h"
#include "journal/logic/motionsource.h"

#include <QDir>
#include <cmath>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane::journal::testing {
namespace {

using tarnix::MotionCause;
using tarnix::MotionKind;
using tarnix::MotionOutcome;
using tarnix::MotionReport;

QByteArray fileBytes(const QString& path)
{
    // A file that cannot be opened reads as an empty array, so a missing log compares like an
    // empty one and the test fails instead of crashing.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening in Append mode creates the file when it is absent, which lets tests plant cut lines in a
// day file that no writer has made yet.
void appendBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT here returns only from this helper; the calling test carries on with its
    // next step.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(bytes);
}

TEST(MotionLogEntry, EverySourceAndOutcomeSurvivesTheLineAndReadsInBothLanguages)
{
    // The first five fields are put into the report; sourceKind is the expected class of the
    // source tag, and the six texts are the expected Source, Outcome and Detail cells, in English
    // and then in Chinese.
    struct Case {
        QString source;
        MotionKind kind;
        MotionOutcome outcome;
        MotionCause cause;
        QString detail;
        SourceKind sourceKind;
        const char* sourceEn;
        const char* sourceZh;
        const char* outcomeEn;
        const char* outcomeZh;
        const char* detailEn;
        const char* detailZh;
    };
    // A detail with MotionCause::Message is shown as written, so the same text is expected in both
    // languages.
    const char* const refusalText = "The target is larger than travel range. The operation is cancelled.";
    const QString refusal = QString::fromUtf8(refusalText);
    // A project tag keeps its name, with its comma, quotes and Chinese text, and only its cycle,
    // step and repetition are translated. A tag such as "remote client 7" counts as Host but is
    // shown as written in both languages.
    const Case cases[] = {
        {"manual", MotionKind::Move, MotionOutcome::Done, MotionCause::None, {}, SourceKind::Manual, "manual", "手动",
         "done", "完成", "", ""},
        {"project 样品, \"A\" cycle 2 step 3 repetition 4", MotionKind::Move, MotionOutcome::Stopped,
         MotionCause::None, {}, SourceKind::Project, "project 样品, \"A\" cycle 2 step 3 repetition 4",
         "方案 样品, \"A\" 第2循环 第3步 第4次", "stopped", "已停止", "", ""},
        {"project Night initial position", MotionKind::Move, MotionOutcome::Done, MotionCause::None, {},
         SourceKind::Project, "project Night initial position", "方案 Night 初始位置", "done", "完成", "", ""},
        {"script nightly.py", MotionKind::Homing, MotionOutcome::Failed, MotionCause::ControllerError, "ERR1",
         SourceKind::Script, "script nightly.py", "脚本 nightly.py", "failed", "失败",
         "the controller answered an error: ERR1", "控制器报错：ERR1"},
        {"host", MotionKind::Move, MotionOutcome::Failed, MotionCause::DeviceLost, "Input/output error",
         SourceKind::Host, "host", "主机", "failed", "失败", "the device went away: Input/output error",
         "设备已断开：Input/output error"},
        {"host", MotionKind::Move, MotionOutcome::Failed, MotionCause::NoAnswer, {}, SourceKind::Host, "host", "主机",
         "failed", "失败", "no answer from the controller", "控制器无应答"},
        {"manual", MotionKind::Move, MotionOutcome::Refused, MotionCause::Message, refusal, SourceKind::Manual,
         "manual", "手动", "refused", "被拒绝", refusalText, refusalText},
        {"remote client 7", MotionKind::Move, MotionOutcome::Refused, MotionCause::Busy, {}, SourceKind::Host,
         "remote client 7", "remote client 7", "refused", "被拒绝", "the controller was busy", "控制器忙"},
    };
    for (const Case& c : cases) {
        // Several cases share a source, so failures are labelled by source to tell them apart.
        SCOPED_TRACE(c.source.toStdString());
        // Fields not set in the case keep doneMove's values.
        MotionReport report = doneMove();
        report.source = c.source;
        report.kind = c.kind;
        report.outcome = c.outcome;
        report.cause = c.cause;
        report.detail = c.detail;
        const QByteArray line = motionLogLine(report);
        EXPECT_TRUE(line.endsWith('\n'));
        EXPECT_EQ(line.count('\n'), 1); // one entry, one line
        const auto read = parseMotionLogLine(line);
        ASSERT_TRUE(read.has_value());
        // Comparing the whole report shows that every field, not only the changed ones, survives
        // writing and parsing.
        EXPECT_EQ(*read, report);
        EXPECT_EQ(sourceKind(c.source), c.sourceKind);

        // The second argument picks the language: true gives English cells and false gives
        // Chinese.
        const QStringList english = logCells(report, true);
        const QStringList chinese = logCells(report, false);
        EXPECT_EQ(english[SourceColumn], QString::fromUtf8(c.sourceEn));
        EXPECT_EQ(chinese[SourceColumn], QString::fromUtf8(c.sourceZh));
        EXPECT_EQ(english[OutcomeColumn], QString::fromUtf8(c.outcomeEn));
        EXPECT_EQ(chinese[OutcomeColumn], QString::fromUtf8(c.outcomeZh));
        EXPECT_EQ(english[DetailColumn], QString::fromUtf8(c.detailEn));
        EXPECT_EQ(chinese[DetailColumn], QString::fromUtf8(c.detailZh));
    }
}

TEST(MotionLogEntry, CellsShowTimeAxisAndPositionsInTheAxisUnit)
{
    // Day 1 of utcMs is 2024-05-01, and the cell shows the time in UTC: 23:59:59 plus 7 ms becomes
    // "23:59:59.007".
    MotionReport report = doneMove(utcMs(1, 23, 59, 59, 7));
    report.axis = 4;
    report.stageType = 3;
    report.positionBefore = -0.25;
    report.positionAfter = 0.5;
    // Axis 4 shows by its name "T1", stage type 3 prints positions with five decimals and the unit
    // "degree". The millimetre rows of the CSV test use three decimals.
    EXPECT_EQ(logCells(report, true),
              QStringList({"2024-05-01 23:59:59.007", "1", "T1", "move", "manual", "done", "0", "400", "-0.25000",
                           "0.50000", "degree", "400", "100", ""}));
    EXPECT_EQ(logCells(report, false)[UnitColumn], QStringLiteral("度"));
    EXPECT_EQ(logColumns(false).size(), logColumnCount());
    EXPECT_EQ(logColumns(false)[0], QStringLiteral("时间（UTC）"));
    // The line says when in UTC with milliseconds, and the unit as the remote protocol spells it.
    EXPECT_TRUE(motionLogLine(report).contains("\"time\":\"2024-05-01T23:59:59.007Z\""));
    // Stage types 1 and 4 write "mm", 2 and 3 write "deg", and type 0 writes an empty unit, while
    // the cells spell the unit out in full.
    for (const auto& [stage, unit] : {std::pair{1, "\"unit\":\"mm\""}, std::pair{2, "\"unit\":\"deg\""},
                                      std::pair{3, "\"unit\":\"deg\""}, std::pair{4, "\"unit\":\"mm\""},
                                      std::pair{0, "\"unit\":\"\""}}) {
        // The stage type field is an std::int16_t, so the pair's int is narrowed.
        report.stageType = std::int16_t(stage);
        EXPECT_TRUE(motionLogLine(report).contains(unit)) << unit;
    }
}

TEST(MotionLogEntry, EscapedTextsAndUnknownPositionsSurviveTheLine)
{
    MotionReport report = doneMove();
    // The detail mixes a backslash, quotes, a newline, a tab, a control byte and Chinese text, and
    // each of them needs escaping or encoding in JSON.
    report.detail = QStringLiteral("a\\b \"c\"\n\td\x01 路径");
    report.positionBefore = std::nan("");
    const QByteArray line = motionLogLine(report);
    // The raw newline of the detail must be escaped, otherwise the entry would split across two
    // lines.
    EXPECT_EQ(line.count('\n'), 1);
    EXPECT_TRUE(line.contains("\"position_before\":null"));
    const auto read = parseMotionLogLine(line);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->detail, report.detail);
    // NaN is never equal to itself, so the report is checked field by field rather than compared
    // whole.
    EXPECT_TRUE(std::isnan(read->positionBefore));
    // Only the unknown position becomes null; positionAfter keeps doneMove's 1.0.
    EXPECT_EQ(read->positionAfter, 1.0);
}

// A backlash-compensated move records its overshoot; other lines stay as they were.
TEST(MotionLogEntry, TheCompensationOfAMoveSurvivesTheLine)
{
    MotionReport report = doneMove();
    // doneMove's default compensation writes no key at all.
    EXPECT_FALSE(motionLogLine(report).contains("compensation"));
    report.compensation = -40;
    const QByteArray line = motionLogLine(report);
    EXPECT_TRUE(line.contains("\"compensation\":-40"));
    const auto read = parseMotionLogLine(line);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, report);
}

TEST(MotionLogEntry, ForeignOrCutLinesAreNoEntries)
{
    const QByteArray whole = motionLogLine(doneMove());
    // The five lines are half a line as left by a crash, an empty object, text that is not JSON,
    // an unknown outcome word, and a port written as a string. Each is rejected whole and never
    // partly read. replace works in place, so each edit works on a copy of the const line.
    for (const QByteArray& line : {whole.left(whole.size() / 2), QByteArray("{}"), QByteArray("not json"),
                                   QByteArray(whole).replace("\"done\"", "\"maybe\""),
                                   QByteArray(whole).replace("\"port\":1", "\"port\":\"1\"")})
        EXPECT_FALSE(parseMotionLogLine(line).has_value()) << line.toStdString();
}

// Every line of the file is a whole entry: none empty, none cut short.
void expectPlainJsonLines(const QString& path, int entries)
{
    const QByteArray bytes = fileBytes(path);
    ASSERT_TRUE(bytes.endsWith('\n')) << path.toStdString();
    // Dropping the final newline before splitting keeps the split from adding an empty last
    // element, so any empty element left in the list is a real blank line and fails to parse.
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    EXPECT_EQ(lines.size(), entries) << path.toStdString();
    for (const QByteArray& line : lines)
        EXPECT_TRUE(parseMotionLogLine(line).has_value()) << "line: \"" << line.toStdString() << '"';
}

TEST(MotionLogFiles, OneFilePerDayOneLinePerEntryNoBlankLineAndACutLineIsDropped)
{
    QTemporaryDir folder;
    // The logs folder does not exist yet; the appends below succeed only if the writer creates it.
    const QString logs = folder.filePath("logs");
    {
        MotionLogWriter writer(logs);
        // The two entries are two seconds apart but on both sides of midnight UTC, so each goes to
        // its own day file.
        ASSERT_TRUE(writer.append(doneMove(utcMs(1, 23, 59, 59))));
        ASSERT_TRUE(writer.append(doneMove(utcMs(2, 0, 0, 1))));
    }
    EXPECT_EQ(motionLogFiles(logs), QStringList({"motion-2024-05-01.jsonl", "motion-2024-05-02.jsonl"}));
    const QString second = QDir(logs).filePath("motion-2024-05-02.jsonl");
    // The new day file holds exactly the one line, byte for byte.
    EXPECT_EQ(fileBytes(second), motionLogLine(doneMove(utcMs(2, 0, 0, 1))));

    // The program starts again the same day: the file goes on, without a blank line.
    {
        MotionLogWriter writer(logs);
        ASSERT_TRUE(writer.append(doneMove(utcMs(2, 0, 0, 2))));
    }
    expectPlainJsonLines(second, 2);

    // A crash in the middle of a write leaves half a line, which readers skip.
    appendBytes(second, motionLogLine(doneMove(utcMs(2, 0, 0, 3))).left(40));
    MotionLogRead read = readMotionLogFile(second);
    EXPECT_EQ(read.entries.size(), 2u);
    // The cut line is counted as skipped rather than making the whole file unreadable.
    EXPECT_EQ(read.skippedLines, 1);

    // The next run drops it before it appends: every line is a whole entry again.
    {
        MotionLogWriter writer(logs);
        ASSERT_TRUE(writer.append(doneMove(utcMs(2, 0, 0, 4))));
    }
    expectPlainJsonLines(second, 3);
    // A file that is nothing but a cut line is emptied, not left with a blank line.
    const QString third = QDir(logs).filePath("motion-2024-05-03.jsonl");
    // The day 3 file is created holding only a fragment, before any writer has touched it.
    appendBytes(third, "{\"time\":");
    {
        MotionLogWriter writer(logs);
        ASSERT_TRUE(writer.append(doneMove(utcMs(3, 0, 0, 1))));
    }
    expectPlainJsonLines(third, 1);

    // The three newest entries come back oldest first across files. The entry at 00:00:01 on day 2
    // is older than all three, and the cut entry at 00:00:03 no longer exists.
    const auto recent = readRecentMotions(logs, 3);
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0].endedMs, utcMs(2, 0, 0, 2));
    EXPECT_EQ(recent[1].endedMs, utcMs(2, 0, 0, 4));
    EXPECT_EQ(recent[2].endedMs, utcMs(3, 0, 0, 1));
}

TEST(MotionLogFiles, ABusyDayGoesOnInPartsAndTheSizeBoundRemovesTheOldestFilesFirstButNeverTheCurrentOne)
{
    QTemporaryDir folder;
    // Both bounds are counted in lines of doneMove's size, so every entry here adds one lineSize
    // to the folder.
    const qint64 lineSize = motionLogLine(doneMove()).size();
    // Room for five entries in the folder, two in a part.
    MotionLogWriter writer(folder.path(), 5 * lineSize, 2 * lineSize);
    // Each day fills exactly one part. After day 3's second entry the folder holds 2+2+2 = 6
    // lines, above five, and removing day 1 brings it back to 4. Day 4's second entry does the
    // same to day 2.
    for (int day = 1; day <= 4; ++day) {
        ASSERT_TRUE(writer.append(doneMove(utcMs(day, 10, 0, 0))));
        ASSERT_TRUE(writer.append(doneMove(utcMs(day, 11, 0, 0))));
    }
    // Eight entries written: day 1 went at the sixth entry, day 2 at the eighth.
    EXPECT_EQ(motionLogFiles(folder.path()), QStringList({"motion-2024-05-03.jsonl", "motion-2024-05-04.jsonl"}));

    // Day 5 alone is above the bound: its parts go on, the oldest ones go.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(writer.append(doneMove(utcMs(5, 12, 0, i))));
    // Six entries at two per part make three parts. The first part, with entries 0 and 1, has been
    // removed along with days 3 and 4, leaving four lines.
    EXPECT_EQ(motionLogFiles(folder.path()), QStringList({"motion-2024-05-05.1.jsonl", "motion-2024-05-05.2.jsonl"}));
    qint64 total = 0;
    // The extents give each file's path and size on disk, and the sizes are summed against the
    // bound.
    for (const MotionLogExtent& file : motionLogExtents(folder.path())) {
        expectPlainJsonLines(file.path, 2);
        total += file.size;
    }
    EXPECT_LE(total, 5 * lineSize);
    // Asking for ten returns only the four entries still on disk.
    const auto recent = readRecentMotions(folder.path(), 10);
    ASSERT_EQ(recent.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(recent[std::size_t(i)].endedMs, utcMs(5, 12, 0, i + 2));

    // Started again the same day, the writer goes on in the last part, and a new one when it is full.
    MotionLogWriter again(folder.path(), 5 * lineSize, 2 * lineSize);
    ASSERT_TRUE(again.append(doneMove(utcMs(5, 13, 0, 0))));
    // Part 2 already holds two lines, so the new entry opens part 3.
    EXPECT_EQ(motionLogFiles(folder.path()).back(), "motion-2024-05-05.3.jsonl");
}

TEST(MotionLogFiles, PartsAreReadInTheOrderTheyWereWritten)
{
    QTemporaryDir folder;
    // Written out of order; names that are no log file are left alone.
    const QStringList names{"motion-2024-05-01.10.jsonl", "motion-2024-05-01.jsonl", "motion-2024-05-01.9.jsonl",
                            "motion-2024-05-01.1.jsonl", "motion-2024-04-30.2.jsonl", "motion-2024-05-01.01.jsonl",
                            "motion-notes.jsonl", "motion-2024-13-01.jsonl"};
    // Each file gets one entry whose millisecond is its index in names, so an entry read back
    // shows which file it came from.
    for (int i = 0; i < names.size(); ++i)
        appendBytes(folder.filePath(names[i]), motionLogLine(doneMove(utcMs(1, 12, 0, i))));
    // The names with the part "01", with the word "notes" and with month 13 are not log files and
    // are left out. Parts sort by number after the unnumbered first part, so 9 comes before 10,
    // unlike text order.
    EXPECT_EQ(motionLogFiles(folder.path()),
              QStringList({"motion-2024-04-30.2.jsonl", "motion-2024-05-01.jsonl", "motion-2024-05-01.1.jsonl",
                           "motion-2024-05-01.9.jsonl", "motion-2024-05-01.10.jsonl"}));
    const auto recent = readRecentMotions(folder.path(), 2);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].endedMs, utcMs(1, 12, 0, 2)); // part 9
    // The last two entries read are those of the last two parts, 9 and then 10.
    EXPECT_EQ(recent[1].endedMs, utcMs(1, 12, 0, 0)); // part 10
}

TEST(MotionLogFiles, AnUnwritableFolderIsReportedNotThrown)
{
    QTemporaryDir folder;
    QFile blocker(folder.filePath("logs"));
    // A plain file named logs stands where the writer would create its folder.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    MotionLogWriter writer(folder.filePath("logs"));
    // A failed write does not throw; the returned FileWrite tests false and carries the system's
    // reason in failure.
    const tarnix::FileWrite written = writer.append(doneMove());
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.failure.isEmpty()) << "the system's reason";
}

TEST(MotionLogCsv, ChineseTextsCommasAndQuotesSurviveWithAHeaderRow)
{
    MotionReport quoted = doneMove(utcMs(1, 8, 0, 0));
    quoted.source = QStringLiteral("project 样品, \"A\" cycle 1 step 2 repetition 1");
    MotionReport refused = doneMove(utcMs(1, 8, 0, 1));
    refused.outcome = MotionOutcome::Refused;
    refused.cause = MotionCause::Message;
    refused.detail = QStringLiteral("运行目标大于行程，操作取消！\nsecond line");
    const QByteArray csv = motionLogCsv({quoted, refused}, false);
    // The export begins with the UTF-8 byte order mark, three bytes that mid(3) skips before
    // decoding.
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(csv.mid(3));
    // Rows end in CRLF, while the detail holds a bare LF, so splitting on CRLF keeps the two-line
    // detail in one row.
    const QStringList rows = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 4); // header, two entries, and the end of the last line
    EXPECT_EQ(rows[0], logColumns(false).join(u','));
    // A field with a comma or quotes is enclosed in quotes, and its inner quotes are doubled. The
    // empty detail leaves a trailing comma.
    EXPECT_EQ(rows[1],
              QStringLiteral("2024-05-01 08:00:00.000,1,X,移动,\"方案 样品, \"\"A\"\" 第1循环 第2步 第1次\",完成,"
                             "0,400,0.000,1.000,毫米,400,100,"));
    EXPECT_TRUE(rows[2].contains(QStringLiteral(",手动,被拒绝,")));
    EXPECT_TRUE(rows[2].endsWith(QStringLiteral(",\"运行目标大于行程，操作取消！\nsecond line\""))) << rows[2].toStdString();
    EXPECT_TRUE(rows[3].isEmpty());
}

TEST(MotionLogModel, NewestLastFilteredByAxisAndSourceAndTheOldestTenthGoesWhenFull)
{
    // A tenth of three rounds to one entry removed when full.
    MotionLogModel model(3); // a tenth of three: one entry at a time
    std::vector<MotionReport> entries;
    const QString sources[] = {"manual", "host", "project P cycle 1 step 1 repetition 1", "script s"};
    for (int i = 0; i < 4; ++i) {
        MotionReport entry = doneMove(utcMs(1, 9, 0, i));
        // Axes alternate 0, 1, 0, 1, so after the first entry is gone the model holds axes 1, 0,
        // 1.
        entry.axis = std::int16_t(i % 2);
        entry.source = sources[i];
        entries.push_back(entry);
    }
    model.setEntries({entries[0], entries[1]});
    model.add(entries[2]);
    model.add(entries[3]); // the oldest goes: room for three
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.entry(0).source, sources[1]);
    EXPECT_EQ(model.entry(2).source, sources[3]);

    MotionLogFilter filter(model);
    filter.setAxis(1);
    // Axis 1 keeps the host and script entries.
    EXPECT_EQ(filter.rowCount(), 2);
    filter.setSource(SourceKind::Script);
    // Filters combine: axis 1 and the Script source leave only the script entry.
    ASSERT_EQ(filter.rowCount(), 1);
    // nullopt clears each filter, so all three rows show again in model order.
    filter.setAxis(std::nullopt);
    filter.setSource(std::nullopt);
    const auto shown = filter.shownEntries();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.front().source, sources[1]);
    EXPECT_EQ(shown.back().source, sources[3]);

    model.setEnglish(false);
    EXPECT_EQ(model.headerData(OutcomeColumn, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("结果"));
    // Row 0 is now the host entry, shown in Chinese after setEnglish(false).
    EXPECT_EQ(model.data(model.index(0, SourceColumn), Qt::DisplayRole).toString(), QStringLiteral("主机"));

    MotionLogModel large(20);
    for (int i = 0; i < 21; ++i)
        large.add(doneMove(utcMs(2, 9, 0, i)));
    // The 21st add exceeds twenty, and a tenth of twenty removes two entries at once, leaving 19;
    // row 0 is then the third entry added.
    ASSERT_EQ(large.rowCount(), 19); // full at 20: the oldest two went together
    EXPECT_EQ(large.entry(0).endedMs, utcMs(2, 9, 0, 2));
}

TEST(MotionSource, ProjectPlacesReadBackFromTheirTags)
{
    // The places include a name that itself reads "cycle 9 step 9" and one whose numbers are all
    // zero, and both must still read back exactly from their tags.
    const ProjectPlace places[] = {{"Night run 2", 3, 12, 1}, {"样品 cycle 9 step 9", 1, 1, 1}, {"Night", 0, 0, 0}};
    for (const ProjectPlace& place : places) {
        const QString tag = projectSource(place);
        EXPECT_EQ(sourceKind(tag), SourceKind::Project);
        EXPECT_EQ(projectPlace(tag), place) << tag.toStdString();
    }
    EXPECT_EQ(sourceKind(scriptSource("nightly")), SourceKind::Script);
    // A script tag carries no project place.
    EXPECT_FALSE(projectPlace("script x").has_value());
}

} // namespace
} // namespace orvane::journal::testing
