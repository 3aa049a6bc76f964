// Parameter files that no program of ours wrote, loaded as a connection loads
// them: binary junk, a line of a megabyte, byte-order marks, UTF-16, missing
// sections and keys, numbers beyond their fields and odd line ends. The
// connection either takes the values the file means or says why it cannot.

#include "hostiletexts.h"

#include "componentfixture.h"

#include "logic/link/serialportmap.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include <cmath>
#include <limits>

namespace tarnix::testing {
namespace {

// file() writes BrellParameter3.ini to match this port.
constexpr int kLoadPort = 3;

// A well-formed translation stage for X (Type=1, Travel=100), with every line ended by lineEnd,
// the last one too; FileCase's defaults expect these values.
QByteArray translationStageSection(const QByteArray& lineEnd = "\r\n")
{
    QByteArray section;
    for (const char* line : {"[Dimension1]", "Type=1", "RunUnit=0", "MotorAngle=0", "Pitch=4", "ChuanDongVal=0",
                             "XiFen=0", "Travel=100"})
        section += line + lineEnd;
    return section;
}

// Each byte gets a zero byte after it, little-endian UTF-16, so "T" becomes 'T', 0; with the mark,
// FF FE comes first.
QByteArray utf16(const QByteArray& ascii, bool byteOrderMark)
{
    QByteArray out = byteOrderMark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (char c : ascii)
        out.append(c).append('\0');
    return out;
}

struct FileCase {
    const char* name;
    QByteArray bytes;
    // What the connection makes of it: X's stage type and travel (a travel
    // the file does not replace is not looked at), and the messages shown:
    // the prompt of an unconfigured port, or the connection message when a
    // value is unusable, whose key the connection error names.
    int type = 1;
    // No value means the travel is not compared.
    std::optional<double> travel = 100;
    QList<Message> messages = {};
    // The key the connection error must name in double quotes.
    const char* unusableKey = nullptr;
};

class HostileParameterFileTest : public ComponentTest {
protected:
    void SetUp() override
    {
        // The scripted controller is installed before any PortOpen, and files are read from the
        // test's own folder.
        channel = installScriptedController();
        component.setFileFolder(folder.path());
    }
    QString file() const { return QDir(folder.path()).filePath(QStringLiteral("BrellParameter3.ini")); }

    ScriptedChannel* channel = nullptr;
};

TEST_F(HostileParameterFileTest, AConnectionTakesWhatTheFileMeansOrSaysWhyItCannot)
{
    const QByteArray x = translationStageSection();
    const QByteArray megabyte(1 << 20, 'x');
    const QByteArray forty(40, '9');
    auto withKey = [&](const char* line) -> QByteArray { return x + line + "\r\n"; };
    // A goniometer section (Type=3) whose ChuanDongVal=180 the ratio case turns into 99999, which
    // is above 65535.
    auto goniometerWith = [](const QByteArray& line) -> QByteArray {
        return "[Dimension1]\r\nType=3\r\nRunUnit=1\r\nMotorAngle=0\r\nChuanDongVal=180\r\nXiFen=0\r\nTravel=25\r\n"
            + line + "\r\n";
    };
    const QList<Message> unconfigured{setUpParametersMessage()};
    const QList<Message> refused{connectionMessage(kLoadPort)};
    // Cases that leave the defaults expect type 1, travel 100, no messages and an empty error.
    const std::vector<FileCase> cases{
        {"binary junk around the section", QByteArray("\0\xFF\xFE\x01junk\xFF\r\n", 11) + x + QByteArray("\0\0\xFF", 3)},
        {"NUL and 0xFF after a value", QByteArray(x).replace("Travel=100", QByteArray("Travel=100\0\xFF\xFF", 13))},
        {"a line of a megabyte before the section", megabyte + "\r\n" + x},
        {"a value of a megabyte", withKey("RelativePos1=") + megabyte},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + x},
        {"LF line ends", translationStageSection("\n")},
        {"mixed CR LF and LF", QByteArray(x).replace("\r\nRunUnit", "\nRunUnit").replace("\r\nTravel", "\nTravel")},
        // Neither form is an 8-bit profile file: nothing is configured, which
        // the connection says by asking for the parameters.
        {"UTF-16 with byte-order mark", utf16(x, true), 0, std::nullopt, unconfigured},
        {"UTF-16 without byte-order mark", utf16(x, false), 0, std::nullopt, unconfigured},
        {"CR line ends only", translationStageSection("\r"), 0, std::nullopt, unconfigured},
        {"X missing, Y configured", QByteArray(x).replace("Dimension1", "Dimension2"), 0, std::nullopt},
        {"only the stage type", "[Dimension1]\r\nType=1\r\n", 1, 0},
        {"travel 1e308", QByteArray(x).replace("Travel=100", "Travel=1e308"), 1, 1e308},
        {"travel nan reads 0", QByteArray(x).replace("Travel=100", "Travel=nan"), 1, 0},
        {"travel -inf reads 0", QByteArray(x).replace("Travel=100", "Travel=-inf"), 1, 0},
        // The load stops at the unusable value; the component stays connected.
        {"travel 1e999", QByteArray(x).replace("Travel=100", "Travel=1e999"), 1, std::nullopt, refused, "Travel"},
        {"screw lead 1e999", QByteArray(x).replace("Pitch=4", "Pitch=1e999"), 1, std::nullopt, refused, "Pitch"},
        {"stage type of 40 digits", QByteArray(x).replace("Type=1", QByteArray("Type=" + forty)), 1, std::nullopt, refused, "Type"},
        {"ratio beyond 16 bits", goniometerWith("Zero=0").replace("180", "99999"), 3, std::nullopt, refused,
         "ChuanDongVal"},
        {"reference zero of 40 digits", goniometerWith("Zero=" + forty), 3, std::nullopt, refused, "Zero"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile out(file());
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(c.bytes);
        }
        EXPECT_LT(hostile::secondsTaken([&] { component.PortOpen(kLoadPort); }), hostile::kHangSeconds);
        expectMessages(c.messages);
        // The component stays connected in every case, refused ones included.
        EXPECT_TRUE(component.blnConnectStatus());
        EXPECT_EQ(component.intObjectType(0), c.type);
        if (c.travel) {
            EXPECT_EQ(component.dblTravel(0), *c.travel);
        }
        const QString error = component.lastConnectionError();
        // For "travel 1e999" the error must contain "Travel" in quotes; otherwise it must be
        // empty.
        if (c.unusableKey) {
            EXPECT_TRUE(error.contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.unusableKey)))) << error.toStdString();
        } else {
            EXPECT_EQ(error, QString());
        }
        // Closing lets the next case's PortOpen load its file afresh.
        component.PortClose();
    }
}

TEST_F(HostileParameterFileTest, HistoriesOfAnyBytesFillTheBoxesCutToTheProfileValueLength)
{
    // History values: 300 fives, three non-ASCII bytes, a value with a NUL inside, and one shaped
    // like a section line.
    const QByteArray file = translationStageSection() + "RelativePos1=" + QByteArray(300, '5') + "\r\n"
        + "RelativePos2=\xE4\xB8\x80\r\n" + "RelativePos3=" + QByteArray("1\0" "2", 3) + "\r\n"
        + "AbsolutePos1=[Evil]\r\n";
    {
        QFile out(this->file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file);
    }
    component.PortOpen(kLoadPort);
    ASSERT_TRUE(component.blnConnectStatus());
    const auto* increments = component.findChild<QComboBox*>(QStringLiteral("CboRelativePos_0"));
    ASSERT_NE(increments, nullptr);
    ASSERT_EQ(increments->count(), 5);
    // The 300-character value is cut to its first 254.
    EXPECT_EQ(increments->itemText(0), QString(254, u'5'));
    EXPECT_EQ(increments->itemText(1), QString::fromLatin1("\xE4\xB8\x80")); // 8-bit text, byte by byte
    // The NUL stays inside the item text.
    EXPECT_EQ(increments->itemText(2), QStringLiteral("1") + QChar(0) + QStringLiteral("2"));
    // The section-like value stays a plain value.
    EXPECT_EQ(component.findChild<QComboBox*>(QStringLiteral("CboAbsolutePos_0"))->itemText(0), "[Evil]");
    component.PortClose();
}

TEST_F(HostileParameterFileTest, ApplyAndAMoveWriteTheirKeysAndLeaveEveryOtherLineOfTheFile)
{
    const QByteArray x = translationStageSection();
    const struct {
        const char* name;
        QByteArray bytes;
        // Pairs expected beyond the common written keys.
        QSet<QString> alsoWritten = {};
    } cases[] = {
        {"junk, comments and another section", QByteArray("\0\xFF junk\r\n; ;[x]=y\r\n", 19) + x
                                                    + "[Other]\r\nKey=\xFF\0\r\n=no key\r\n"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + x},
        {"LF line ends, no end on the last line", translationStageSection("\n").chopped(1)},
        // The history read from the second section moves down by one.
        {"the section twice", x + "[dimension1]\r\nTravel=7\r\nRelativePos1=9\r\n", {"dimension1/relativepos2"}},
    };
    // Every unscripted command is echoed back followed by "\rOK\n", so the move and Apply both
    // succeed.
    channel->onUnscripted = [this](const QByteArray& command) { channel->deliver(command + "\rOK\n"); };
    QSet<QString> written;
    // Keys the relative move and Apply write, in lower case as iniStructure returns them.
    for (const char* key : {"type", "rununit", "motorangle", "pitch", "chuandongval", "xifen", "travel",
                            "relativepos1"})
        written << QStringLiteral("dimension1/") + QLatin1String(key);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile out(file());
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(c.bytes);
        }
        component.PortOpen(kLoadPort);
        ASSERT_TRUE(component.blnConnectStatus());
        ASSERT_EQ(component.intObjectType(0), 1);
        auto* increments = component.findChild<QComboBox*>(QStringLiteral("CboRelativePos_0"));
        // Adds increment 2 to the history, then sets travel 50 in the parameters and applies it.
        increments->setEditText(QStringLiteral("2"));
        component.findChild<QPushButton*>(QStringLiteral("CmdRelativeAdd_0"))->click();
        component.findChild<QPushButton*>(QStringLiteral("CmdPara_0"))->click();
        component.findChild<QComboBox*>(QStringLiteral("CboTravel_0"))->setEditText(QStringLiteral("50"));
        component.findChild<QPushButton*>(QStringLiteral("CmdApply_0"))->click();
        component.findChild<QPushButton*>(QStringLiteral("CmdExit_0"))->click();
        expectMessages({});
        EXPECT_EQ(component.dblTravel(0), 50);
        const QByteArray after = hostile::fileBytes(file());
        // The pairs after the save are the original ones plus the written keys: none removed and
        // no others added. In "the section twice", relativepos2 also appears.
        EXPECT_EQ(hostile::iniStructure(after), hostile::iniStructure(c.bytes) | written | c.alsoWritten);
        // Splitting at LF keeps any CR on its line, so each kept line must reappear byte for byte;
        // Travel and RelativePos1 lines change and are not compared.
        for (const QByteArray& line : c.bytes.split('\n')) {
            if (!line.contains("Travel=") && !line.contains("RelativePos1=")) {
                EXPECT_TRUE(after.contains(line)) << "line changed: " << line.toStdString();
            }
        }
        component.PortClose();
    }
}

} // namespace
} // namespace tarnix::testing
