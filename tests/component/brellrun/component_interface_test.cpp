// The published interface without a controller: initial values, the checks
// of arguments and their messages, creation by name, size and destruction.

#include "componentfixture.h"

#include "brellrun/componenttesting.h"

#include <QTabWidget>
#include <cmath>

namespace tarnix::testing {
namespace {

const QString kIndexEnglish = QStringLiteral("Index must be an integer from 0 to 5.");
const QString kIndexChinese = QStringLiteral("Index只能是0到5之间的整数！");
const QString kGoniometerOnly = QStringLiteral("This function is only available for goniometer stage.");

using InterfaceTest = ComponentTest;

TEST_F(InterfaceTest, FreshComponentReportsInitialValues)
{
    // Six axes, 0 to 5, are checked, matching the range named in the index message; each one
    // starts with unit -1 and every other per-axis value at zero or false.
    for (std::int16_t axis = 0; axis < 6; ++axis) {
        SCOPED_TRACE(axis);
        EXPECT_EQ(component.intObjectType(axis), 0);
        EXPECT_EQ(component.intRunUnit(axis), -1);
        EXPECT_EQ(component.dblMinDisplace(axis), 0.0);
        EXPECT_EQ(component.dblTravel(axis), 0.0);
        EXPECT_EQ(component.lngZeroPos(axis), 0);
        EXPECT_EQ(component.lngStep(axis), 0);
        EXPECT_EQ(component.dblPos(axis), 0.0);
        EXPECT_FALSE(component.blnZeroFlag(axis));
    }
    EXPECT_EQ(component.strEdition(), QStringLiteral("2.5.12"));
    EXPECT_EQ(component.intCurrentPort(), 0);
    EXPECT_EQ(component.intSpeed(), 0);
    EXPECT_FALSE(component.blnConnectStatus());
    EXPECT_FALSE(component.blnBusyStatus());
    EXPECT_FALSE(component.blnParameterFlag());
}

// A refused index gives one message per call. The loop makes six calls with the bad index
// (SetObjectType, four reads and SetZeroStep), so six messages are expected each round, and each
// read returns its zero value.
TEST_F(InterfaceTest, BadIndexShowsTheIndexMessageInTheLanguageAndReadsZero)
{
    struct Case {
        std::int16_t language;
        std::int16_t index;
        QString text;
    };
    // Language 1 selects the English text, while 0 and 2 both give the Chinese one. The indices
    // tried lie just outside the range on each side.
    const Case cases[] = {{1, 6, kIndexEnglish}, {1, -1, kIndexEnglish}, {0, 6, kIndexChinese}, {2, -1, kIndexChinese}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        component.setIntLanguage(c.language);
        component.SetObjectType(c.index, 1);
        EXPECT_EQ(component.intObjectType(c.index), 0);
        EXPECT_EQ(component.dblPos(c.index), 0.0);
        EXPECT_FALSE(component.blnZeroFlag(c.index));
        EXPECT_EQ(component.lngStep(c.index), 0);
        component.SetZeroStep(c.index, 5);
        expectMessages(QList<Message>(6, informationMessage(c.text)));
    }
    // No record took the refused type (a bad index wrapping onto a valid one).
    for (std::int16_t axis = 0; axis < 6; ++axis)
        EXPECT_EQ(component.intObjectType(axis), 0) << axis;
}

// Eight indexed calls with a bad index give eight English messages, and none of the motion calls
// leaves the component busy.
TEST_F(InterfaceTest, IndexedMembersRefuseBadIndexWithoutEffect)
{
    component.SetMinDisplace(6, 1.0);
    component.SetTravel(-1, 10);
    component.SetLowTravel(6, 1);
    component.SetHighTravel(6, 1);
    component.SetZeroPos(6, 1);
    component.RunStep(6, 100);
    component.RunPos(-1, 1.0);
    std::int16_t mode = 0;
    // As in every RunZero call here, the mode is passed as a named variable rather than a literal.
    component.RunZero(6, mode);
    expectMessages(QList<Message>(8, informationMessage(kIndexEnglish)));
    EXPECT_FALSE(component.blnBusyStatus());
}

// The refused values 5 and -1 leave the type at its initial 0. The accepted bounds 4 and 0 are
// then stored and read back unchanged.
TEST_F(InterfaceTest, SetObjectTypeAcceptsZeroToFourOnly)
{
    component.SetObjectType(0, 5);
    component.SetObjectType(0, -1);
    expectMessages(QList<Message>(
        2, informationMessage(QStringLiteral("The intObjectType must be an integer from 0 to 4."))));
    EXPECT_EQ(component.intObjectType(0), 0);

    component.setIntLanguage(0);
    component.SetObjectType(1, 7);
    expectMessages({informationMessage(QStringLiteral("intObjectType参数必须是0、1、2、3、4中的整数！"))});

    component.SetObjectType(0, 4);
    EXPECT_EQ(component.intObjectType(0), 4);
    component.SetObjectType(0, 0);
    EXPECT_EQ(component.intObjectType(0), 0);
}

// The travel is stored only for types 1 and 4, and for type 3 while it has no reference zero. A
// goniometer with a zero, or a rotary stage, keeps its travel of 0 and shows its message.
TEST_F(InterfaceTest, SetTravelByStageType)
{
    const QString rotary = QStringLiteral("Travel range is not available for rotary stage.");
    const QString goniometerWithZero = QStringLiteral(
        "Please set up the negative travel range and positive travel range by functiong SetNegativeTravelRange "
        "and SetPositiveTravelRange for goniometer stage which has been set zero position.");
    struct Case {
        std::int16_t type;
        std::int32_t zeroStep;
        double travelAfter; // the travel was 0 before
        QString message;    // empty: none
    };
    const Case cases[] = {
        {1, 0, 250, {}}, {4, 0, 250, {}}, {3, 0, 250, {}}, {3, 1000, 0, goniometerWithZero}, {2, 0, 0, rotary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The type is set to 3 first because SetZeroStep is refused on any other type. The zero
        // stays when the type then changes, which is what makes the goniometer-with-zero case
        // differ.
        component.SetObjectType(1, 3);
        component.SetZeroStep(1, c.zeroStep);
        component.SetObjectType(1, c.type);
        component.SetTravel(1, 250);
        EXPECT_EQ(component.dblTravel(1), c.travelAfter);
        expectMessages(c.message.isEmpty() ? QList<Message>{} : QList<Message>{informationMessage(c.message)});
        // Restores type 1 and travel 0, so the next case starts from the travel of 0 that
        // travelAfter assumes.
        component.SetObjectType(1, 1);
        component.SetTravel(1, 0);
    }
}

// Type 1 is refused as not a goniometer, and type 3 without a reference zero is asked for a zero
// first. In both cases the limits stay 0. Once SetZeroStep(2, 4000) is set, both limits are
// stored.
TEST_F(InterfaceTest, LowAndHighTravelOnlyForGoniometerWithReferenceZero)
{
    const QString zeroFirst = QStringLiteral("Please set up zero position firstly.");
    component.SetObjectType(2, 1);
    component.SetLowTravel(2, 10);
    component.SetHighTravel(2, 15);
    component.SetObjectType(2, 3);
    component.SetLowTravel(2, 10);
    component.SetHighTravel(2, 15);
    expectMessages({informationMessage(kGoniometerOnly), informationMessage(kGoniometerOnly),
                    informationMessage(zeroFirst), informationMessage(zeroFirst)});
    EXPECT_EQ(component.lngLowTravel(2), 0);
    EXPECT_EQ(component.lngHighTravel(2), 0);

    component.SetZeroStep(2, 4000);
    component.SetLowTravel(2, 10);
    component.SetHighTravel(2, 15);
    EXPECT_EQ(component.lngLowTravel(2), 10);
    EXPECT_EQ(component.lngHighTravel(2), 15);

    component.setIntLanguage(0);
    component.SetObjectType(2, 2);
    component.SetLowTravel(2, 1);
    component.SetObjectType(2, 3);
    // Setting the zero step back to 0 removes the reference zero, so the high limit is refused
    // again, with the Chinese zero-first text.
    component.SetZeroStep(2, 0);
    component.SetHighTravel(2, 1);
    expectMessages({informationMessage(QStringLiteral("仅限角位移台可设置零位。")),
                    informationMessage(QStringLiteral("请先设置参考零点。"))});
}

TEST_F(InterfaceTest, SetZeroStepLimitsAndStageType)
{
    const QString tooLarge = QStringLiteral("ZeroStep is only an integer which is not more than 999999..");
    component.SetObjectType(3, 3);
    struct Case {
        std::int32_t zeroStep;
        std::int32_t stored;
        bool refused;
    };
    // Each row traces the stored zero. 999999 is kept; 1000000 is refused and 999999 stays; -5
    // passes, because only the upper bound is checked; the largest int32 is refused and -5 stays;
    // 0 is then stored.
    const Case cases[] = {{999999, 999999, false}, {1000000, 999999, true}, {-5, -5, false},
                          {std::numeric_limits<std::int32_t>::max(), -5, true}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zeroStep);
        component.SetZeroStep(3, c.zeroStep);
        EXPECT_EQ(component.lngZeroPos(3), c.stored);
        expectMessages(c.refused ? QList<Message>{informationMessage(tooLarge)} : QList<Message>{});
    }

    // A non-goniometer type gets a different English text here than from the travel and
    // zero-position setters.
    component.SetObjectType(3, 2);
    component.SetZeroStep(3, 10);
    component.setIntLanguage(0);
    component.SetZeroStep(3, 10);
    component.SetObjectType(3, 3);
    component.SetZeroStep(3, 1000000);
    expectMessages({informationMessage(QStringLiteral("Only Motorized Goniometers can set zero.")),
                    informationMessage(QStringLiteral("只有角位移台可设置零位。")),
                    informationMessage(QStringLiteral("ZeroStep只能为不超过999999的整数！"))});
    EXPECT_EQ(component.lngZeroPos(3), 0);
}

TEST_F(InterfaceTest, SetZeroPosConvertsDegreesWithHalvesToEven)
{
    component.SetObjectType(3, 3);
    struct Case {
        double minDisplace;
        std::int32_t degrees;
        std::int32_t steps;
    };
    // 2.5 steps go to 2, 3.5 to 4, -2.5 to -2.
    const Case cases[] = {{0.00125, 10, 8000}, {2.0, 5, 2}, {2.0, 7, 4}, {2.0, -5, -2}, {0.00125, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        component.SetMinDisplace(3, c.minDisplace);
        component.SetZeroPos(3, c.degrees);
        EXPECT_EQ(component.lngZeroPos(3), c.steps);
    }
    // No displacement per step: nothing can be converted, the zero stays.
    component.SetZeroStep(3, 77);
    component.SetMinDisplace(3, 0);
    component.SetZeroPos(3, 5);
    EXPECT_EQ(component.lngZeroPos(3), 77);

    // Changing the type to 1 keeps the stored zero of 77, and both refusals also leave it
    // unchanged.
    component.SetObjectType(3, 1);
    component.SetZeroPos(3, 5);
    component.setIntLanguage(0);
    component.SetZeroPos(3, 5);
    expectMessages({informationMessage(kGoniometerOnly), informationMessage(QStringLiteral("仅限角位移台可设置零位。"))});
    EXPECT_EQ(component.lngZeroPos(3), 77);
}

TEST_F(InterfaceTest, SetMinDisplaceStoresAnyValueAndTypeChangeKeepsIt)
{
    // A negative displacement is stored as given. A later type change does not reset it.
    component.SetMinDisplace(0, -3.5);
    EXPECT_EQ(component.dblMinDisplace(0), -3.5);
    component.SetMinDisplace(0, 0.0025);
    component.SetObjectType(0, 2);
    EXPECT_EQ(component.dblMinDisplace(0), 0.0025);
}

TEST_F(InterfaceTest, CreateControlByClassName)
{
    std::unique_ptr<QWidget> control(createControl(QStringLiteral("Tarnix.BrellRun")));
    ASSERT_NE(control, nullptr);
    EXPECT_NE(qobject_cast<BrellRun*>(control.get()), nullptr);
    // The name must match exactly: a lowercase variant, a missing prefix, a trailing space and an
    // empty string all yield null.
    for (const char* name : {"Tarnix.brellrun", "BrellRun", "Tarnix.BrellRun ", ""})
        EXPECT_EQ(createControl(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(InterfaceTest, ResizeKeepsTheSizeOfOneTabSet)
{
    // 6375 by 6135 twips at 15 twips per pixel.
    const QSize fixed(425, 409);
    EXPECT_EQ(component.size(), fixed);
    QWidget host;
    // Resize requests are made while the component has a parent widget, and each request is undone
    // back to the fixed size.
    component.setParent(&host);
    for (const QSize& asked : {QSize(100, 80), QSize(1200, 900), QSize(425, 10)}) {
        component.resize(asked);
        EXPECT_EQ(component.size(), fixed);
    }
    // Detached before host goes out of scope, because a QWidget deletes its children on
    // destruction and the fixture still owns the component.
    component.setParent(nullptr);
    // Only the first tab set is shown, placed at the origin, which is why the fixed size is that
    // of one tab set.
    EXPECT_FALSE(widget<QTabWidget>(QStringLiteral("SSTab1"))->isHidden());
    EXPECT_TRUE(widget<QTabWidget>(QStringLiteral("SSTab2"))->isHidden());
    EXPECT_EQ(widget<QTabWidget>(QStringLiteral("SSTab1"))->pos(), QPoint(0, 0));
}

TEST_F(InterfaceTest, DestroyingANeverConnectedComponentTouchesNoPort)
{
    QList<QByteArray> written;
    {
        BrellRun other;
        other.setMessagePresenter(&presenter);
        auto channel = std::make_unique<ScriptedChannel>();
        channel->onUnscripted = [&written](const QByteArray& command) { written << command; };
        // The raw pointer is taken before the channel is moved into the component, so openedPort
        // can still be read afterwards.
        const ScriptedChannel* raw = channel.get();
        installSerialChannel(other, std::move(channel));
        // Installing a channel opens no port.
        EXPECT_EQ(raw->openedPort, 0);
    }
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(InterfaceTest, WhileDisconnectedNothingIsSentOrShown)
{
    QList<QByteArray> written;
    auto channel = std::make_unique<ScriptedChannel>();
    // Any command reaching the channel is recorded, so an empty list at the end proves nothing was
    // written.
    channel->onUnscripted = [&written](const QByteArray& command) { written << command; };
    installSerialChannel(component, std::move(channel));

    // With no connection, HandShake fails, and StopRun and PortClose leave the busy and connect
    // flags false.
    EXPECT_FALSE(component.HandShake());
    component.StopRun();
    component.PortClose();
    EXPECT_FALSE(component.blnBusyStatus());
    EXPECT_FALSE(component.blnConnectStatus());
    // A move on a closed port: the write fails, the busy flag is cleared, nothing is reported.
    component.RunStep(0, 100);
    component.ChangeSpeed(10);
    EXPECT_FALSE(component.blnBusyStatus());
    EXPECT_TRUE(written.isEmpty());
}

} // namespace
} // namespace tarnix::testing
