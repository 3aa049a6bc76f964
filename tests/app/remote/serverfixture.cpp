/*
 * Runs the server under test and its fake device and project on a thread of their own, while the
 * test body talks to it through blocking socket clients. SetUp moves a plain QObject onto that
 * thread and builds the fakes and the server there, so onServer can run any function on that
 * thread and wait for it; eventually polls a condition there. TearDown ends any motion or project
 * run, waits for both to go idle, destroys everything on the server thread and stops the thread.
 */
#include "serverfixture.h"

#include <QDeadlineTimer>

#include <unistd.h>

namespace orvane::remote::testing {

void ServerFixture::SetUp()
{
    ASSERT_TRUE(runtime.isValid());
    // The socket goes under a fresh temporary runtime directory, for the current user.
    place = socketPlace(runtime.path(), QString(), getuid());
    thread.start();
    home = new QObject;
    home->moveToThread(&thread);
    bool started = false;
    QString problem;
    // Built on the server thread so their objects live in that thread's event loop.
    onServer([&] {
        device = std::make_unique<FakeDevice>();
        project = std::make_unique<FakeProject>();
        server = std::make_unique<RemoteServer>(*device, *project, trust);
        const auto result = server->start(place);
        started = result.ok;
        problem = result.problem;
    });
    ASSERT_TRUE(started) << problem.toStdString();
}

void ServerFixture::TearDown()
{
    // Nothing may still wait in a move when the fakes go.
    onServer([&] {
        device->stopRun();
        project->stop();
    });
    EXPECT_TRUE(eventually([&] { return !device->isBusy && !project->isRunning; }));
    onServer([&] {
        // The server is destroyed before the fakes it was given.
        server.reset();
        project.reset();
        device.reset();
        delete home;
    });
    thread.quit();
    thread.wait();
}

void ServerFixture::onServer(const std::function<void()>& work)
{
    // The caller blocks until work has run on the server thread; called from that thread itself, a
    // blocking queued call would deadlock.
    QMetaObject::invokeMethod(home, work, Qt::BlockingQueuedConnection);
}

bool ServerFixture::eventually(const std::function<bool()>& condition, int timeoutMs)
{
    // The condition is checked before the deadline, so even a zero time-out checks it once, and a
    // condition that holds at the last check still counts.
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        bool holds = false;
        onServer([&] { holds = condition(); });
        if (holds)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
}

std::unique_ptr<LineClient> ServerFixture::client(bool greeted)
{
    auto c = std::make_unique<LineClient>();
    EXPECT_TRUE(c->connectTo(place.socketPath));
    if (greeted) {
        EXPECT_TRUE(c->greet());
    }
    return c;
}

std::unique_ptr<LineClient> ServerFixture::owner(const QString& note)
{
    auto c = client();
    // control.take makes this client the owner, the one allowed to start motion.
    EXPECT_EQ(errorCode(c->call(QStringLiteral("control.take"), {{QStringLiteral("note"), note}})), 0);
    return c;
}

QJsonObject resultOf(const QJsonObject& answer) { return answer.value(QLatin1String("result")).toObject(); }

QJsonObject paramsOf(const std::optional<QJsonObject>& notification)
{
    return notification ? notification->value(QLatin1String("params")).toObject() : QJsonObject{};
}

} // namespace orvane::remote::testing
