// Hostile texts in every box of the auto-run panel: total cycles, the
// initial positions, the unit lists, the project name and the step table's
// value editor. Each text is pasted (the key filter of the value editor is
// passed by a paste) and the project saved: the project check refuses what is
// no number or out of range with its own message, and a file that is written
// has exactly its lines and fields whatever was typed. Typing into the value
// editor keeps only what its key filter lets through.

#include "hostiletexts.h"

#include "hostilewindow.h" // prints QStrings already
#define AUTORUN_NO_QSTRING_PRINTER
#include "autoruntesting.h"

#include "numbertext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>
#include <functional>

namespace orvane::autorun {
namespace {

using hostile::HostileText;

// X alone takes part in steps, with one step X-Axis, 1, 100, 0, 1.
class HostileAutoRunTest : public HostileWindowTest {
protected:
    void SetUp() override
    {
        HostileWindowTest::SetUp();
        for (int i = 1; i < kAxisCount; ++i)
            panel().ChkAxis[std::size_t(i)]->setChecked(false);
        const char* cells[] = {"X-Axis", "1", "100", "0", "1"};
        for (int c = 0; c < 5; ++c)
            table().setCellText(0, c + 1, QString::fromLatin1(cells[c]));
        presenter.shown.clear();
    }

    // Saves into the dialogs' path; the messages shown.
    QList<tarnix::Message> save()
    {
        QFile::remove(dialogs.path);
        EXPECT_LT(hostile::secondsTaken([&] { panel().CmdSaveProject->click(); }), hostile::kHangSeconds);
        return std::exchange(presenter.shown, {});
    }
    // The file has its four lines and one line per step, each with its
    // number of fields, every line ending with CR LF and no other line break.
    void expectProjectFileShape(int steps)
    {
        const QByteArray bytes = hostile::fileBytes(dialogs.path);
        ASSERT_TRUE(bytes.endsWith("\r\n"));
        const QList<QByteArray> lines = bytes.chopped(2).split('\n');
        ASSERT_EQ(lines.size(), 4 + steps);
        const int fields[] = {2, 6, 6, 1};
        for (int l = 0; l < lines.size(); ++l) {
            EXPECT_TRUE(lines[l].endsWith('\r') || l == lines.size() - 1) << "line " << l + 1;
            const QByteArray line = lines[l].endsWith('\r') ? lines[l].chopped(1) : lines[l];
            EXPECT_FALSE(line.contains('\r')) << "line " << l + 1;
            EXPECT_EQ(line.count('\t') + 1, l < 4 ? fields[l] : 5) << "line " << l + 1;
        }
    }
};

tarnix::Message information(const char* text) { return orvane::testing::information(QString::fromUtf8(text)); }
tarnix::Message applicationTitled(const char* text)
{
    return testing::withTitle(QString::fromUtf8(text), std::nullopt, tarnix::MessageIcon::Information);
}

bool inRange(double v, double low, double high) { return v >= low && v <= high; }

// A box of the panel, how a text gets into it, and the refusal a text gets
// (nothing when the project passes).
struct PanelBox {
    const char* name;
    std::function<void(HostileAutoRunTest&, const QString&)> enter;
    std::function<std::optional<tarnix::Message>(const HostileText&)> refusal;
};

// A project-file field is no number when it holds a TAB or a line break.
std::optional<double> storableNumber(const HostileText& t)
{
    return hostile::holdsTabOrLineBreak(t.text) ? std::nullopt : t.number;
}

std::function<void(HostileAutoRunTest&, const QString&)> valueCell(int column)
{
    return [column](HostileAutoRunTest& test, const QString& text) {
        StepTableEditor& table = test.table();
        table.setCurrentCell(0, column);
        table.ShowValueEditor();
        hostile::paste(table.TxtCellEditor(), text);
        QTest::keyClick(table.TxtCellEditor(), Qt::Key_Return);
    };
}

std::optional<tarnix::Message> cellRefusal(const HostileText& t, const char* column,
                                           const std::function<std::optional<tarnix::Message>(double)>& range)
{
    const auto v = storableNumber(t);
    if (!v)
        return orvane::testing::information(
            QStringLiteral("The data of Procedure 1 in column \"%1\" is not a number.").arg(QLatin1String(column)));
    if (!std::isfinite(*v))
        return orvane::testing::information(
            QStringLiteral("The data of Procedure 1 in column \"%1\" is out of range.").arg(QLatin1String(column)));
    return range(*v);
}

// The auto-run's number readings of texts too long or too small for a double.
TEST(HostileNumberText, NumbersBeyondADoubleReadAsInfiniteOrZeroNeverAsAnotherNumber)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const struct {
        QString text;
        double value;
    } cases[] = {
        {QString(32767, u'7'), infinity},
        {u'-' + QString(400, u'9'), -infinity},
        {QString(400, u'0') + QStringLiteral("5"), 5},
        {QStringLiteral("0.") + QString(400, u'0') + u'1', 0},
        {QStringLiteral("0.") + QString(400, u'7'), 0.7777777777777778},
        {QString(400, u'9') + QStringLiteral("e-400"), 1},
        {QStringLiteral("1e309"), infinity},
        {QStringLiteral("1e-400"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hostile::shown(c.text));
        EXPECT_EQ(asNumber(c.text), c.value);
        EXPECT_EQ(leadingValue(QString(c.text + u'x')), c.value);
    }
    EXPECT_EQ(wholeText32(QString(32767, u'7')), std::nullopt);
}

TEST_F(HostileAutoRunTest, PanelBoxesRefuseWhatIsNoNumberAndASavedFileKeepsItsLinesAndFields)
{
    const std::vector<PanelBox> boxes{
        {"total cycles",
         [](HostileAutoRunTest& test, const QString& text) { hostile::paste(test.panel().TxtTotalCyc, text); },
         [](const HostileText& t) -> std::optional<tarnix::Message> {
             const auto v = storableNumber(t);
             if (!v)
                 return information("Please input a positive integer to total cycle times.");
             if (!inRange(*v, 1, 2147483647))
                 return information("Please input an integer to total cycle times witch form 1 to 2147483647.");
             return std::nullopt;
         }},
        {"initial position in steps",
         [](HostileAutoRunTest& test, const QString& text) { hostile::paste(test.panel().TxtStartPos[0], text); },
         [](const HostileText& t) -> std::optional<tarnix::Message> {
             const auto v = storableNumber(t);
             if (!v)
                 return information("Please input a number.");
             if (!inRange(std::nearbyint(*v), -2147483648.0, 2147483647))
                 return information("The initial position of X-Axis is out of range.");
             return std::nullopt;
         }},
        {"typed unit",
         [](HostileAutoRunTest& test, const QString& text) {
             hostile::paste(test.panel().CboUnit[0]->lineEdit(), text);
         },
         [](const HostileText&) -> std::optional<tarnix::Message> {
             return information("Please select the unit in the drop-down list.");
         }},
        {"project name",
         [](HostileAutoRunTest& test, const QString& text) { hostile::paste(test.panel().TxtProjectName, text); },
         [](const HostileText&) -> std::optional<tarnix::Message> { return std::nullopt; }},
        {"displacement cell", valueCell(2),
         [](const HostileText& t) {
             return cellRefusal(t, "Displacement", [](double) -> std::optional<tarnix::Message> { return {}; });
         }},
        {"speed cell", valueCell(3),
         [](const HostileText& t) {
             return cellRefusal(t, "Speed", [](double v) -> std::optional<tarnix::Message> {
                 if (!inRange(v, 0, 255))
                     return applicationTitled("The speed must be an integer from 0 to 255");
                 return {};
             });
         }},
        {"delay cell", valueCell(4),
         [](const HostileText& t) {
             return cellRefusal(t, "Delay(s)", [](double v) -> std::optional<tarnix::Message> {
                 if (v < 0)
                     return applicationTitled("The delay can't be a negative number.");
                 return {};
             });
         }},
        {"running time cell", valueCell(5),
         [](const HostileText& t) {
             return cellRefusal(t, "Running Time", [](double v) -> std::optional<tarnix::Message> {
                 if (!inRange(v, 1, 2147483647))
                     return applicationTitled("The running time must be an integer from 1 to 2147483647.");
                 return {};
             });
         }},
    };
    for (const PanelBox& box : boxes) {
        for (const HostileText& t : hostile::hostileTexts()) {
            SCOPED_TRACE(std::string(box.name) + ": " + t.name);
            // Back to the project that passes.
            panel().TxtTotalCyc->setText(QStringLiteral("5"));
            panel().TxtStartPos[0]->setText(QStringLiteral("0"));
            panel().CboUnit[0]->setCurrentIndex(UnitStep);
            panel().TxtProjectName->setText(QStringLiteral("New Project"));
            valueCell(2)(*this, QStringLiteral("1"));
            valueCell(3)(*this, QStringLiteral("100"));
            valueCell(4)(*this, QStringLiteral("0"));
            valueCell(5)(*this, QStringLiteral("1"));

            box.enter(*this, t.text);
            const auto refusal = box.refusal(t);
            const QList<tarnix::Message> shown = save();
            ASSERT_EQ(shown.size(), refusal ? 1 : 0) << hostile::shown(shown.value(0).text);
            if (refusal) {
                EXPECT_EQ(shown[0], *refusal);
                EXPECT_FALSE(QFile::exists(dialogs.path));
                continue;
            }
            expectProjectFileShape(1);
            EXPECT_TRUE(dialogs.requests.last().proposedName == panel().TxtProjectName->text());
        }
    }
}

TEST_F(HostileAutoRunTest, RefusalsSpeakTheLanguageInForce)
{
    window->languageCommand(0);
    for (int i = 1; i < kAxisCount; ++i)
        panel().ChkAxis[std::size_t(i)]->setChecked(false);
    table().setCellText(0, 1, QStringLiteral("X轴"));
    presenter.shown.clear();
    const QString evil = QStringLiteral("\r\n[Evil]\r\nKey=1");
    hostile::paste(panel().TxtTotalCyc, evil);
    EXPECT_EQ(save(), QList{orvane::testing::information(QStringLiteral("请在循环次数中输入数值！"))});
    panel().TxtTotalCyc->setText(QStringLiteral("5"));
    hostile::paste(panel().TxtStartPos[0], evil);
    EXPECT_EQ(save(), QList{orvane::testing::information(QStringLiteral("请输入数值！"))});
    panel().TxtStartPos[0]->setText(QStringLiteral("0"));
    valueCell(2)(*this, evil);
    EXPECT_EQ(save(), QList{orvane::testing::information(QStringLiteral("运行步骤1中“运行距离”的数据不是数值！"))});
    EXPECT_FALSE(QFile::exists(dialogs.path));
}

TEST_F(HostileAutoRunTest, TheValueEditorKeepsOnlyWhatItsKeyFilterLetsThrough)
{
    for (const HostileText& t : hostile::hostileTexts()) {
        if (t.text.size() > 100)
            continue; // a key press per character: the filter is the same for long texts
        SCOPED_TRACE(t.name);
        table().setCellText(0, 2, QStringLiteral("1"));
        table().setCurrentCell(0, 2);
        table().ShowValueEditor();
        QLineEdit* editor = table().TxtCellEditor();
        hostile::typeKeys(editor, t.text);
        QTest::keyClick(editor, Qt::Key_Return);
        // A CR or LF typed is Enter, which writes the cell and closes the editor.
        QString kept;
        for (const QChar c : t.text.left(t.text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")))))
            if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'-')
                kept += c;
        // The editor opens with the cell's text selected; the first key let through replaces it.
        EXPECT_EQ(table().cellText(0, 2), kept.isEmpty() ? QStringLiteral("1") : kept);
        EXPECT_FALSE(editor->isVisible());
    }
}

TEST_F(HostileAutoRunTest, TheAxisEditorIgnoresTypedCharacters)
{
    panel().ChkAxis[1]->setChecked(true);
    QStringList typed{QStringLiteral("x"), QStringLiteral("X-Axis")}; // would pick X by its first letter
    for (const HostileText& t : hostile::hostileTexts())
        if (t.text.size() <= 100)
            typed << t.text;
    for (const QString& text : typed) {
        SCOPED_TRACE(hostile::shown(text));
        table().setCellText(0, 1, QStringLiteral("Y-Axis"));
        table().setCurrentCell(0, 1);
        table().ShowAxisEditor();
        hostile::typeKeys(table().CboCellEditor(), text);
        table().CloseAxisEditor();
        EXPECT_EQ(table().cellText(0, 1), QStringLiteral("Y-Axis"));
    }
}

} // namespace
} // namespace orvane::autorun
