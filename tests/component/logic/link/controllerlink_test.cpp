#include "logic/link/controllerlink.h"
#include "logic/link/protocol.h"
#include "scriptedchannel.h"

#include <QLoggingCategory>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <limits>
#include <gtest/gtest.h>

using namespace tarnix;
using tarnix::testing::ScriptedChannel;

namespace {

using Clock = std::chrono::steady_clock;

class ControllerLinkTest : public ::testing::Test {
protected:
    ControllerLinkTest()
    {
        auto owned = std::make_unique<ScriptedChannel>();
        channel = owned.get();
        link = std::make_unique<ControllerLink>(std::move(owned));
        link->open(1);
    }

    // Seconds that a call took.
    template <typename F>
    double timed(F&& call)
    {
        const auto start = Clock::now();
        call();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    ScriptedChannel* channel = nullptr;
    std::unique_ptr<ControllerLink> link;
};

TEST_F(ControllerLinkTest, LineReplyInThreeReadsCompletesAtTheLast)
{
    channel->answer("?V", {{"?V\r", 0}, {"12", 30}, {"8\n", 30}});
    link->Exchange(QStringLiteral("?V"), protocol::LineReply, 5);
    EXPECT_TRUE(link->blnReplyDone());
    EXPECT_EQ(link->strReply(), QStringLiteral("?V\r128\n"));
    EXPECT_EQ(channel->written, QByteArray("?V\r"));
}

TEST_F(ControllerLinkTest, MotionReplyEndingsAcrossReads)
{
    // "OK" LF "S" completes; a CR after it in the same read does not, until a
    // later read leaves a terminator at the end again.
    channel->answer("X+10", {{"X+10\rOK\nS\r", 0}, {"OK\n", 80}});
    link->Exchange(QStringLiteral("X+10"), protocol::MotionReply, 5);
    EXPECT_EQ(link->strReply(), QStringLiteral("X+10\rOK\nS\rOK\n"));

    channel->answer("X+11", {{"X+11\rOK\nS", 0}, {"junk", 80}});
    link->Exchange(QStringLiteral("X+11"), protocol::MotionReply, 5);
    EXPECT_EQ(link->strReply(), QStringLiteral("X+11\rOK\nS"));
}

TEST_F(ControllerLinkTest, LineModeCompletesOnAnyLineFeedButMotionModeWaitsForItsEndings)
{
    channel->answer("X+1", {{"X+1\rBUSY\n", 0}, {"ERR5\n", 80}});
    link->Exchange(QStringLiteral("X+1"), protocol::MotionReply, 5);
    EXPECT_EQ(link->strReply(), QStringLiteral("X+1\rBUSY\nERR5\n"));

    link->Exchange(QStringLiteral("X+1"), protocol::LineReply, 5);
    EXPECT_EQ(link->strReply(), QStringLiteral("X+1\rBUSY\n"));
}

// The trace a user sends with a field fault: silent by default, and with
// QT_LOGGING_RULES="tarnix.link.debug=true" every byte each way and how the
// wait ended.
QStringList g_trace;

void collectTrace(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    g_trace.append(QString::fromLatin1(context.category) + u' ' + text);
}

TEST_F(ControllerLinkTest, TraceIsOffUntilTheRulesSwitchItOn)
{
    const QtMessageHandler previous = qInstallMessageHandler(collectTrace);
    g_trace.clear();
    channel->answer("?V", {{"?V\r12", 0}, {"8\n", 30}});
    link->Exchange(QStringLiteral("?V"), protocol::LineReply, 5);
    EXPECT_TRUE(g_trace.isEmpty()) << g_trace.join(u'\n').toStdString();

    QLoggingCategory::setFilterRules(QStringLiteral("tarnix.link.debug=true"));
    link->Exchange(QStringLiteral("?V"), protocol::LineReply, 5);
    link->Exchange(QStringLiteral("?R"), protocol::LineReply, 0.05);
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);

    const QString trace = g_trace.join(u'\n');
    for (const char* expected : {"tarnix.link sent \"?V\\r\"", "tarnix.link received \"?V\\r12\" at ",
                                 "tarnix.link received \"8\\n\" at ", "tarnix.link reply \"?V\\r128\\n\" complete at ",
                                 "tarnix.link no complete reply within 0.05 s",
                                 "tarnix.link reply \"\" incomplete at "})
        EXPECT_TRUE(trace.contains(QLatin1String(expected))) << expected << " not in\n" << trace.toStdString();
}

TEST_F(ControllerLinkTest, WaitWithoutReplyEndsAtItsTimeOut)
{
    const double took = timed([&] { link->Exchange(QStringLiteral("?V"), protocol::LineReply, 0.3); });
    EXPECT_GE(took, 0.3);
    EXPECT_FALSE(link->blnReplyDone());
    EXPECT_EQ(link->strReply(), QString());
}

TEST_F(ControllerLinkTest, StopRequestEndsTheWaitInProgressAndIsConsumed)
{
    QTimer::singleShot(50, [&] { link->requestStopWait(); });
    const double took = timed([&] { link->Exchange(QStringLiteral("X+1"), protocol::MotionReply, 30); });
    EXPECT_LT(took, 10.0);
    EXPECT_FALSE(link->blnReplyDone());
    EXPECT_FALSE(link->stopWaitRequested());
}

TEST_F(ControllerLinkTest, StopRequestWhileNoWaitRunsDoesNotEndTheNextWait)
{
    link->requestStopWait();
    channel->answer("?V", {{"?V\r", 0}, {"5\n", 150}});
    link->Exchange(QStringLiteral("?V"), protocol::LineReply, 5);
    EXPECT_TRUE(link->blnReplyDone());
    EXPECT_EQ(link->strReply(), QStringLiteral("?V\r5\n"));
}

TEST_F(ControllerLinkTest, StopRequestBelongsToItsLink)
{
    // Two components in one program: stopping one leaves the other's wait alone.
    auto otherChannel = std::make_unique<ScriptedChannel>();
    ScriptedChannel* other = otherChannel.get();
    ControllerLink otherLink(std::move(otherChannel));
    otherLink.open(2);
    other->answer("?V", {{"?V\r", 0}, {"5\n", 100}});
    QTimer::singleShot(0, [&] { link->requestStopWait(); });
    otherLink.Exchange(QStringLiteral("?V"), protocol::LineReply, 30);
    EXPECT_TRUE(otherLink.blnReplyDone());
    EXPECT_TRUE(link->stopWaitRequested());
}

TEST_F(ControllerLinkTest, PauseIsNotCutShortByAStopRequest)
{
    QTimer::singleShot(20, [&] { link->requestStopWait(); });
    EXPECT_GE(timed([&] { link->Pause(0.2); }), 0.2);
}

TEST_F(ControllerLinkTest, CommandWrittenDuringAWaitLeavesTheBufferToTheWaitingExchange)
{
    // The stop command goes out while the move waits; the controller's answer
    // to it completes the move's motion reply.
    channel->answer("S", {{"S\rOK\n", 20}});
    QTimer::singleShot(50, [&] { link->writeCommand(QStringLiteral("S")); });
    link->Exchange(QStringLiteral("X+100000"), protocol::MotionReply, 30);
    EXPECT_TRUE(link->blnReplyDone());
    EXPECT_EQ(link->strReply(), QStringLiteral("S\rOK\n"));
    EXPECT_EQ(channel->written, QByteArray("X+100000\rS\r"));
    EXPECT_EQ(link->intReplyMode(), protocol::MotionReply);
}

TEST_F(ControllerLinkTest, NestedWaitTakesOverTheSharedReplyState)
{
    // A host call during a move's wait runs its own exchange; its completion
    // is seen by the outer wait as well, which then returns.
    channel->echoAnd("?V", "7\n");
    QTimer::singleShot(30, [&] { link->Exchange(QStringLiteral("?V"), protocol::LineReply, 5); });
    const double took = timed([&] { link->Exchange(QStringLiteral("Y+5"), protocol::MotionReply, 30); });
    EXPECT_LT(took, 10.0);
    EXPECT_EQ(link->strReply(), QStringLiteral("?V\r7\n"));
}

TEST_F(ControllerLinkTest, FailedWriteRaisesToTheSequence)
{
    link->close();
    EXPECT_THROW(link->Exchange(QStringLiteral("?R"), protocol::LineReply, 1), LinkError);
    channel->open(1, nullptr);
    channel->failWrites = true;
    EXPECT_THROW(link->writeCommand(QStringLiteral("S")), LinkError);
}

TEST_F(ControllerLinkTest, AtLeastOnePassOfEventsEvenWithAZeroTimeOut)
{
    // A time-out that is negative or not a number (a host's mistake) waits
    // like one of zero: one pass, and never a wait without an end.
    for (const double seconds : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        link->WaitReply(seconds);
        EXPECT_TRUE(ran) << seconds;
        EXPECT_FALSE(link->blnReplyDone()) << seconds;
    }
}

TEST_F(ControllerLinkTest, EndlessStreamWithoutLineEndFailsTheReplyAtTheBufferBound)
{
    // A device that streams characters and never ends a line: the buffer
    // stops at its bound and the exchange fails instead of growing the
    // process without end; the next exchange starts clean.
    QList<ScriptedChannel::Chunk> stream;
    for (int i = 0; i < 64; ++i)
        stream.append({QByteArray(512, 'x'), 1});
    channel->answer("?V", stream);
    const double took = timed([&] {
        EXPECT_THROW(link->Exchange(QStringLiteral("?V"), protocol::LineReply, 30), LinkError);
    });
    EXPECT_LT(took, 10.0);
    EXPECT_LE(link->strReply().size(), ControllerLink::kReplyLimit);

    // The scripted stream ends 64 ms after the command; on a slow machine its
    // tail is still due when the failing exchange returns. Let it arrive, so
    // the next exchange meets a silent device as it would on the wire.
    link->Pause(0.2);
    channel->echoAnd("?H", "H000000\n");
    link->Exchange(QStringLiteral("?H"), protocol::LineReply, 5);
    EXPECT_EQ(link->strReply(), QStringLiteral("?H\rH000000\n"));
}

TEST_F(ControllerLinkTest, LostDeviceEndsTheWaitInProgressAndNestedOnesAtOnce)
{
    QTimer::singleShot(50, [&] {
        channel->close();
        emit channel->lost(QStringLiteral("device removed"));
    });
    // The reply cut off is no answer: the exchange fails.
    const double took = timed(
        [&] { EXPECT_THROW(link->Exchange(QStringLiteral("X+100000"), protocol::MotionReply, 30), LinkError); });
    EXPECT_LT(took, 10.0);
    EXPECT_FALSE(link->blnReplyDone());
    EXPECT_THROW(link->Exchange(QStringLiteral("?X"), protocol::LineReply, 30), LinkError);
}

TEST_F(ControllerLinkTest, PortClosedFromInsideAWaitEndsItButNotWaitsStartedAfterReopening)
{
    // A host's PortClose inside a move's wait: nothing more can arrive.
    QTimer::singleShot(50, [&] { link->close(); });
    double took = timed(
        [&] { EXPECT_THROW(link->Exchange(QStringLiteral("X+100000"), protocol::MotionReply, 30), LinkError); });
    EXPECT_LT(took, 10.0);

    // A PortOpen inside the wait reopens: its own exchange is answered.
    link->open(1);
    channel->echoAnd("?V", "7\n");
    bool reopenedExchangeAnswered = false;
    QTimer::singleShot(50, [&] {
        link->close();
        link->open(1);
        link->Exchange(QStringLiteral("?V"), protocol::LineReply, 5);
        reopenedExchangeAnswered = link->blnReplyDone();
    });
    took = timed([&] { link->Exchange(QStringLiteral("Y+5"), protocol::MotionReply, 30); });
    EXPECT_LT(took, 10.0);
    EXPECT_TRUE(reopenedExchangeAnswered);
}

TEST_F(ControllerLinkTest, DeviceLostInsideAWaitDoesNotCutWaitsStartedAfterReopening)
{
    // The device goes away during a move's wait and a host's PortOpen, in the
    // same turn of the event loop, reopens it: the new port's exchange is
    // answered, not cut short by the loss that came before it.
    bool reopenedExchangeAnswered = false;
    QTimer::singleShot(0, [&] {
        channel->close();
        emit channel->lost(QStringLiteral("device removed"));
        link->open(1);
        channel->answer("?V", {{"?V\r", 0}, {"7\n", 20}}); // the echo wakes the wait first
        try {
            link->Exchange(QStringLiteral("?V"), protocol::LineReply, 30);
            reopenedExchangeAnswered = link->blnReplyDone();
        } catch (const LinkError&) {
        }
    });
    try {
        link->Exchange(QStringLiteral("X+100000"), protocol::MotionReply, 30);
    } catch (const LinkError&) {
        // the move's wait saw the loss: how it ends is not the point here
    }
    EXPECT_TRUE(reopenedExchangeAnswered);
}

TEST_F(ControllerLinkTest, AbandonedLinkEndsItsWaitAndRefusesEveryLaterOne)
{
    QTimer::singleShot(50, [&] { link->abandon(); });
    const double took = timed([&] {
        link->Exchange(QStringLiteral("X+100000"), protocol::MotionReply, 30);
        link->Pause(30);
    });
    EXPECT_LT(took, 10.0);
    EXPECT_FALSE(link->isOpen());
    EXPECT_FALSE(link->open(1));
}

} // namespace
