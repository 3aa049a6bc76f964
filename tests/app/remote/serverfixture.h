#pragma once
// A server on a socket of its own, over the fake component and auto-run, in
// a thread of its own as in the program (where clients are other
// processes): its moves wait in event loops while the test's clients wait
// for answers. The fakes belong to that thread; the test reaches them
// through onServer().

#include "fakes.h"
#include "lineclient.h"
#include "remoteserver.h"

#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::remote::testing {

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `work` in the server's thread and waits for it.
    void onServer(const std::function<void()>& work);
    // Asks the server's thread until `condition` holds or the time is up.
    bool eventually(const std::function<bool()>& condition, int timeoutMs = 3000);

    // A connected client, greeted unless asked not to.
    std::unique_ptr<LineClient> client(bool greeted = true);
    // A greeted client holding control.
    std::unique_ptr<LineClient> owner(const QString& note = QStringLiteral("test"));

    QTemporaryDir runtime;
    SocketPlace place;
    QThread thread;
    QObject* home = nullptr; // lives in the thread
    std::unique_ptr<FakeDevice> device;
    std::unique_ptr<FakeProject> project;
    UnknownTrust trust;
    std::unique_ptr<RemoteServer> server;
};

QJsonObject resultOf(const QJsonObject& answer);
QJsonObject paramsOf(const std::optional<QJsonObject>& notification);

} // namespace orvane::remote::testing
