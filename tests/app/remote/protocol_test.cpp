// What any client may send: answers to every kind of bad line, the version
// check, the bounds on lines, clients and waiting output.

#include "serverfixture.h"
#include "xsession.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <thread>

namespace orvane::remote::testing {
namespace {

using orvane::testing::residentKiB;
using Protocol = ServerFixture;

// Each bad line is sent raw and must get exactly one error answer; the good call at the end, with
// a lowercase letter, shows the connection survived them all.
TEST_F(Protocol, EveryBadLineGetsItsErrorAndTheConnectionGoesOn)
{
    struct Case {
        QByteArray line;
        int code;
        const char* reason;
    };
    // 7 is past the six axes and 0.5 is not a whole index, both out of range, while true is of the
    // wrong type and so invalid params.
    const Case cases[] = {
        {"{not json", -32700, "parse-error"},
        {"\xff\xfe{}", -32700, "parse-error"},
        {"[1,2]", -32600, "invalid-request"},
        {R"({"jsonrpc":"2.0","id":1})", -32600, "invalid-request"},
        {R"({"jsonrpc":"1.0","id":1,"method":"hello"})", -32600, "invalid-request"},
        {R"({"jsonrpc":"2.0","id":{},"method":"hello"})", -32600, "invalid-request"},
        {R"({"jsonrpc":"2.0","id":1,"method":"axis.read","params":[0]})", -32600, "invalid-request"},
        {R"({"jsonrpc":"2.0","id":1,"method":"no.such"})", -32601, "method-not-found"},
        {R"({"jsonrpc":"2.0","id":1,"method":"axis.read","params":{"axis":"Q"}})", -32602, "out-of-range"},
        {R"({"jsonrpc":"2.0","id":1,"method":"axis.read","params":{"axis":7}})", -32602, "out-of-range"},
        {R"({"jsonrpc":"2.0","id":1,"method":"axis.read","params":{"axis":0.5}})", -32602, "out-of-range"},
        {R"({"jsonrpc":"2.0","id":1,"method":"axis.read","params":{"axis":true}})", -32602, "invalid-params"},
        {R"({"jsonrpc":"2.0","id":1,"method":"axis.read"})", -32602, "invalid-params"},
        {R"({"jsonrpc":"2.0","id":1,"method":"op.wait","params":{"op":1,"timeout":-1}})", -32602, "out-of-range"},
        {R"({"jsonrpc":"2.0","id":1,"method":"subscribe","params":{"topics":["position"],"rate":1e300}})", -32602,
         "out-of-range"},
        {R"({"jsonrpc":"2.0","id":1,"method":"subscribe","params":{"topics":"position"}})", -32602,
         "invalid-params"},
    };
    auto c = client();
    for (const Case& k : cases) {
        c->sendRaw(k.line + '\n');
        const auto answer = c->nextLine();
        ASSERT_TRUE(answer) << k.line.toStdString();
        EXPECT_EQ(errorCode(*answer), k.code) << k.line.toStdString();
        EXPECT_EQ(errorReason(*answer), QLatin1String(k.reason)) << k.line.toStdString();
        EXPECT_FALSE(answer->value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString().isEmpty());
    }
    // The lowercase "x" is taken as the X axis.
    EXPECT_EQ(errorCode(c->call(QStringLiteral("axis.read"), {{QStringLiteral("axis"), QStringLiteral("x")}})), 0);
}

TEST_F(Protocol, HelloComesFirstAndTellsTheProgramTheAxesAndEveryMethod)
{
    // Not greeted, so the first request other than hello is refused with "hello-first".
    auto c = client(false);
    EXPECT_EQ(errorReason(c->call(QStringLiteral("axis.read"), {{QStringLiteral("axis"), 0}})),
              QLatin1String("hello-first"));
    const QJsonObject hello = resultOf(c->call(QStringLiteral("hello"), {{QStringLiteral("protocol"), 1}}));
    EXPECT_EQ(hello.value(QLatin1String("protocol")).toInt(), 1);
    EXPECT_EQ(hello.value(QLatin1String("program")).toString(), QLatin1String("Orvane test"));
    const QJsonArray axes = hello.value(QLatin1String("axes")).toArray();
    ASSERT_EQ(axes.size(), 6);
    EXPECT_EQ(axes[0].toObject().value(QLatin1String("stage")).toString(), QLatin1String("translation"));
    EXPECT_EQ(axes[0].toObject().value(QLatin1String("unit")).toString(), QLatin1String("mm"));
    EXPECT_EQ(axes[0].toObject().value(QLatin1String("limits")).toObject().value(QLatin1String("high_steps")).toDouble(),
              40000.0);
    EXPECT_EQ(axes[4].toObject().value(QLatin1String("letter")).toString(), QLatin1String("T1"));
    EXPECT_FALSE(axes[4].toObject().value(QLatin1String("configured")).toBool());
    QStringList capabilities;
    for (const QJsonValue& name : hello.value(QLatin1String("capabilities")).toArray())
        capabilities << name.toString();
    QStringList names;
    // The capabilities must be exactly the server's method names, in the same order.
    onServer([&] { names = server->methodNames(); });
    EXPECT_EQ(capabilities, names);
    for (const char* name : {"control.take", "axis.move", "op.wait", "op.cancel", "stop.all", "project.run",
                             "project.continue", "subscribe", "zero.set", "speed.set"})
        EXPECT_TRUE(capabilities.contains(QLatin1String(name))) << name;
}

TEST_F(Protocol, AnotherMajorVersionIsRefusedNamingBoth)
{
    // Both languages are tried: each message names both versions, and only the English one
    // contains the word "protocol".
    for (const bool english : {true, false}) {
        onServer([&] { device->inEnglish = english; });
        auto c = client(false);
        const QJsonObject answer = c->call(QStringLiteral("hello"), {{QStringLiteral("protocol"), 2}});
        EXPECT_EQ(errorCode(answer), 1001);
        const QString message = answer.value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString();
        EXPECT_TRUE(message.contains(u'1') && message.contains(u'2')) << message.toStdString();
        EXPECT_EQ(message.contains(QLatin1String("protocol")), english) << message.toStdString();
        // The refusal leaves the connection open, and a hello with version 1 on it still succeeds.
        EXPECT_TRUE(c->greet()); // the right version is still welcome
    }
}

TEST_F(Protocol, AnOverlongLineIsAnsweredAndTheClientDisconnected)
{
    auto c = client();
    // No newline at all: the bytes pass the limit before any line ends.
    c->sendRaw(QByteArray(ClientConnection::kLineLimit + 10, 'x'));
    const auto answer = c->nextLine();
    ASSERT_TRUE(answer);
    EXPECT_EQ(errorReason(*answer), QLatin1String("line-too-long"));
    EXPECT_TRUE(c->waitDisconnected());
    // A fresh client is still served after the disconnect.
    EXPECT_TRUE(client()->greet()); // the server goes on
}

// The CR of a CR LF is dropped before the length is judged, wherever the
// stream happens to be cut.
TEST(LineFramer, ACarriageReturnBeforeTheLineFeedDoesNotCountTowardsTheLimit)
{
    struct Case {
        QByteArrayList chunks;
        QByteArrayList lines;
        bool overflowed;
    };
    const Case cases[] = {
        {{"12345678\n"}, {"12345678"}, false},
        {{"12345678\r\n"}, {"12345678"}, false},
        {{"12345678\r", "\n"}, {"12345678"}, false},
        {{"1234", "5678\r", "\nab\r\n"}, {"12345678", "ab"}, false},
        {{"123456789\n"}, {}, true},
        {{"12345678\r9\n"}, {}, true},
        {{"12345678\r", "9"}, {}, true},
        {{"12345678\r\r\n"}, {}, true},
    };
    for (const Case& c : cases) {
        // A new framer for each case, so no overflow or leftover bytes carry over from the last
        // one.
        LineFramer framer(8);
        QByteArrayList lines;
        for (const QByteArray& chunk : c.chunks)
            lines += framer.take(chunk);
        EXPECT_EQ(lines, c.lines) << c.chunks.join('|').toStdString();
        EXPECT_EQ(framer.overflowed(), c.overflowed) << c.chunks.join('|').toStdString();
    }
}

TEST_F(Protocol, ALineOfTheWholeLimitIsTakenWhetherEndedByLfOrCrLf)
{
    auto c = client(false);
    for (const char* ending : {"\n", "\r\n"}) {
        QByteArray line = R"({"jsonrpc":"2.0","id":7,"method":"hello","params":{"protocol":1}})";
        // Padded with spaces to exactly kLineLimit bytes before the ending; the padding is
        // whitespace after the JSON object.
        line += QByteArray(ClientConnection::kLineLimit - line.size(), ' ');
        c->sendRaw(line + ending);
        const auto answer = c->nextLine();
        ASSERT_TRUE(answer);
        EXPECT_EQ(errorCode(*answer), 0) << errorReason(*answer).toStdString();
    }
}

TEST_F(Protocol, TheSeventeenthClientIsToldThereAreTooMany)
{
    std::vector<std::unique_ptr<LineClient>> clients;
    // Fill every client slot, each one greeted.
    for (int i = 0; i < RemoteServer::kDefaultClientLimit; ++i)
        clients.push_back(client());
    // Not greeted: the server speaks first and sends the 1003 answer unasked.
    auto extra = client(false);
    const auto answer = extra->nextLine();
    ASSERT_TRUE(answer);
    EXPECT_EQ(errorCode(*answer), 1003);
    EXPECT_TRUE(extra->waitDisconnected());
    clients.pop_back();
    // Freeing a slot takes effect only once the server has noticed the disconnect, so the test
    // waits for its count to drop.
    ASSERT_TRUE(eventually([this] { return server->clientCount() < RemoteServer::kDefaultClientLimit; }));
    EXPECT_TRUE(client()->greet());
}

// A client that sends and never reads: once a mebibyte waits for it, it is
// disconnected, and the others go on being served.
TEST_F(Protocol, AClientThatNeverReadsIsDisconnectedPastTheOutputBound)
{
    auto silent = client(false);
    // The server must have registered the client before the flood, so its count is known to fall
    // back to 0 only by this disconnect.
    ASSERT_TRUE(eventually([this] { return server->clientCount() == 1; }));
    QByteArray requests = R"({"jsonrpc":"2.0","id":0,"method":"hello","params":{"protocol":1}})" "\n";
    // 5000 requests whose answers pile up on the server because the client never reads.
    for (int i = 0; i < 5000; ++i)
        requests += R"({"jsonrpc":"2.0","id":1,"method":"axis.describe","params":{"axis":0}})" "\n";
    // Sent from another thread: the socket fills up once the server stops
    // taking what it cannot send.
    std::thread sender([&] { silent->sendRaw(requests); });
    EXPECT_TRUE(eventually([this] { return server->clientCount() == 0; }, 20000));
    silent->close();
    sender.join();
    EXPECT_TRUE(client()->greet());
}

// AddressSanitizer holds freed memory in quarantine, so the resident size of
// that build grows by design; its leak check at exit covers it instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentSizeTellsGrowth = false;
#else
constexpr bool kResidentSizeTellsGrowth = true;
#endif

TEST_F(Protocol, ConnectingAndDisconnectingInATightLoopLeavesNothingBehind)
{
    // Each LineClient hangs up when it goes out of scope at the end of the loop body, then the
    // test waits until the server holds no client at all.
    const auto churn = [this](int times) {
        for (int i = 0; i < times; ++i) {
            LineClient passing;
            passing.connectTo(place.socketPath);
        }
        return eventually([this] { return server->clientCount() == 0; }, 10000);
    };
    // A first round warms up allocations made once, so the baseline taken after it counts only
    // growth.
    ASSERT_TRUE(churn(300));
    const qint64 self = QCoreApplication::applicationPid();
    const long before = residentKiB(self);
    ASSERT_TRUE(churn(2000));
    if (kResidentSizeTellsGrowth) {
        // 2000 more connections may grow the resident size by less than 4096 KiB.
        EXPECT_LT(residentKiB(self) - before, 4096);
    }
    EXPECT_TRUE(client()->greet());
}

} // namespace
} // namespace orvane::remote::testing
