/*
 * Tests the INI reader, writer and remover on files in a fresh temporary folder, checking the raw
 * bytes after each write. The fixture's writeRaw and readRaw go around the code under test, so
 * line ends, comments, case and foreign bytes can be set up and then checked exactly. The read and
 * write helpers wrap ReadIniValue and WriteIniValue on that same path. An absent file, section or
 * key reads as an empty string. A write changes the one matching line or adds one; when it fails,
 * it returns false and leaves the file as it was.
 */
#include "common/profilefile.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarnix {
namespace {

// Each test gets its own QTemporaryDir, so files never carry over between tests; path() defaults
// to test.ini inside it.
class ProfileFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("test.ini")) const { return dir.filePath(name); }

    void writeRaw(const QByteArray& bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readRaw() const
    {
        QFile file(path());
        // A missing or unreadable file gives an empty array, so a comparison with expected bytes
        // then fails instead of throwing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString read(const char* section, const char* key) const
    {
        return ReadIniValue(QString::fromLatin1(section), QString::fromLatin1(key), path());
    }

    bool write(const char* section, const char* key, const QString& value) const
    {
        return WriteIniValue(QString::fromLatin1(section), QString::fromLatin1(key), value, path());
    }

    QTemporaryDir dir;
};

TEST_F(ProfileFileTest, MissingFileSectionOrKeyReadsEmpty)
{
    EXPECT_EQ(read("Dimension1", "Type"), QString());
    writeRaw("[Dimension1]\r\nType=1\r\n");
    EXPECT_EQ(read("Dimension2", "Type"), QString());
    EXPECT_EQ(read("Dimension1", "Pitch"), QString());
    EXPECT_EQ(read("Dimension1", "Type"), QStringLiteral("1"));
}

TEST_F(ProfileFileTest, NamesMatchWithoutRegardToCaseAndValueIsTrimmed)
{
    // The stored section is lower case, the key upper case, and the value has spaces and a tab
    // around it; the read still gives "3". The rewrite keeps the file's header spelling and its LF
    // line end, but writes the key as the caller spelled it.
    writeRaw("[dimension1]\nTYPE =  3 \t\n");
    EXPECT_EQ(read("Dimension1", "type"), QStringLiteral("3"));
    ASSERT_TRUE(write("DIMENSION1", "Type", QStringLiteral("2")));
    EXPECT_EQ(readRaw(), QByteArray("[dimension1]\nType=2\n"));
}

TEST_F(ProfileFileTest, LongValueIsCut)
{
    // A value of 300 bytes is expected back cut to kProfileValueMax characters.
    writeRaw("[S]\r\nK=" + QByteArray(300, 'x') + "\r\n");
    EXPECT_EQ(read("S", "K"), QString(kProfileValueMax, u'x'));
}

TEST_F(ProfileFileTest, WriteCreatesFileWithCrLf)
{
    ASSERT_TRUE(write("Dimension1", "Type", QStringLiteral("1")));
    ASSERT_TRUE(write("Dimension1", "Pitch", QStringLiteral("4")));
    ASSERT_TRUE(write("Dimension2", "Type", QStringLiteral("0")));
    // A new file gets CRLF line ends, and each new section is appended after the last one.
    EXPECT_EQ(readRaw(), QByteArray("[Dimension1]\r\nType=1\r\nPitch=4\r\n[Dimension2]\r\nType=0\r\n"));
}

TEST_F(ProfileFileTest, ReplacesInPlaceAndKeepsOtherLines)
{
    const QByteArray before = "; settings of port 1\r\n[Dimension1]\r\nType=1\r\n; lead in mm\r\nPitch=4\r\n\r\n"
                              "[Dimension2]\r\nType=2\r\n";
    writeRaw(before);
    ASSERT_TRUE(write("Dimension1", "Pitch", QStringLiteral("5")));
    ASSERT_TRUE(write("Dimension1", "Travel", QStringLiteral("100")));
    // A new key goes right after the section's last key, before the blank line that separates
    // sections, and comment lines stay where they were.
    EXPECT_EQ(readRaw(), QByteArray("; settings of port 1\r\n[Dimension1]\r\nType=1\r\n; lead in mm\r\nPitch=5\r\n"
                                    "Travel=100\r\n\r\n[Dimension2]\r\nType=2\r\n"));
}

TEST_F(ProfileFileTest, LastLineWithoutLineEnd)
{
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
    // With two lines for the same key, the first is read and only the first is replaced.
    writeRaw("[S]\nK=first\nK=second\n");
    EXPECT_EQ(read("S", "K"), QStringLiteral("first"));
    ASSERT_TRUE(write("S", "K", QStringLiteral("new")));
    EXPECT_EQ(readRaw(), QByteArray("[S]\nK=new\nK=second\n"));
}

TEST_F(ProfileFileTest, KeysOfRepeatedSectionAreFound)
{
    // "[S]" and "[s]" count as one section. C is found in the later copy and replaced there, while
    // the new key D goes into the first copy.
    writeRaw("[S]\nA=1\n[T]\nB=2\n[s]\nC=3\n");
    EXPECT_EQ(read("S", "C"), QStringLiteral("3"));
    ASSERT_TRUE(write("S", "C", QStringLiteral("4")));
    ASSERT_TRUE(write("S", "D", QStringLiteral("5")));
    EXPECT_EQ(readRaw(), QByteArray("[S]\nA=1\nD=5\n[T]\nB=2\n[s]\nC=4\n"));
}

TEST_F(ProfileFileTest, ControlCharactersInValueCannotAddKeysOrSections)
{
    // CR, LF and tab each turn into a space, so "\r\n" gives two spaces. The trailing tab's space
    // is trimmed on reading. Only two line ends remain: the header and the single key line.
    ASSERT_TRUE(write("S", "K", QStringLiteral("1\r\nType=4\n[Dimension2]\rX=1\t")));
    EXPECT_EQ(read("S", "Type"), QString());
    EXPECT_EQ(read("Dimension2", "X"), QString());
    EXPECT_EQ(read("S", "K"), QStringLiteral("1  Type=4 [Dimension2] X=1"));
    EXPECT_EQ(readRaw().count('\n'), 2);
}

TEST_F(ProfileFileTest, UnsafeNamesAreRefused)
{
    writeRaw("[S]\r\nK=1\r\n");
    // The empty name, and names with "]", "=", CR or LF, or starting with "[" or ";", are refused
    // both as section and as key, and the file is left byte for byte as it was.
    for (const char* name : {"", "A]B", "A=B", "A\nB", "A\rB", "[A", ";A"}) {
        EXPECT_FALSE(write(name, "K", QStringLiteral("2"))) << name;
        EXPECT_FALSE(write("S", name, QStringLiteral("2"))) << name;
    }
    EXPECT_EQ(readRaw(), QByteArray("[S]\r\nK=1\r\n"));
}

TEST_F(ProfileFileTest, ForeignBytesSurviveARewrite)
{
    // These bytes are not valid UTF-8. The rewrite must keep them byte for byte, and a read must
    // give each byte back as one character of the same code, so toLatin1 recovers them.
    const QByteArray gbk = "; \xb5\xe7\xd2\xc6\xcc\xa8\r\n[S]\r\nName=\xc6\xbd\xd2\xc6\r\nK=1\r\n";
    writeRaw(gbk);
    ASSERT_TRUE(write("S", "K", QStringLiteral("2")));
    EXPECT_EQ(readRaw(), QByteArray(gbk).replace("K=1", "K=2"));
    EXPECT_EQ(read("S", "Name").toLatin1(), QByteArray("\xc6\xbd\xd2\xc6"));
}

TEST_F(ProfileFileTest, RemoveDropsEveryLineOfTheKey)
{
    writeRaw("[S]\nK=1\nL=2\nK=3\n");
    // Lower-case names still match, and both K lines go. Removing a key that is no longer there
    // returns true, and so does removing from a file that does not exist; that call creates no
    // file.
    ASSERT_TRUE(RemoveIniValue(QStringLiteral("s"), QStringLiteral("k"), path()));
    EXPECT_EQ(readRaw(), QByteArray("[S]\nL=2\n"));
    EXPECT_TRUE(RemoveIniValue(QStringLiteral("S"), QStringLiteral("K"), path()));
    EXPECT_TRUE(RemoveIniValue(QStringLiteral("S"), QStringLiteral("K"), path(QStringLiteral("none.ini"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("none.ini"))));
}

TEST_F(ProfileFileTest, ReplaceLeavesOnlyTheWholeNewFile)
{
    writeRaw("[S]\r\nK=1\r\n");
    ASSERT_TRUE(write("S", "K", QString(200, u'7')));
    EXPECT_EQ(readRaw(), "[S]\r\nK=" + QByteArray(200, '7') + "\r\n");
    // After the replace, the folder holds only test.ini, with no temporary or hidden file left
    // beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("test.ini")});
}

TEST_F(ProfileFileTest, FailedWriteIsReported)
{
    EXPECT_FALSE(WriteIniValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1"),
                               dir.filePath(QStringLiteral("missing/folder/test.ini"))));
    // A file that exists but cannot be read is never overwritten.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("test.ini")));
    EXPECT_FALSE(write("S", "K", QStringLiteral("1")));
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

} // namespace
} // namespace tarnix
