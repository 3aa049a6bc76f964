/*
 * Tests for reading and writing keys of an INI-style profile file, both through the file functions
 * (ReadIniValue, WriteIniValue, WriteIniValues, RemoveIniValue, WriteWholeFile,
 * ProfileSnapshot::read) and through the pure byte functions parseProfile, withValueWritten,
 * withValuesWritten and withValueRemoved. The fixture gives each test a fresh temporary folder.
 * Its raw helpers read and write test.ini byte for byte without the code under test, so
 * expectations can pin down exact layout, line endings and encodings. Beyond the parsing rules,
 * the tests cover refused names, failure reasons, whole-file replacement that leaves no temporary
 * file, kept permissions, a writer killed by SIGKILL, and writers in parallel threads.
 */
#include "profilefile.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnix {
namespace {

// Each test gets its own QTemporaryDir, which removes itself and its contents when the fixture is
// destroyed, so no test sees another's files.
class ProfileFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("test.ini")) const { return dir.filePath(name); }

    // Writes the bytes exactly as given and truncates any earlier content, so a test can set up
    // any line ending, encoding or malformed layout without going through WriteIniValue.
    void writeRaw(const QByteArray& bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readRaw() const
    {
        QFile file(path());
        // A file that cannot be opened, including a missing one, reads as an empty array, so a
        // missing file and an empty file look the same here.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Takes Latin-1 names so tests can pass plain literals; the result is what ReadIniValue
    // returns for test.ini, empty when nothing matches.
    QString read(const char* section, const char* key) const
    {
        return ReadIniValue(QString::fromLatin1(section), QString::fromLatin1(key), path());
    }

    bool write(const char* section, const char* key, const QString& value) const
    {
        return WriteIniValue(QString::fromLatin1(section), QString::fromLatin1(key), value, path());
    }

    // The names in the folder, in order, for readable comparisons.
    std::string entries(QDir::Filters filters) const
    {
        // Hidden is added so leftover dot files would show too, and sorting by name joined with
        // spaces gives one string whose failure message lists the whole folder.
        return QDir(dir.path()).entryList(filters | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name).join(u' ').toStdString();
    }

    QTemporaryDir dir;
};

TEST_F(ProfileFileTest, MissingFileSectionOrKeyReadsEmpty)
{
    // Read before any file exists: a missing file reads empty rather than failing.
    EXPECT_EQ(read("Dimension1", "Type"), QString());
    writeRaw("[Dimension1]\r\nType=1\r\n");
    EXPECT_EQ(read("Dimension2", "Type"), QString());
    EXPECT_EQ(read("Dimension1", "Pitch"), QString());
    EXPECT_EQ(read("Dimension1", "Type"), QStringLiteral("1"));
}

TEST_F(ProfileFileTest, NamesMatchWithoutRegardToCaseAndValueIsTrimmed)
{
    // Both the key "TYPE " and the value "  3 \t" are padded; the read trims the key for matching
    // and the value for its result, giving "3".
    writeRaw("[dimension1]\nTYPE =  3 \t\n");
    EXPECT_EQ(read("Dimension1", "type"), QStringLiteral("3"));
    // The existing header keeps its spelling, the key line is rewritten with the caller's spelling
    // and no padding, and the file's LF ending is kept.
    ASSERT_TRUE(write("DIMENSION1", "Type", QStringLiteral("2")));
    EXPECT_EQ(readRaw(), QByteArray("[dimension1]\nType=2\n"));
}

TEST_F(ProfileFileTest, LongValueIsCut)
{
    writeRaw("[S]\r\nK=" + QByteArray(300, 'x') + "\r\n");
    // 300 characters in the file come back cut to kProfileValueMax.
    EXPECT_EQ(read("S", "K"), QString(kProfileValueMax, u'x'));
}

TEST_F(ProfileFileTest, WriteCreatesFileWithCrLf)
{
    ASSERT_TRUE(write("Dimension1", "Type", QStringLiteral("1")));
    ASSERT_TRUE(write("Dimension1", "Pitch", QStringLiteral("4")));
    ASSERT_TRUE(write("Dimension2", "Type", QStringLiteral("0")));
    // A new file is written with CRLF; each new key goes at the end of its section and each new
    // section at the end of the file.
    EXPECT_EQ(readRaw(), QByteArray("[Dimension1]\r\nType=1\r\nPitch=4\r\n[Dimension2]\r\nType=0\r\n"));
}

TEST_F(ProfileFileTest, ReplacesInPlaceAndKeepsOtherLines)
{
    const QByteArray before = "; settings of port 1\r\n[Dimension1]\r\nType=1\r\n; lead in mm\r\nPitch=4\r\n\r\n"
                              "[Dimension2]\r\nType=2\r\n";
    writeRaw(before);
    // Pitch is replaced on its own line; Travel is new and goes after the section's last key line,
    // ahead of the blank line that closes it, while comments and the other section stay byte for
    // byte.
    ASSERT_TRUE(write("Dimension1", "Pitch", QStringLiteral("5")));
    ASSERT_TRUE(write("Dimension1", "Travel", QStringLiteral("100")));
    EXPECT_EQ(readRaw(), QByteArray("; settings of port 1\r\n[Dimension1]\r\nType=1\r\n; lead in mm\r\nPitch=5\r\n"
                                    "Travel=100\r\n\r\n[Dimension2]\r\nType=2\r\n"));
}

TEST_F(ProfileFileTest, LastLineWithoutLineEnd)
{
    // The last line lacks an ending; a write first ends it with the ending the file already uses,
    // LF here and CRLF in the second half, and then appends.
    writeRaw("[S]\nA=1");
    EXPECT_EQ(read("S", "A"), QStringLiteral("1"));
    ASSERT_TRUE(write("S", "B", QStringLiteral("2")));
    EXPECT_EQ(readRaw(), QByteArray("[S]\nA=1\nB=2\n"));
    writeRaw("[S]\r\nA=1");
    ASSERT_TRUE(write("T", "C", QStringLiteral("3")));
    EXPECT_EQ(readRaw(), QByteArray("[S]\r\nA=1\r\n[T]\r\nC=3\r\n"));
}

TEST_F(ProfileFileTest, DuplicateKeyFirstWinsAndIsReplaced)
{
    // With the key twice in one section, the read takes the first line and the write replaces only
    // that line, leaving the second as it was.
    writeRaw("[S]\nK=first\nK=second\n");
    EXPECT_EQ(read("S", "K"), QStringLiteral("first"));
    ASSERT_TRUE(write("S", "K", QStringLiteral("new")));
    EXPECT_EQ(readRaw(), QByteArray("[S]\nK=new\nK=second\n"));
}

TEST_F(ProfileFileTest, KeysOfRepeatedSectionAreFound)
{
    // Section S appears twice, once as "[s]"; C is found in the later block and replaced there,
    // while the new key D goes into the first block.
    writeRaw("[S]\nA=1\n[T]\nB=2\n[s]\nC=3\n");
    EXPECT_EQ(read("S", "C"), QStringLiteral("3"));
    ASSERT_TRUE(write("S", "C", QStringLiteral("4")));
    ASSERT_TRUE(write("S", "D", QStringLiteral("5")));
    EXPECT_EQ(readRaw(), QByteArray("[S]\nA=1\nD=5\n[T]\nB=2\n[s]\nC=4\n"));
}

TEST_F(ProfileFileTest, ControlCharactersInValueCannotAddKeysOrSections)
{
    // CR, LF and tab in a value each become a space, so the value stays on one line. The pair
    // "\r\n" gives two spaces, and the trailing tab is trimmed away on reading. The file then
    // holds only the header line and this key line, hence two LFs.
    ASSERT_TRUE(write("S", "K", QStringLiteral("1\r\nType=4\n[Dimension2]\rX=1\t")));
    EXPECT_EQ(read("S", "Type"), QString());
    EXPECT_EQ(read("Dimension2", "X"), QString());
    EXPECT_EQ(read("S", "K"), QStringLiteral("1  Type=4 [Dimension2] X=1"));
    EXPECT_EQ(readRaw().count('\n'), 2);
}

TEST_F(ProfileFileTest, UnsafeNamesAreRefused)
{
    writeRaw("[S]\r\nK=1\r\n");
    // Refused as section and as key: the empty name, a name holding "]", "=", LF or CR, and a name
    // starting with "[" or ";"; the file stays untouched.
    for (const char* name : {"", "A]B", "A=B", "A\nB", "A\rB", "[A", ";A"}) {
        EXPECT_FALSE(write(name, "K", QStringLiteral("2"))) << name;
        EXPECT_FALSE(write("S", name, QStringLiteral("2"))) << name;
    }
    EXPECT_EQ(readRaw(), QByteArray("[S]\r\nK=1\r\n"));
}

TEST_F(ProfileFileTest, AWriteThatCannotGoThroughFailsWithTheSystemsReason)
{
    // Places no write gets through, for an administrator too: below a regular
    // file, and a folder where the file goes.
    writeRaw("[S]\r\nK=1\r\n");
    // A folder named folder.ini stands where the second target file would go.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    // The first target lies below the regular file test.ini, which the system refuses as not a
    // directory; for the folder only a non-empty reason is required.
    const std::pair<QString, const char*> places[] = {{path() + "/below.ini", "Not a directory"},
                                                       {path("folder.ini"), nullptr}};
    for (const auto& [place, reason] : places) {
        // Each of the three write functions returns a FileWrite that tests false and carries the
        // system's reason in failure.
        const FileWrite writes[] = {
            WriteIniValue("S", "K", "2", place),
            WriteIniValues({{"S", "K", "2"}, {"S", "L", "3"}}, place),
            WriteWholeFile(place, "[S]\r\n"),
        };
        for (const FileWrite& written : writes) {
            EXPECT_FALSE(written) << place.toStdString();
            if (reason)
                EXPECT_EQ(written.failure, reason);
            else
                EXPECT_FALSE(written.failure.isEmpty()) << place.toStdString();
        }
    }
    // Neither failed target changed test.ini.
    EXPECT_EQ(readRaw(), QByteArray("[S]\r\nK=1\r\n"));
}

TEST_F(ProfileFileTest, ForeignBytesSurviveARewrite)
{
    // Bytes above 0x7F in a comment and a value survive a rewrite byte for byte, and a read gives
    // one Latin-1 character per byte, so toLatin1 returns the same bytes.
    const QByteArray gbk = "; \xb5\xe7\xd2\xc6\xcc\xa8\r\n[S]\r\nName=\xc6\xbd\xd2\xc6\r\nK=1\r\n";
    writeRaw(gbk);
    ASSERT_TRUE(write("S", "K", QStringLiteral("2")));
    EXPECT_EQ(readRaw(), QByteArray(gbk).replace("K=1", "K=2"));
    EXPECT_EQ(read("S", "Name").toLatin1(), QByteArray("\xc6\xbd\xd2\xc6"));
}

TEST_F(ProfileFileTest, EachCharacterBeyondLatin1IsWrittenAsOneQuestionMark)
{
    // A character outside the basic plane is two UTF-16 units but one character.
    ASSERT_TRUE(write("S", "K", QStringLiteral("a\u00e9\u4e2d\U0001F600b")));
    // U+00E9 fits Latin-1 and is written as the single byte 0xE9; U+4E2D and U+1F600 each become
    // one "?", even though U+1F600 is a surrogate pair.
    EXPECT_EQ(readRaw(), QByteArray("[S]\r\nK=a\xe9??b\r\n"));
}

TEST_F(ProfileFileTest, RemoveDropsEveryLineOfTheKey)
{
    writeRaw("[S]\nK=1\nL=2\nK=3\n");
    // Names match without regard to case, both K lines go and L stays; removing an absent key, or
    // removing from a file that does not exist, still succeeds and creates no file.
    ASSERT_TRUE(RemoveIniValue(QStringLiteral("s"), QStringLiteral("k"), path()));
    EXPECT_EQ(readRaw(), QByteArray("[S]\nL=2\n"));
    EXPECT_TRUE(RemoveIniValue(QStringLiteral("S"), QStringLiteral("K"), path()));
    EXPECT_TRUE(RemoveIniValue(QStringLiteral("S"), QStringLiteral("K"), path(QStringLiteral("none.ini"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("none.ini"))));
}

TEST_F(ProfileFileTest, ReplaceLeavesOnlyTheWholeNewFile)
{
    writeRaw("[S]\r\nK=1\r\n");
    // A value of 200 characters replaces the short one, and afterwards test.ini is the only file
    // in the folder.
    ASSERT_TRUE(write("S", "K", QString(200, u'7')));
    EXPECT_EQ(readRaw(), "[S]\r\nK=" + QByteArray(200, '7') + "\r\n");
    EXPECT_EQ(entries(QDir::Files), "test.ini");
}

TEST_F(ProfileFileTest, ByteOrderMarkIsSkippedOnReadingAndKeptOnWriting)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    writeRaw(bom + "[S]\r\nK=1\r\n");
    // The mark before the first header is skipped, so "[S]" is found; writes keep the mark at the
    // start and add the new section after the last line.
    EXPECT_EQ(read("S", "K"), QStringLiteral("1"));
    ASSERT_TRUE(write("S", "K", QStringLiteral("2")));
    ASSERT_TRUE(write("T", "L", QStringLiteral("3")));
    EXPECT_EQ(readRaw(), bom + "[S]\r\nK=2\r\n[T]\r\nL=3\r\n");

    writeRaw(bom);
    // A file holding only the mark counts as empty: the new section follows the mark, written with
    // CRLF.
    ASSERT_TRUE(write("S", "K", QStringLiteral("1")));
    EXPECT_EQ(readRaw(), bom + "[S]\r\nK=1\r\n");

    // Only at the very start is it a mark; elsewhere its bytes are text.
    writeRaw("\r\n" + bom + "[S]\r\nK=1\r\n");
    // After a line break the mark's bytes begin the "[S]" line, so that line is no header and K
    // lies in no section S.
    EXPECT_EQ(read("S", "K"), QString());
}

// A snapshot holds the values as they were when it was taken, whatever
// happens to the file afterwards, and follows the rules of a read.
TEST_F(ProfileFileTest, SnapshotIsReadOnce)
{
    // Type appears twice, once in upper case, so the first value, "1", must win; Long is 300
    // characters and must be cut; Pitch sits in a second block of the same section spelled in
    // lower case.
    writeRaw("[Dimension1]\r\nType=1\r\nTYPE=2\r\nLong=" + QByteArray(300, 'x') + "\r\n[dimension1]\r\nPitch=4\r\n");
    const ProfileSnapshot snapshot = ProfileSnapshot::read(path());
    // The file is removed right after the snapshot, so every later value must come from memory.
    ASSERT_TRUE(QFile::remove(path()));
    // Section and key are matched trimmed and without regard to case.
    EXPECT_EQ(snapshot.value(u"DIMENSION1", u" type "), QStringLiteral("1"));
    EXPECT_EQ(snapshot.value(u"Dimension1", u"pitch"), QStringLiteral("4"));
    EXPECT_EQ(snapshot.value(u"Dimension1", u"Long"), QString(kProfileValueMax, u'x'));
    EXPECT_EQ(snapshot.value(u"Dimension1", u"Travel"), QString());
    EXPECT_EQ(snapshot.value(u"Dimension2", u"Type"), QString());
    EXPECT_EQ(ProfileSnapshot::read(path()).value(u"Dimension1", u"Type"), QString());
}

// The reader's matching rule, trimmed and without regard to case; used below to skip the pair just
// written when comparing the other keys.
bool sameName(QStringView a, QStringView b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// The pure reader and writer agree on every file: after writing a key it
// reads back as written and every other key reads as before; after removing
// it, it reads empty.
TEST(ProfileBytes, WrittenKeyReadsBackAndOthersStay)
{
    // Edge layouts: empty, mark only, a header with no line end, a last line with no line end, a
    // key ahead of any section, a commented key, a repeated section, a header without "]" and
    // padded names, single-byte non-ASCII names, duplicate keys, a key with an empty name, and
    // blank lines.
    const QByteArray files[] = {
        "",
        "\xEF\xBB\xBF",
        "[S]",
        "[S]\nA=1",
        "A=0\r\n[S]\r\nA=1\r\n; B=9\r\n\r\n[T]\r\nB=2\r\n[s]\r\nC=3\r\nA=4\r\n",
        "[ S \r\n a = 1 \r\n[\xC4]\r\n\xE4=5\r\n",
        "\xEF\xBB\xBF[S]\nK=x\nK=y\n[T]\n=empty name\n",
        "\n\n\r\n[S]\r\n\r\n",
    };
    // Pairs to write: existing keys in another case, a new key, a new section, Latin-1 letters in
    // the other case from the single-byte names, and a padded section name.
    const struct {
        const char16_t* section;
        const char16_t* key;
    } names[] = {{u"S", u"A"}, {u"s", u"c"}, {u"T", u"B"}, {u"S", u"New"}, {u"New", u"K"}, {u"\u00e4", u"\u00c4"}, {u" S ", u"K"}};
    // The empty name is listed so the "=empty name" line is checked to stay as it was.
    const QStringView everyKey[] = {u"A", u"B", u"C", u"K", u"New", u"\u00e4", u""};
    const QStringView everySection[] = {u"S", u"T", u"New", u"\u00c4"};
    for (const QByteArray& file : files) {
        const ProfileSnapshot before = parseProfile(file);
        for (const auto& n : names) {
            // The value holds "=", ";" and "[" to show they stay text inside a value and start no
            // key, comment or section.
            const auto written = withValueWritten(file, n.section, n.key, u"v=1;[x]");
            // The result is empty only for a refused name, and none of these names is refused.
            ASSERT_TRUE(written);
            const ProfileSnapshot after = parseProfile(*written);
            const std::string where = QStringLiteral("%1 / %2:%3")
                                          .arg(QString::fromLatin1(file), QString::fromUtf16(n.section),
                                               QString::fromUtf16(n.key))
                                          .toStdString();
            EXPECT_EQ(after.value(n.section, n.key), QStringLiteral("v=1;[x]")) << where;
            for (const QStringView section : everySection) {
                for (const QStringView key : everyKey) {
                    if (sameName(section, n.section) && sameName(key, n.key))
                        continue;
                    EXPECT_EQ(after.value(section, key), before.value(section, key))
                        << where << " changed " << section.toString().toStdString() << ':' << key.toString().toStdString();
                }
            }
            // Removing after the write must leave the pair reading empty.
            const QByteArray removed = withValueRemoved(*written, n.section, n.key);
            EXPECT_EQ(parseProfile(removed).value(n.section, n.key), QString()) << where;
        }
        // Every key at once gives the bytes of writing them one after the other.
        std::vector<ProfileValue> all;
        // Each key gets its own name plus "!" as value, so values differ and the order of writes
        // shows in the bytes.
        std::optional<QByteArray> oneByOne = file;
        for (const auto& n : names) {
            all.push_back({QString::fromUtf16(n.section), QString::fromUtf16(n.key), QString::fromUtf16(n.key) + u'!'});
            oneByOne = withValueWritten(*oneByOne, n.section, n.key, all.back().value);
        }
        // The batch must equal, byte for byte, the writes done one after another.
        EXPECT_EQ(withValuesWritten(file, all), oneByOne) << file.toStdString();
    }
    // A key holding "=" is refused and gives no bytes.
    EXPECT_FALSE(withValueWritten("[S]\r\n", u"S", u"A=B", u"1"));
    EXPECT_FALSE(withValuesWritten("[S]\r\n", {{"S", "A", "1"}, {"S", "A=B", "1"}})); // all or nothing
    // Removing a key that is not there returns the input unchanged, final line end missing
    // included.
    EXPECT_EQ(withValueRemoved("[S]\r\nK=1", u"S", u"L"), QByteArray("[S]\r\nK=1"));
}

TEST_F(ProfileFileTest, ReplaceKeepsThePermissionsOfTheFile)
{
    writeRaw("[S]\r\nK=1\r\n");
    // rw-rw-r--; the write replaces the file, and the new file must carry the same mode.
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                  | QFile::WriteGroup | QFile::ReadOther));
    const auto before = QFile::permissions(path());
    ASSERT_TRUE(write("S", "K", QStringLiteral("2")));
    EXPECT_EQ(QFile::permissions(path()), before);
}

// Only names of the form "<file>.tmp-" and six letters or digits are our
// temporary files; the next write of that file removes them, and nothing else.
TEST_F(ProfileFileTest, NextWriteRemovesLeftoverTemporaryFilesOnly)
{
    // Exactly six letters or digits after "test.ini.tmp-": both are removed.
    const QStringList leftovers{QStringLiteral("test.ini.tmp-Ab12Cd"), QStringLiteral("test.ini.tmp-000000")};
    // Each misses the pattern in one way: five characters, a suffix after six, a trailing dash,
    // another file's name, no "tmp-", upper-case "TMP"; all must stay.
    const QStringList kept{QStringLiteral("test.ini.tmp-Ab12C"), QStringLiteral("test.ini.tmp-Ab12Cd.bak"),
                           QStringLiteral("test.ini.tmp-Ab12C-"), QStringLiteral("other.ini.tmp-Ab12Cd"),
                           QStringLiteral("test.ini.Ab12Cd"), QStringLiteral("test.ini.TMP-Ab12Cd")};
    for (const QString& name : leftovers + kept) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A folder matching the pattern is kept too: only files are removed.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("test.ini.tmp-Folder")));
    ASSERT_TRUE(write("S", "K", QStringLiteral("1")));
    QStringList expected = kept + QStringList{QStringLiteral("test.ini"), QStringLiteral("test.ini.tmp-Folder")};
    expected.sort();
    EXPECT_EQ(entries(QDir::AllEntries), expected.join(u' ').toStdString());
}

// A writer killed at any moment of its writes leaves the file whole; the next
// write takes over its lock and removes what it left.
TEST_F(ProfileFileTest, WriterKilledMidWriteLeavesNothingBehindTheNextWrite)
{
    // A large value makes each rewrite long, so the kill is likely to land during a write.
    const QString bulk(100000, u'7');
    for (int round = 0; round < 3; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child loops over 50 keys forever, so the file grows and stays large; only the kill
        // ends it.
        if (child == 0) {
            // Killed in the middle of a write: what each write returns is never looked at.
            for (int i = 0;; ++i)
                static_cast<void>(WriteIniValue(QStringLiteral("S"), QStringLiteral("K%1").arg(i % 50), bulk, path()));
        }
        // Waits 30, 50 and 70 ms over the three rounds, so the kill lands at different moments.
        usleep(useconds_t(30000 + 20000 * round));
        // SIGKILL cannot be caught, so the writer gets no chance to remove its temporary file or
        // release its lock.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        const QByteArray left = readRaw();
        // Either the file holds nothing yet or it ends on a whole line.
        EXPECT_TRUE(left.isEmpty() || left.endsWith("\r\n")) << "a torn file of " << left.size() << " bytes";
        // This write must get through despite the lock the killed writer held.
        ASSERT_TRUE(write("S", "Last", QString::number(round)));
        EXPECT_EQ(read("S", "Last"), QString::number(round));
        // Any temporary file the child left has been removed by that write.
        EXPECT_EQ(entries(QDir::Files), "test.ini");
    }
}

// Writers in several threads at once, each with its own keys, lose none.
TEST_F(ProfileFileTest, ConcurrentWritersLoseNoEntry)
{
    // 6 writers with 5 keys each give 30 keys spread over sections S0 and S1. Each value w*100+k
    // is unique, so a write lost to a race shows as a missing or wrong value.
    constexpr int kWriters = 6;
    constexpr int kKeysEach = 5;
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int w = 0; w < kWriters; ++w) {
        // w is captured by value because the loop variable changes; failures and the fixture are
        // shared by reference.
        writers.emplace_back([&, w] {
            for (int k = 0; k < kKeysEach; ++k) {
                if (!WriteIniValue(QStringLiteral("S%1").arg(k % 2), QStringLiteral("W%1K%2").arg(w).arg(k),
                                   QString::number(w * 100 + k), path()))
                    ++failures;
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(failures, 0);
    const ProfileSnapshot written = ProfileSnapshot::read(path());
    for (int w = 0; w < kWriters; ++w) {
        for (int k = 0; k < kKeysEach; ++k)
            EXPECT_EQ(written.value(QStringLiteral("S%1").arg(k % 2), QStringLiteral("W%1K%2").arg(w).arg(k)),
                      QString::number(w * 100 + k));
    }
}

TEST_F(ProfileFileTest, AWriteOfTheBytesTheFileHoldsReplacesItOnlyWhenAskedTo)
{
    // A fixed time in the past, so a rewrite shows as a changed modification time.
    const QDateTime longAgo(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    const std::vector<ProfileValue> values{{QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("1")},
                                           {QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("2")}};
    for (const SameBytes sameBytes : {SameBytes::LeaveFile, SameBytes::RewriteFile}) {
        // Each round first writes the values, so the call below writes exactly the bytes the file
        // already holds.
        ASSERT_TRUE(WriteIniValues(values, path()));
        const QByteArray bytes = readRaw();
        {
            QFile file(path());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
        // The content is the same either way; only RewriteFile touches the file and so changes its
        // modification time.
        ASSERT_TRUE(WriteIniValues(values, path(), sameBytes));
        EXPECT_EQ(readRaw(), bytes);
        EXPECT_EQ(QFileInfo(path()).lastModified() != longAgo, sameBytes == SameBytes::RewriteFile);
    }
}

TEST_F(ProfileFileTest, FailedWriteIsReported)
{
    // A parent folder that does not exist makes the write fail.
    EXPECT_FALSE(WriteIniValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1"),
                               dir.filePath(QStringLiteral("missing/folder/test.ini"))));
    // A file that exists but cannot be read is never overwritten.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("test.ini")));
    // test.ini is now a folder: the write fails and the folder stays.
    EXPECT_FALSE(write("S", "K", QStringLiteral("1")));
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

} // namespace
} // namespace tarnix
