// What the component announces of its motions for a journal: one report per
// motion request with its source and outcome, the start of each motion, the
// positions read at a connection, and the loss of the device. Exact answers
// come from a scripted controller.

#include "componentfixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace tarnix::testing {
namespace {

// Every report must carry this port, as the check on report.port shows.
constexpr int kPort = 3;

class JournalTest : public ComponentTest {
protected:
    // Connects a scripted controller on kPort and gathers every motionEnded report in reports. An
    // answer is the command echoed, then "\r", the reply text and "\n".
    void SetUp() override
    {
        channel = installScriptedController();
        connectScripted(channel, kPort);
        // Every command without a script of its own is answered "OK".
        channel->onUnscripted = [this](const QByteArray& command) { channel->deliver(command + "\rOK\n"); };
        QObject::connect(&component, &BrellRun::motionEnded, &component,
                [this](const MotionReport& report) { reports.push_back(report); });
    }

    // Types the increment into the axis-0 combo box, then clicks the named button with the "_0"
    // suffix of axis 0.
    void pressManual(const char* button, const QString& increment)
    {
        component.findChild<QComboBox*>(QStringLiteral("CboRelativePos_0"))->setEditText(increment);
        component.findChild<QPushButton*>(QLatin1String(button) + QStringLiteral("_0"))->click();
    }

    ScriptedChannel* channel = nullptr;
    std::vector<MotionReport> reports;
};

// A Warning with no icon and only an Ok button, unlike the information messages used elsewhere.
Message beyondTravel()
{
    return Message{QStringLiteral("The target is larger than travel range. The operation is cancelled."),
                   QStringLiteral("Warning"), MessageIcon::None, MessageButtons::Ok};
}

TEST_F(JournalTest, EachRequestIsReportedOnceWithItsSourceAndOutcome)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        MotionKind kind;
        QString source;
        MotionOutcome outcome;
        MotionCause cause;
        QString detail;
        std::int32_t stepsAfter;
        bool positionRead;
        QList<Message> shown;
    };
    const auto host = QStringLiteral("host");
    // Both RunPos(0, 1.0) and a manual increment of 1 send X+400, so axis 0 counts 400 steps per
    // unit. In the "unreadable position" row, P+99999999999 exceeds the int32 range, so stepsAfter
    // stays 0 and positionRead is false.
    const Case cases[] = {
        {"host move", [this] { component.RunStep(0, 400); }, MotionKind::Move, host,
         MotionOutcome::Done, MotionCause::None, {}, 400, true, {}},
        {"tagged move",
         [this] {
             component.setMotionSource(QStringLiteral("project 样品 cycle 1 step 2 repetition 3"));
             component.RunPos(0, 1.0);
             component.setMotionSource({});
         },
         MotionKind::Move, QStringLiteral("project 样品 cycle 1 step 2 repetition 3"), MotionOutcome::Done,
         MotionCause::None, {}, 400, true, {}},
        {"manual increment", [this] { pressManual("CmdRelativeAdd", QStringLiteral("1")); },
         MotionKind::Move, QStringLiteral("manual"), MotionOutcome::Done, MotionCause::None, {}, 400, true, {}},
        {"manual beyond the travel", [this] { pressManual("CmdRelativeAdd", QStringLiteral("100.5")); },
         MotionKind::Move, QStringLiteral("manual"), MotionOutcome::Refused, MotionCause::Message,
         beyondTravel().text, 0, false, {beyondTravel()}},
        {"bad index", [this] { component.RunStep(7, 10); }, MotionKind::Move, host,
         MotionOutcome::Refused, MotionCause::Message, QStringLiteral("Index must be an integer from 0 to 5."), 0,
         false, {informationMessage(QStringLiteral("Index must be an integer from 0 to 5."))}},
        {"controller error",
         [this] {
             channel->echoAnd("X+400", "ERR1\n");
             component.RunStep(0, 400);
         },
         MotionKind::Move, host, MotionOutcome::Failed, MotionCause::ControllerError, QStringLiteral("ERR1"), 400,
         true, {}},
        {"no answer",
         [this] {
             channel->answer("X+400", {});
             // With a motion timeout of 0.2 s and an empty answer, the move ends as NoAnswer.
             component.setLinkTimeouts({.lineReply = 0.5, .motionReply = 0.2});
             component.RunStep(0, 400);
         },
         MotionKind::Move, host, MotionOutcome::Failed, MotionCause::NoAnswer, {}, 400, true, {}},
        {"stopped",
         [this] {
             channel->answer("X+400", {});
             // StopRun fires 30 ms into a move whose answer never comes; the position is still
             // read back as 400.
             QTimer::singleShot(30, &component, [this] { component.StopRun(); });
             component.RunStep(0, 400);
         },
         MotionKind::Move, host, MotionOutcome::Stopped, MotionCause::None, {}, 400, true, {}},
        {"unreadable position",
         [this] {
             channel->echoAnd("?X", "P+99999999999\n");
             component.RunStep(0, 400);
         },
         MotionKind::Move, host, MotionOutcome::Failed, MotionCause::UnreadableAnswer, {}, 0, false, {}},
        {"not sent",
         [this] {
             channel->failWrites = true;
             component.RunStep(0, 400);
         },
         MotionKind::Move, host, MotionOutcome::Failed, MotionCause::NotSent, {}, 0, false, {}},
        {"homing",
         [this] {
             std::int16_t mode = 0;
             component.RunZero(0, mode);
         },
         MotionKind::Homing, host, MotionOutcome::Done, MotionCause::None, {}, 400, true, {}},
    };
    // Each case resets the write failure, the default X+400 and ?X scripts and the timeouts,
    // because the cases above change them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        channel->failWrites = false;
        channel->echoAnd("X+400", "OK\n");
        channel->echoAnd("?X", "P+400\n");
        component.setLinkTimeouts({.lineReply = 0.5, .motionReply = 20.0});
        c.act();
        expectMessages(c.shown);
        ASSERT_EQ(reports.size(), 1u);
        const MotionReport report = reports.front();
        reports.clear();
        EXPECT_EQ(report.kind, c.kind);
        EXPECT_EQ(report.source, c.source);
        EXPECT_EQ(report.outcome, c.outcome);
        EXPECT_EQ(report.cause, c.cause);
        EXPECT_EQ(report.detail, c.detail);
        EXPECT_EQ(report.port, kPort);
        EXPECT_EQ(report.speed, 100);
        EXPECT_EQ(report.stepsAfter, c.stepsAfter);
        EXPECT_EQ(report.positionRead, c.positionRead);
        EXPECT_LE(report.startedMs, report.endedMs);
        // Back to step 0 quietly for the next case.
        channel->echoAnd("?X", "P+0\n");
        component.RunStep(0, 0);
        reports.clear();
    }
}

TEST_F(JournalTest, PositionsBeforeAndAfterAreTheRecordsAndStartIsAnnounced)
{
    channel->echoAnd("X+400", "OK\n");
    channel->echoAnd("?X", "P+400\n");
    QSignalSpy started(&component, &BrellRun::motionStarted);
    component.RunStep(0, 400);
    channel->echoAnd("X-100", "OK\n");
    channel->echoAnd("?X", "P+300\n");
    component.RunStep(0, -100);
    ASSERT_EQ(started.size(), 2);
    // Index 1 is the second move. Its stepsBefore of 400 comes from the read after the first move.
    const auto first = started.at(1).at(0).value<MotionReport>();
    EXPECT_EQ(first.requested, -100);
    EXPECT_EQ(first.stepsBefore, 400);
    ASSERT_EQ(reports.size(), 2u);
    const MotionReport& second = reports[1];
    EXPECT_EQ(second.stepsBefore, 400);
    EXPECT_EQ(second.stepsAfter, 300);
    // At 400 steps per unit, 400 steps give 1.0 and 300 steps give 0.75.
    EXPECT_DOUBLE_EQ(second.positionBefore, 1.0);
    EXPECT_DOUBLE_EQ(second.positionAfter, 0.75);
    EXPECT_EQ(second.stageType, 1);
}

TEST_F(JournalTest, AHostCallWhileBusyIsRefusedAsBusy)
{
    // The move's answer arrives after 150 ms, so the call made at 30 ms finds the component busy.
    // That refused call is reported first, because the first move is still running.
    channel->answer("X+400", {{"X+400\rOK\n", 150}});
    channel->echoAnd("?X", "P+400\n");
    QTimer::singleShot(30, &component, [this] {
        component.setMotionSource(QStringLiteral("script nightly"));
        component.RunStep(0, 5);
        component.setMotionSource({});
    });
    component.RunStep(0, 400);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].source, QStringLiteral("script nightly"));
    EXPECT_EQ(reports[0].outcome, MotionOutcome::Refused);
    EXPECT_EQ(reports[0].cause, MotionCause::Busy);
    EXPECT_EQ(reports[1].outcome, MotionOutcome::Done);
    EXPECT_EQ(reports[1].source, QStringLiteral("host"));
}

TEST_F(JournalTest, TheLossOfTheDeviceFailsTheMoveAndIsAnnouncedOnce)
{
    QSignalSpy lost(&component, &BrellRun::deviceLost);
    channel->answer("X+400", {});
    // The channel is closed and declared lost while the move waits for its answer. The detail of
    // the report carries the text of the loss.
    QTimer::singleShot(30, channel, [this] {
        channel->close();
        emit channel->lost(QStringLiteral("device removed"));
    });
    component.RunStep(0, 400);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].outcome, MotionOutcome::Failed);
    EXPECT_EQ(reports[0].cause, MotionCause::DeviceLost);
    EXPECT_EQ(reports[0].detail, QStringLiteral("device removed"));
    EXPECT_FALSE(reports[0].positionRead);
    ASSERT_EQ(lost.size(), 1);
    EXPECT_EQ(lost.at(0).at(0).toString(), QStringLiteral("device removed"));
    EXPECT_FALSE(component.blnConnectStatus());

    // Lost again while disconnected: nothing more to announce.
    emit channel->lost(QStringLiteral("device removed"));
    EXPECT_EQ(lost.size(), 1);
}

TEST_F(JournalTest, AConnectionAnnouncesThePositionsItRead)
{
    QSignalSpy read(&component, &BrellRun::positionsRead);
    channel->echoAnd("?X", "P+1234\n");
    // The component is already connected in SetUp. Opening the port reads P+1234 into axis 0 and
    // emits positionsRead once.
    component.PortOpen(kPort);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(component.lngStep(0), 1234);
    EXPECT_TRUE(reports.empty()); // a connection is no motion
}

} // namespace
} // namespace tarnix::testing
