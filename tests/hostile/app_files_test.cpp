// Files the application reads that no program of ours wrote: Info.ini at
// start-up and project files opened in the auto-run panel, with binary junk,
// a line of a megabyte, byte-order marks, UTF-16, missing lines, sections and
// keys, numbers beyond their fields and odd line ends. The window starts as
// the file means (or in Chinese without connecting, quietly, as for a file it
// cannot read); a project opens as the file means or is refused with the
// panel's message.

#include "hostiletexts.h"

#include "hostilewindow.h" // prints QStrings already
#define AUTORUN_NO_QSTRING_PRINTER
#include "autoruntesting.h"


#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace orvane::autorun {
namespace {

using orvane::testing::ShellTest;

// Truncates on open, so each case replaces the whole file rather than adding to the last one. The
// ASSERT_TRUE can only end this helper, so a file that fails to open still lets the calling loop
// run its checks.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

// Gives each ASCII byte a zero second byte, which makes little-endian UTF-16. For example, "L=1"
// becomes six bytes, or eight when the FF FE mark is put in front.
QByteArray utf16(const QByteArray& ascii, bool byteOrderMark)
{
    // The mark is optional, so one case tests a file that announces UTF-16 and another tests one
    // that does not.
    QByteArray out = byteOrderMark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (char c : ascii)
        out.append(c).append('\0');
    return out;
}

// ---- Info.ini ----------------------------------------------------------------------

class HostileSettingsFileTest : public ShellTest {};

// Each case writes Info.ini and builds a fresh window from it. It then checks the language and
// port the window read, that no connection was tried, that no message was shown, and that the file
// is byte for byte as written.
TEST_F(HostileSettingsFileTest, StartUpReadsWhatTheFileMeansOrStartsInChineseWithoutConnecting)
{
    // This English file, with port 0, is the base that most cases change with a single replace.
    const QByteArray english = "[Set Language]\r\nLanguage=1\r\n[Port]\r\nCom=0\r\n";
    // The same megabyte of '1' is used both as a long line in front of the keys and, through
    // language(), as the value of Language.
    const QByteArray megabyte(1 << 20, '1');
    const QByteArray forty(40, '9');
    // Works on a copy, so english stays the same for later cases. For example, language("5") turns
    // "Language=1" into "Language=5".
    auto language = [&](const QByteArray& value) {
        return QByteArray(english).replace("Language=1", QByteArray("Language=" + value));
    };
    // port defaults to 0, which is both the port of the base file and what every unreadable case
    // expects.
    const struct {
        const char* name;
        QByteArray bytes;
        int language;
        int port = 0;
    } cases[] = {
        {"plain", english, 1},
        {"binary junk around the keys", QByteArray("\0\xFF\x01junk\xFE\r\n", 10) + english + QByteArray("\0\xFF", 2), 1},
        {"a line of a megabyte first", megabyte + "\r\n" + english, 1},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + english, 1},
        {"LF line ends", QByteArray(english).replace("\r\n", "\n"), 1},
        {"mixed line ends", QByteArray(english).replace("1\r\n[Port]", "1\n[Port]"), 1},
        {"blanks around the value", language(" 1 "), 1},
        {"1.4 rounds to 1", language("1.4"), 1},
        {"other languages are Chinese", language("5"), 5},
        {"Com beyond the ports: no connection", QByteArray(english).replace("Com=0", "Com=17"), 1, 17},
        {"negative Com: no connection", QByteArray(english).replace("Com=0", "Com=-3"), 1, -3},
        // Unreadable: Chinese, no port.
        {"CR line ends only", QByteArray(english).replace("\r\n", "\r"), 0},
        {"UTF-16 with byte-order mark", utf16(english, true), 0},
        {"UTF-16 without byte-order mark", utf16(english, false), 0},
        {"no Port section", "[Set Language]\r\nLanguage=1\r\n", 0},
        {"a value of a megabyte, cut to 254 digits", language(megabyte), 0},
        {"1e999", language("1e999"), 0},
        {"nan", language("nan"), 0},
        {"-inf", language("-inf"), 0},
        {"40 digits", language(forty), 0},
        {"hexadecimal", language("0x1"), 0},
        {"Com of 40 digits", QByteArray(english).replace("Com=0", QByteArray("Com=" + forty)), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(infoPath(), c.bytes);
        // Building the window is timed, so a reader that stalls on a long line fails the case
        // instead of hanging the suite.
        EXPECT_LT(hostile::secondsTaken([&] { createWindow(); }), hostile::kHangSeconds);
        EXPECT_EQ(window->intAppLanguage(), c.language);
        EXPECT_EQ(window->intComPort(), c.port);
        // No case connects, not even Com=0 in the base file.
        EXPECT_FALSE(window->BrellRun1()->blnConnectStatus());
        // An empty last error shows that no connection was tried, not that one failed quietly.
        EXPECT_EQ(window->BrellRun1()->lastConnectionError(), QString()); // no attempt was made
        expectMessages({});
        // The bytes are compared exactly, so even a rewritten line end or a dropped byte-order
        // mark counts as a write.
        EXPECT_EQ(hostile::fileBytes(infoPath()), c.bytes); // start-up writes nothing
        // The window is dropped so the next createWindow reads the next file from scratch.
        window.reset();
    }
}

// Writing the language must add or change only the Language and Com keys. Every other byte of a
// strange file, including junk, comments, unknown sections and the byte-order mark, must be kept,
// and a new window must read the value back.
TEST_F(HostileSettingsFileTest, ALanguageCommandWritesItsTwoKeysAndLeavesEveryOtherLineOfTheFile)
{
    const QByteArray english = "[Set Language]\r\nLanguage=1\r\n[Port]\r\nCom=0\r\n";
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"binary junk and comments around the keys",
         QByteArray("\0\xFF\x01junk\r\n; note\r\n", 17) + english + "[Other]\r\nKey=\xFF\0\r\n"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + english},
        {"LF line ends", QByteArray(english).replace("\r\n", "\n")},
        {"a line of a megabyte", QByteArray(1 << 20, '[') + "\r\n" + english},
        {"no sections at all", "Language=1\r\nCom=3\r\n"},
        {"UTF-16 with byte-order mark", utf16(english, true)},
    };
    // These are the two keys the command writes, in the lower-case "section/key" form that is
    // compared with iniStructure.
    const QSet<QString> written{QStringLiteral("set language/language"), QStringLiteral("port/com")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(infoPath(), c.bytes);
        createWindow();
        EXPECT_LT(hostile::secondsTaken([&] { window->languageCommand(1); }), hostile::kHangSeconds);
        const QByteArray after = hostile::fileBytes(infoPath());
        // The structure after the write must be the structure before plus the two keys. For "no
        // sections at all", the [Set Language] and [Port] entries appear, and nothing else is
        // added or removed.
        EXPECT_EQ(hostile::iniStructure(after), hostile::iniStructure(c.bytes) | written);
        // All but the last two bytes of the original must still appear as one unbroken run. Only
        // the final line end and the last value may be touched.
        EXPECT_TRUE(after.contains(c.bytes.left(c.bytes.size() - 2))) << "a line of the file changed";
        window.reset();
        // A second window reads the file back, which shows that the written Language=1 is readable
        // after the file's own oddities.
        createWindow();
        EXPECT_EQ(window->intAppLanguage(), 1);
        expectMessages({});
        window.reset();
    }
}

// ---- Project files -------------------------------------------------------------------

using HostileProjectFileTest = HostileWindowTest;

// Each case writes the project file at the path the dialog returns and presses Open. The panel
// must then either show what the file holds or refuse with "Failed to open file." and leave its
// boxes as they were.
TEST_F(HostileProjectFileTest, AProjectOpensAsTheFileMeansOrIsRefusedWithTheOpenMessage)
{
    // X alone takes part in steps, 5 cycles, one step of X by 10 steps.
    const QByteArray project = "100000\t5\r\n0\t0\t0\t0\t0\t0\r\n2\t0\t0\t0\t0\t0\r\n1\r\n0\t10\t100\t0\t1\r\n";
    const QByteArray megabyte(1 << 20, 'x');
    const QByteArray forty(40, '9');
    // Replaces every occurrence in a copy of project, so each case changes only the fields it
    // names.
    auto replaced = [&](const char* from, const QByteArray& to) { return QByteArray(project).replace(from, to); };
    // An empty steps value marks a case that must be refused.
    const std::optional<int> refused;
    const struct {
        const char* name;
        QByteArray bytes;
        // This is the number of step rows the table must show. It defaults to the single step of
        // the base project, and a dropped step gives 0.
        std::optional<int> steps = 1; // the step rows shown; nothing: the open message
        const char* totalCycles = "5";
    } cases[] = {
        {"plain", project},
        {"junk after the last step", project + QByteArray("\0\xFF\xFE junk\r\n\0", 12)},
        {"a line of a megabyte after the last step", project + megabyte + "\r\n"},
        {"CR line ends only", QByteArray(project).replace("\r\n", "\r")},
        {"blanks after the cycles", replaced("100000\t5", "100000\t5   "), 1},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + project},
        {"an axis index beyond the axes drops its step", replaced("\r\n0\t10", "\r\n9\t10"), 0},
        {"a displacement that is no number is shown as it is", replaced("\t10\t", "\tabc\t"), 1},
        {"LF line ends only", QByteArray(project).replace("\r\n", "\n"), refused},
        {"UTF-16 with byte-order mark", utf16(project, true), refused},
        {"UTF-16 without byte-order mark", utf16(project, false), refused},
        {"empty file", QByteArray(), refused},
        {"binary junk only", QByteArray("\0\xFF\x01\x02\xFE", 5), refused},
        {"a megabyte of junk in the cycles", replaced("100000\t5", "100000\t5" + megabyte), refused},
        {"NUL in the cycles", replaced("100000\t5", QByteArray("100000\t5\0", 9)), refused},
        {"more steps announced than written", replaced("\r\n1\r\n", "\r\n2\r\n"), refused},
        {"step count of 40 digits", replaced("\r\n1\r\n", "\r\n" + forty + "\r\n"), refused},
        {"step count 1e999", replaced("\r\n1\r\n", "\r\n1e999\r\n"), refused},
        {"step count nan", replaced("\r\n1\r\n", "\r\nnan\r\n"), refused},
        {"negative step count", replaced("\r\n1\r\n", "\r\n-1\r\n"), refused},
        {"cycles 1e999", replaced("100000\t5", "100000\t1e999"), refused},
        {"cycles of 40 digits", replaced("100000\t5", "100000\t" + forty), refused},
        {"initial position inf", replaced("\r\n0\t0\t0", "\r\ninf\t0\t0"), refused},
        {"initial position 1e999", replaced("\r\n0\t0\t0", "\r\n1e999\t0\t0"), refused},
        {"unit code 7", replaced("\r\n2\t0", "\r\n7\t0"), refused},
        {"unit code nan", replaced("\r\n2\t0", "\r\nnan\t0"), refused},
        {"axis index of 40 digits", replaced("\r\n0\t10", "\r\n" + forty + "\t10"), refused},
        {"a missing field in the step", replaced("\t0\t1\r\n", "\t0\r\n"), refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dialogs.path, c.bytes);
        // A value the file never holds, so a refused open can be seen leaving the cycles box
        // untouched.
        panel().TxtTotalCyc->setText(QStringLiteral("77"));
        EXPECT_LT(hostile::secondsTaken([&] { panel().CmdOpenProject->click(); }), hostile::kHangSeconds);
        // The opening flag must be cleared whether the open succeeded or was refused.
        EXPECT_FALSE(window->autoRun().flags().blnOpening);
        // For a refused file, only the message and the untouched box are checked; continue skips
        // the checks of a shown project.
        if (!c.steps) {
            expectMessages({orvane::testing::information("Failed to open file.")});
            EXPECT_EQ(panel().TxtTotalCyc->text(), "77");
            continue;
        }
        expectMessages({});
        EXPECT_EQ(panel().TxtTotalCyc->text(), c.totalCycles);
        // Only X, axis 0, may be checked after a successful open, whatever junk followed the
        // steps.
        for (int i = 0; i < orvane::kAxisCount; ++i)
            EXPECT_EQ(panel().ChkAxis[std::size_t(i)]->isChecked(), i == 0) << i;
        EXPECT_EQ(panel().CboUnit[0]->currentIndex(), UnitStep);
        // For "an axis index beyond the axes", the step is dropped and 0 rows are shown, while the
        // rest of the project still opens.
        EXPECT_EQ(commands->table().rowCount(), *c.steps);
    }
}

} // namespace
} // namespace orvane::autorun
