// Hostile texts in every box of the component that a person types into: the
// increment and target boxes of the manual pages and the typed boxes of the
// settings pages. Each text is pasted, the box is left or its button pressed,
// and the outcome is the component's own refusal or the move or value that
// the number means, never a garbage value; the parameter file keeps its
// sections and keys. A scripted controller answers every command at once.

#include "hostiletexts.h"

#include "componentfixture.h"
#include "settingspaneldriver.h"

#include "brellrun/componenttesting.h"
#include "logic/link/serialportmap.h"
#include "profilefile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

namespace tarnix::testing {
namespace {

using hostile::HostileText;

// This port is both the one connected to and the one the parameter file is written for. file()
// spells the same 3 into its name, so the two must change together.
constexpr int kPort = 3;

// The refusal of a signed text in a manual box: a warning icon and no title.
Message warningWithoutTitle(const char* text)
{
    return Message{QString::fromUtf8(text), std::nullopt, MessageIcon::Warning, MessageButtons::Ok};
}

// The beyond-travel refusal of the manual pages: titled "Warning" with no icon.
Message limitMessage(const char* text)
{
    return Message{QString::fromUtf8(text), QStringLiteral("Warning"), MessageIcon::None, MessageButtons::Ok};
}

// Settings refusals on Apply: titled "Warning" with the information icon.
Message settingsWarning(const char* text)
{
    return Message{QString::fromUtf8(text), QStringLiteral("Warning"), MessageIcon::Information, MessageButtons::Ok};
}

// Settings refusals on leaving a box with a text that is no number: titled "Prompt".
Message settingsPrompt(const char* text)
{
    return Message{QString::fromUtf8(text), QStringLiteral("Prompt"), MessageIcon::Information, MessageButtons::Ok};
}

// These are the Z axis keys. The manual test treats this stage as having no travel limits, so only
// the 32-bit step count bounds its increments.
AxisKeys rotaryStageInDegrees()
{
    return {{"Type", "2"}, {"RunUnit", "1"}, {"MotorAngle", "0"}, {"Pitch", "0"},
            {"ChuanDongVal", "180"}, {"XiFen", "0"}, {"Travel", "0"}};
}

// Whole numbers a field of `bits` bits holds, as the component rounds them.
std::optional<double> roundedInto(double value, int bits)
{
    // std::nearbyint uses the current rounding mode, which is ties-to-even by default. So 2.5
    // becomes 2, and NaN or infinity stays non-finite and is refused below.
    const double rounded = std::nearbyint(value);
    // limit is 2^(bits-1), so the range is [-limit, limit-1]. For 16 bits, 32767 fits, while
    // 32767.6 rounds to 32768 and is refused.
    const double limit = std::ldexp(1.0, bits - 1);
    if (!std::isfinite(rounded) || rounded < -limit || rounded > limit - 1)
        return std::nullopt;
    return rounded;
}

// A number text as the file holds it, read in the C locale.
std::optional<double> numberText(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// X translation stage in mm (travel 100, 0.0025 mm per step), Y lab jack in
// steps (N = 480000), Z rotary stage in degrees (0.00125° per step), R
// goniometer in degrees with its reference zero at step 1000; all at step 0.
class HostileComponentTest : public ComponentTest, protected PanelDriver {
protected:
    // ComponentTest is the first base, so component already exists when PanelDriver is given it.
    // Its box, click and tab helpers then act on this component.
    HostileComponentTest() : PanelDriver(component) {}

    void SetUp() override
    {
        showActive(component);
        // The scripted channel must be installed before connect() opens the port, or PortOpen
        // would not talk to it.
        channel = installScriptedController();
        // Any command without a script is answered at once with its echo and OK, so no move waits
        // on a controller.
        channel->onUnscripted = [this](const QByteArray& command) { channel->deliver(command + "\rOK\n"); };
        // The folder must be set before writeConfiguration, which writes the parameter file into
        // it.
        component.setFileFolder(folder.path());
    }

    // Writes the parameter file of the axes; later calls put its first bytes back.
    void writeConfiguration()
    {
        // On later calls, the saved bytes are written back, which undoes whatever Apply or a
        // recorded history changed in the previous case.
        if (!m_configuration.isEmpty()) {
            QFile out(file());
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(m_configuration);
            return;
        }
        // Axis indices 0 to 3 are X, Y, Z and R as described above the class. Axes 5 and 6 are not
        // written.
        writeAxisParameters(folder.path(), kPort, 0, translationStageInMillimetres());
        writeAxisParameters(folder.path(), kPort, 1, labJackInSteps());
        writeAxisParameters(folder.path(), kPort, 2, rotaryStageInDegrees());
        writeAxisParameters(folder.path(), kPort, 3, goniometerInDegrees(1000));
        // Kept so every later call restores exactly this file.
        m_configuration = hostile::fileBytes(file());
    }

    void connect()
    {
        // Connecting reads the parameter file, so writeConfiguration has to come first.
        component.PortOpen(kPort);
        ASSERT_TRUE(component.blnConnectStatus());
        // Clears the connection traffic, so moves() sees only commands sent after this.
        channel->written.clear();
    }

    // The move commands sent since the last look ("X+400"), and forgets the rest.
    QStringList moves()
    {
        // A move is any command whose second byte is a sign. For example, "X+400" or "Z-8000"
        // counts, while a query does not.
        QStringList out;
        for (const QByteArray& command : channel->commands())
            if (command.size() > 1 && (command[1] == '+' || command[1] == '-'))
                out << QString::fromLatin1(command);
        // Clearing here means each call reports only the moves made since the previous call.
        channel->written.clear();
        return out;
    }

    QString file() const { return QDir(folder.path()).filePath(QStringLiteral("BrellParameter3.ini")); }
    QString stored(int axis, const QString& key) const
    {
        // Axis indices count from 0, while sections count from 1, so axis 0 reads [Dimension1].
        return ReadIniValue(QStringLiteral("Dimension%1").arg(axis + 1), key, file());
    }

    // Every section and key the parameter file may hold: the axis keys an
    // Apply writes and the two histories, in the six axis sections.
    static QSet<QString> allowedStructure()
    {
        // 6 sections times (10 axis keys plus 5 relative and 5 absolute histories) gives 120
        // allowed keys.
        QSet<QString> keys;
        for (int axis = 1; axis <= 6; ++axis) {
            for (const char* key : {"type", "rununit", "motorangle", "pitch", "chuandongval", "xifen", "travel",
                                    "zero", "lowtravel", "hightravel"})
                keys << QStringLiteral("dimension%1/%2").arg(axis).arg(QLatin1String(key));
            for (int k = 1; k <= 5; ++k)
                keys << QStringLiteral("dimension%1/relativepos%2").arg(axis).arg(k)
                     << QStringLiteral("dimension%1/absolutepos%2").arg(axis).arg(k);
        }
        return keys;
    }
    void expectStructureKept(const QSet<QString>& before)
    {
        // The file must keep every key it had (after contains before) and gain none outside the
        // allowed list. A failure prints the keys found.
        const QSet<QString> after = hostile::iniStructure(hostile::fileBytes(file()));
        EXPECT_TRUE(after.contains(before)) << "a key went missing";
        EXPECT_TRUE(allowedStructure().contains(after)) << QStringList(after.values()).join(u' ').toStdString();
    }

    // Set in SetUp, before any test body uses it.
    ScriptedChannel* channel = nullptr;

private:
    // Stays empty until the first writeConfiguration fills it.
    QByteArray m_configuration;
};

// ---- Manual pages ------------------------------------------------------------------

struct ManualBox {
    const char* name;
    const char* box;
    // Pressing this button reads the box, so the button picks which check and which sign apply.
    const char* button;
    int axis;
    // The messages and the move that a number typed into the box gives.
    std::function<std::pair<QList<Message>, QString>(double value)> outcome;
};

// For every hostile text and each manual box, the test pastes the text and presses the button. It
// then checks the refusal, or that exactly the one move the number means was sent and that the
// text was recorded as the box's history.
TEST_F(HostileComponentTest, ManualBoxesRefuseWhatIsNoNumberAndMoveOnlyByWhatTheNumberMeans)
{
    writeConfiguration();
    connect();
    const Message beyondTravel = limitMessage("The target is larger than travel range. The operation is cancelled.");
    const std::vector<ManualBox> boxes{
        {"increment of a translation stage in mm", "CboRelativePos", "CmdRelativeAdd", 0,
         [&](double v) {
             // The stage stands at 0 mm; each accepted move is read back as step 0 again.
             if (v > 100)
                 return std::pair{QList<Message>{beyondTravel}, QString()};
             // At 0.0025 mm per step, 1 mm is 400 steps and gives "X+400". Anything above the 100
             // mm travel is refused instead.
             return std::pair{QList<Message>{}, QStringLiteral("X+%1").arg(std::nearbyint(v / 0.0025))};
         }},
        {"target of a lab jack in steps", "CboAbsolutePos", "CmdAbsoluteRun", 1,
         [&](double v) {
             if (v > 480000)
                 return std::pair{QList<Message>{beyondTravel}, QString()};
             // On the lab jack, the number is already a step count and is sent unchanged. For
             // example, 1000 gives "Y+1000", and above 480000 the move is refused.
             return std::pair{QList<Message>{}, QStringLiteral("Y+%1").arg(v)};
         }},
        {"increment of a rotary stage, which has no limits", "CboRelativePos", "CmdRelativeSub", 2,
         [](double v) {
             // A move whose step count does not fit 32 bits is not made.
             const auto steps = roundedInto(-v / 0.00125, 32);
             // Pressing Sub sends the negated count. For example, 10° is -8000 steps and gives
             // "Z-8000". An empty move means nothing at all may be sent.
             return std::pair{QList<Message>{}, steps ? QStringLiteral("Z%1").arg(*steps) : QString()};
         }},
    };
    // Taken once before all boxes, because this test never restores the file between cases.
    const QSet<QString> before = hostile::iniStructure(hostile::fileBytes(file()));
    for (const ManualBox& b : boxes) {
        for (const HostileText& t : hostile::hostileTexts()) {
            SCOPED_TRACE(std::string(b.name) + ": " + t.name);
            tabs1()->setCurrentIndex(b.axis);
            QComboBox* valueBox = box(QString::fromLatin1(b.box), b.axis);
            // The box name decides both the expected sign refusal and the history key checked
            // below.
            const bool increment = QByteArray(b.box) == "CboRelativePos";
            // A leading '-' is refused as it is pasted, with no button pressed, and the box goes
            // back to "0".
            if (t.text.startsWith(u'-')) {
                // Increments carry no sign, and only a goniometer takes a negative target.
                hostile::paste(valueBox->lineEdit(), t.text);
                expectMessages({warningWithoutTitle(increment ? "Please input an internal" : "Please input an integer")});
                EXPECT_EQ(valueBox->currentText(), "0");
                continue;
            }
            hostile::paste(valueBox->lineEdit(), t.text);
            // This is what the line edit holds once the paste is over. The box's current text must
            // match it, so the check below tests the component and not the edit.
            const QString held = hostile::heldBy(valueBox->lineEdit(), t.text);
            ASSERT_TRUE(valueBox->currentText() == held) << "the box changed the pasted text";
            EXPECT_LT(hostile::secondsTaken([&] { click(QString::fromLatin1(b.button), b.axis); }),
                      hostile::kHangSeconds);
            // A text that is no number must keep the focus in the box and send nothing.
            if (!t.number) {
                expectMessages({informationMessage(QStringLiteral("Please input a number."))});
                EXPECT_TRUE(valueBox->hasFocus());
                EXPECT_EQ(moves(), QStringList());
                continue;
            }
            // The expected messages and the single move come from the box's own rule for this
            // number.
            const auto [messages, move] = b.outcome(*t.number);
            expectMessages(messages);
            EXPECT_EQ(moves(), move.isEmpty() ? QStringList() : QStringList{move});
            // A refused move records nothing, so the history checks apply only to moves that ran
            // or were skipped silently.
            if (!messages.isEmpty())
                continue;
            // A move that ran (or could not run) records the text as typed;
            // the file holds it on one line.
            const QString key = QLatin1String(increment ? "RelativePos1" : "AbsolutePos1");
            // The typed text becomes the first history entry as it was held, not as a reformatted
            // number.
            EXPECT_TRUE(valueBox->itemText(0) == held) << hostile::shown(valueBox->itemText(0));
            // TAB and LF become spaces and the ends are trimmed, which keeps the stored value on
            // one line. The file holds at most kProfileValueMax characters of it.
            const QString onOneLine = QString(held).replace(u'\t', u' ').replace(u'\n', u' ').trimmed();
            EXPECT_TRUE(stored(b.axis, key) == onOneLine.left(kProfileValueMax)) << hostile::shown(stored(b.axis, key));
        }
    }
    // After every box and text, the file may only have gained allowed history keys.
    expectStructureKept(before);
}

TEST_F(HostileComponentTest, TypedCharactersOfOtherScriptsReachTheBoxesAndAreNoNumber)
{
    writeConfiguration();
    connect();
    // Chinese numerals, an emoji, a right-to-left mark, a digit with a combining mark and a
    // fullwidth digit. None of these reads as a number.
    for (const char* text : {"五十", "\U0001F600", "\u202E5", "5\u0301", "\uFF15"}) {
        SCOPED_TRACE(text);
        QComboBox* increments = box(QStringLiteral("CboRelativePos"), 0);
        // Empties the box first, so the typed keys are its whole text.
        increments->setEditText(QString());
        hostile::typeKeys(increments->lineEdit(), QString::fromUtf8(text));
        // Typing, unlike pasting, goes through the key handling, so this shows no character is
        // dropped or changed on the way in.
        EXPECT_EQ(increments->currentText(), QString::fromUtf8(text));
        click(QStringLiteral("CmdRelativeAdd"), 0);
        expectMessages({informationMessage(QStringLiteral("Please input a number."))});
        EXPECT_EQ(moves(), QStringList());
    }
}

TEST_F(HostileComponentTest, RefusalsSpeakTheLanguageInForce)
{
    writeConfiguration();
    connect();
    // Language 0 makes every refusal below the Chinese one.
    component.setIntLanguage(0);
    // The relative box refuses with no title, while the absolute box uses a titled prompt.
    const Message chineseNumber{QStringLiteral("请输入数值！"), QString(), MessageIcon::Information, MessageButtons::Ok};
    const struct {
        const char* box;
        const char* button;
        Message message;
    } boxes[] = {
        {"CboRelativePos", "CmdRelativeAdd", chineseNumber},
        {"CboAbsolutePos", "CmdAbsoluteRun",
         Message{QStringLiteral("请输入数值！"), QStringLiteral("提示"), MessageIcon::Information, MessageButtons::Ok}},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        // The text carries line breaks and a section header, and it must be refused as no number.
        hostile::paste(box(QString::fromLatin1(b.box), 0)->lineEdit(), QStringLiteral("\r\n[Evil]\r\nKey=1"));
        click(QString::fromLatin1(b.button), 0);
        expectMessages({b.message});
    }
    click(QStringLiteral("CmdPara"), 0);
    QComboBox* travel = box(QStringLiteral("CboTravel"), 0);
    hostile::paste(travel->lineEdit(), QStringLiteral("五十"));
    // Tab leaves the box, which is when the travel box checks for non-numeric characters.
    QTest::keyClick(travel, Qt::Key_Tab);
    expectMessages({Message{QStringLiteral("行程不能包含非数字字符，请修改!"), QStringLiteral("提示"),
                            MessageIcon::Information, MessageButtons::Ok}});
    // 1e309 passes the check on leaving but is beyond a double, so Apply refuses it as too large.
    hostile::paste(travel->lineEdit(), QStringLiteral("1e309"));
    click(QStringLiteral("CmdApply"), 0);
    expectMessages({Message{QStringLiteral("行程数值过大，请修改!"), QStringLiteral("警告"), MessageIcon::Information,
                            MessageButtons::Ok}});
}

// On an axis in steps, a number written with an exponent must still be a whole number. "15e-1"
// (1.5) and "1e-3" are refused with each button's own message, while "1e3" and "20e-1" (2) move.
TEST_F(HostileComponentTest, AStepCountWithAFractionIsRefusedInExponentFormToo)
{
    writeConfiguration();
    connect();
    tabs1()->setCurrentIndex(1); // Y, a lab jack in steps
    const struct {
        const char* box;
        const char* button;
        const char* text;
        QList<Message> messages;
        QStringList moves;
    } cases[] = {
        {"CboAbsolutePos", "CmdAbsoluteRun", "15e-1", {informationMessage("The step is only an integer.")}, {}},
        {"CboRelativePos", "CmdRelativeAdd", "1e-3", {informationMessage("Please input an integer.")}, {}},
        {"CboRelativePos", "CmdRelativeSub", "25E-1", {informationMessage("Please input an integer!")}, {}},
        {"CboAbsolutePos", "CmdAbsoluteRun", "1e3", {}, {"Y+1000"}},
        {"CboRelativePos", "CmdRelativeAdd", "20e-1", {}, {"Y+2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QComboBox* valueBox = box(QString::fromLatin1(c.box), 1);
        hostile::paste(valueBox->lineEdit(), QString::fromLatin1(c.text));
        click(QString::fromLatin1(c.button), 1);
        expectMessages(c.messages);
        EXPECT_EQ(moves(), c.moves);
        // The focus goes back to the box only when the press was refused.
        EXPECT_EQ(valueBox->hasFocus(), !c.messages.isEmpty());
    }
}

// ---- Settings pages ------------------------------------------------------------------

struct SettingsBoxCase {
    const char* name;
    const char* box;
    int axis;
    // Refusal when the box is left with a text that is no number (none: not checked on leaving).
    std::optional<Message> notNumeric;
    // Apply of a number: the refusal, or the key and the value it stores.
    std::function<std::variant<Message, std::pair<QString, double>>(double value)> apply;
};

TEST_F(HostileComponentTest, SettingsBoxesRefuseWhatIsNoNumberAndStoreOnlyNumbersTheirFieldsHold)
{
    using Outcome = std::variant<Message, std::pair<QString, double>>;
    const Message tooLargeTravel = settingsWarning("The travel range is too large, please modify.");
    const std::vector<SettingsBoxCase> cases{
        {"travel of a translation stage", "CboTravel", 0,
         settingsPrompt("Travel range cannot contain non-numeric characters,please modify."),
         [&](double v) -> Outcome {
             // v <= 0 is checked before finiteness, so -infinity gets the must-be-positive
             // message. NaN fails both comparisons and gets the too-large one.
             if (v <= 0)
                 return settingsWarning("The tavel range must be larger than zero.");
             if (!std::isfinite(v))
                 return tooLargeTravel;
             // The stored travel must read back as exactly the typed number.
             return std::pair{QStringLiteral("Travel"), v};
         }},
        {"screw lead of a translation stage", "CboPitch", 0,
         settingsPrompt("Screw lead cannot contain non-numeric characters,please modify."),
         [](double v) -> Outcome {
             if (!std::isfinite(v))
                 return settingsWarning("The screw lead is too large, please modify.");
             return std::pair{QStringLiteral("Pitch"), v};
         }},
        {"ratio of a lab jack", "CboChuanDong", 1,
         settingsPrompt("Transmission ratio cannot contain non-numeric characters,please modify."),
         [](double v) -> Outcome {
             if (v <= 0)
                 return settingsWarning("The transmission ratio must be a positive number.Please select from the "
                                        "drop-down list or input by keyboard.");
             // The ratio is rounded into 16 bits. For example, 32767 is stored, and 32767.6 rounds
             // to 32768 and is refused.
             if (const auto ratio = roundedInto(v, 16))
                 return std::pair{QStringLiteral("ChuanDongVal"), *ratio};
             return settingsWarning("The transmission ratio is too large, it cannot exceed 32767. Please modify.");
         }},
        // The goniometer has a reference zero: its travel limits are whole numbers above 0.
        {"negative travel of a goniometer", "CboLowTravel", 3,
         settingsPrompt("Negative travel range cannot contain non-numeric characters,please modify."),
         [](double v) -> Outcome {
             // The rounded value is what must be positive. So 0.4, which becomes 0, is refused,
             // and so is NaN, which makes the comparison false.
             if (!(std::nearbyint(v) > 0))
                 return settingsWarning("The negative travel range must be a positive number. Please select from "
                                        "the drop-down list or input by keyboard.");
             // Limits that round outside 32 bits, such as 1e10, are refused as too large.
             if (const auto low = roundedInto(v, 32))
                 return std::pair{QStringLiteral("LowTravel"), *low};
             return settingsWarning("The negative travel range is too large, please modify.");
         }},
        {"positive travel of a goniometer", "CboHighTravel", 3,
         settingsPrompt("Positive travel range cannot contain non-numeric characters,please modify."),
         [](double v) -> Outcome {
             if (!(std::nearbyint(v) > 0))
                 return settingsWarning("The positive travel range must be a positive number. Please select from "
                                        "the drop-down list or input by keyboard.");
             if (const auto high = roundedInto(v, 32))
                 return std::pair{QStringLiteral("HighTravel"), *high};
             return settingsWarning("The positive travel range is too large, please modify.");
         }},
        {"typed stage type", "CboObjectType", 0, std::nullopt,
         [](double) -> Outcome {
             // Any typed stage type is refused on Apply, a number included. Only the drop-down
             // list is accepted.
             return settingsWarning("Please select the type of motorized stage from the drop down list.");
         }},
        {"typed running unit", "CboRunUnit", 0, std::nullopt,
         [](double) -> Outcome {
             return settingsWarning("Please select the running unit from the drop down list.");
         }},
    };
    for (const SettingsBoxCase& c : cases) {
        for (const HostileText& t : hostile::hostileTexts()) {
            SCOPED_TRACE(std::string(c.name) + ": " + t.name);
            // Every text gets a restored file and a fresh connection, so an Apply in one case
            // cannot change the next.
            writeConfiguration();
            connect();
            const QSet<QString> before = hostile::iniStructure(hostile::fileBytes(file()));
            // The settings tabs open only when hidden, because pressing CmdPara again while they
            // are open is not needed.
            if (!tabs2()->isVisible())
                click(QStringLiteral("CmdPara"), 0);
            tabs2()->setCurrentIndex(c.axis);
            QComboBox* typed = box(QString::fromLatin1(c.box), c.axis);
            hostile::paste(typed->lineEdit(), t.text);
            ASSERT_TRUE(typed->currentText() == hostile::heldBy(typed->lineEdit(), t.text))
                << "the box changed the pasted text";
            // Tab is timed, because leaving the box runs the numeric check on the whole pasted
            // text.
            EXPECT_LT(hostile::secondsTaken([&] { QTest::keyClick(typed, Qt::Key_Tab); }), hostile::kHangSeconds);
            if (c.notNumeric && !t.number) {
                expectMessages({*c.notNumeric});
                EXPECT_TRUE(typed->hasFocus());
                // A box that refused keeps the focus, so a number is put in to let the next case's
                // Tab leave.
                typed->setEditText(QStringLiteral("1")); // lets the focus go for the next case
                continue;
            }
            expectMessages({});
            // Compared after a refusal, so a refused Apply must leave the file byte for byte
            // unchanged.
            const QByteArray fileBefore = hostile::fileBytes(file());
            EXPECT_LT(hostile::secondsTaken([&] { click(QStringLiteral("CmdApply"), c.axis); }), hostile::kHangSeconds);
            // Texts that are no number reach Apply only in boxes not checked on leaving. Their
            // rules ignore the value, so 0.0 is never used as a real input.
            const Outcome expected = c.apply(t.number.value_or(0.0));
            if (const auto* refusal = std::get_if<Message>(&expected)) {
                expectMessages({*refusal});
                EXPECT_EQ(hostile::fileBytes(file()), fileBefore);
                continue;
            }
            expectMessages({});
            const auto& [key, value] = std::get<std::pair<QString, double>>(expected);
            // The stored text is read back in the C locale and compared exactly, so "1e2" stored
            // for 100 passes but a rounded or cut value does not.
            const auto read = numberText(stored(c.axis, key));
            ASSERT_TRUE(read.has_value()) << stored(c.axis, key).toStdString();
            EXPECT_EQ(*read, value) << stored(c.axis, key).toStdString();
            // Checked only after a successful Apply, against the structure taken after this case's
            // restore.
            expectStructureKept(before);
        }
    }
}

TEST_F(HostileComponentTest, ARatioThatRoundsToZeroIsRefusedLikeOneThatIsNotPositive)
{
    writeConfiguration();
    connect();
    tabs1()->setCurrentIndex(1);
    click(QStringLiteral("CmdPara"), 1);
    ASSERT_EQ(tabs2()->currentIndex(), 1);
    const Message notPositive = settingsWarning("The transmission ratio must be a positive number.Please select from "
                                                "the drop-down list or input by keyboard.");
    const QByteArray before = hostile::fileBytes(file());
    // Under ties-to-even rounding, 0.4, 0.5 and 1e-300 all round to 0. Each is refused like a
    // ratio that is not positive, and the file stays unchanged.
    for (const char* ratio : {"0.4", "0.5", "1e-300"}) {
        SCOPED_TRACE(ratio);
        hostile::paste(box(QStringLiteral("CboChuanDong"), 1)->lineEdit(), QString::fromLatin1(ratio));
        click(QStringLiteral("CmdApply"), 1);
        expectMessages({notPositive});
        EXPECT_EQ(hostile::fileBytes(file()), before);
    }
    // A ratio that rounds to 1 is a ratio.
    hostile::paste(box(QStringLiteral("CboChuanDong"), 1)->lineEdit(), QStringLiteral("0.6"));
    click(QStringLiteral("CmdApply"), 1);
    expectMessages({});
    EXPECT_EQ(stored(1, QStringLiteral("ChuanDongVal")), "1");
    // Leaving the settings after an Apply must neither show a message nor drop the connection.
    click(QStringLiteral("CmdExit"), 1);
    expectMessages({});
    EXPECT_TRUE(component.blnConnectStatus());
}

} // namespace
} // namespace tarnix::testing
