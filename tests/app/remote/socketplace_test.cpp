// The socket's place: a folder of the user's own, mode 0700, the socket
// mode 0600, a second program told who listens, strangers refused.

#include "serverfixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvane::remote::testing {
namespace {

mode_t modeOf(const QString& path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

TEST(SocketPlace, UnderTheRuntimeFolderOrAPerUserFolderOfTheTemporaryOne)
{
    EXPECT_EQ(socketPlace(QStringLiteral("/run/user/1000"), QStringLiteral("/tmp"), 1000).socketPath,
              QLatin1String("/run/user/1000/orvane/control.sock"));
    const SocketPlace fallback = socketPlace(QString(), QStringLiteral("/tmp"), 1000);
    EXPECT_EQ(fallback.folder, QLatin1String("/tmp/orvane-1000"));
    EXPECT_EQ(fallback.socketPath, QLatin1String("/tmp/orvane-1000/control.sock"));
    // A program on a port of its own (--port N) beside the others.
    EXPECT_EQ(socketPlace(QStringLiteral("/run/user/1000"), QStringLiteral("/tmp"), 1000, 3).socketPath,
              QLatin1String("/run/user/1000/orvane/control-port3.sock"));
    EXPECT_EQ(socketPlace(QString(), QStringLiteral("/tmp"), 1000, 12).socketPath,
              QLatin1String("/tmp/orvane-1000/control-port12.sock"));
    // A path given (--remote-socket): its folder is only used.
    const SocketPlace given = socketPlaceAt(QStringLiteral("/srv/lab/station2.sock"));
    EXPECT_EQ(given.folder, QLatin1String("/srv/lab"));
    EXPECT_EQ(given.socketPath, QLatin1String("/srv/lab/station2.sock"));
    EXPECT_FALSE(given.ownFolder);
}

TEST(SocketPlace, TheFolderIsMadePrivateOrRefused)
{
    QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("orvane"));
    ASSERT_EQ(prepareFolder(folder, getuid()), FolderProblem::None);
    EXPECT_EQ(modeOf(folder), mode_t(0700));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_EQ(prepareFolder(folder, getuid()), FolderProblem::None);
    EXPECT_EQ(modeOf(folder), mode_t(0700));
    EXPECT_EQ(prepareFolder(folder, getuid() + 1), FolderProblem::OtherUser);

    const QString link = base.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(folder, link));
    EXPECT_EQ(prepareFolder(link, getuid()), FolderProblem::NotFolder);
    EXPECT_EQ(prepareFolder(base.filePath(QStringLiteral("missing/deeper")), getuid()), FolderProblem::CannotMake);
}

using Listening = ServerFixture;

TEST_F(Listening, TheSocketIsTheUsersAloneAndASecondServerIsToldWhoHasIt)
{
    EXPECT_EQ(modeOf(place.folder), mode_t(0700));
    EXPECT_EQ(modeOf(place.socketPath), mode_t(0600));
    // Another program on the same place: the server threads' event loop
    // answers its probe.
    FakeDevice otherDevice;
    FakeProject otherProject;
    RemoteServer second(otherDevice, otherProject, trust);
    const auto refused = second.start(place);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.problem.contains(QString::number(QCoreApplication::applicationPid())))
        << refused.problem.toStdString();
    EXPECT_TRUE(client()->greet()); // the first one goes on

    // A socket left behind by a program that ended is taken over.
    onServer([&] { server.reset(); });
    QFile stale(place.socketPath);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EXPECT_TRUE(second.start(place).ok);
}

// Two stations of one machine are scripted side by side: one on the
// default socket, one on its port's or on a path given, whose folder must
// exist and is left as it is.
TEST_F(Listening, StationsOfOneMachineListenSideBySide)
{
    FakeDevice otherDevice;
    FakeProject otherProject;
    RemoteServer byPort(otherDevice, otherProject, trust);
    const SocketPlace portPlace = socketPlace(runtime.path(), QString(), getuid(), 3);
    ASSERT_TRUE(byPort.start(portPlace).ok);
    EXPECT_EQ(byPort.socketPath(), runtime.filePath(QStringLiteral("orvane/control-port3.sock")));
    EXPECT_TRUE(client()->greet()); // the first one, on control.sock
    LineClient second;
    ASSERT_TRUE(second.connectTo(portPlace.socketPath));
    byPort.stop();

    QTemporaryDir shared;
    ::chmod(QFile::encodeName(shared.path()).constData(), 0755);
    RemoteServer byPath(otherDevice, otherProject, trust);
    ASSERT_TRUE(byPath.start(socketPlaceAt(shared.filePath(QStringLiteral("station2.sock")))).ok);
    EXPECT_EQ(modeOf(shared.path()), mode_t(0755));
    EXPECT_EQ(modeOf(shared.filePath(QStringLiteral("station2.sock"))), mode_t(0600));
    byPath.stop();

    const QString nowhere = shared.filePath(QStringLiteral("missing/station3.sock"));
    const auto refused = byPath.start(socketPlaceAt(nowhere));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.problem.contains(QLatin1String("does not exist"))) << refused.problem.toStdString();
    EXPECT_FALSE(QFileInfo::exists(shared.filePath(QStringLiteral("missing"))));
}

// A program that listens but takes no connections (hung, its queue full)
// keeps its socket: switching on answers at once that it is in use.
TEST_F(Listening, ASocketWhoseListenerTakesNoConnectionsIsNotTakenOver)
{
    onServer([&] { server.reset(); });
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(place.socketPath);
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const auto* where = reinterpret_cast<const sockaddr*>(&address);
    const int hung = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(hung, where, sizeof address), 0);
    ASSERT_EQ(::listen(hung, 0), 0);
    std::vector<int> waiting;
    bool full = false;
    while (!full && waiting.size() < 64) {
        waiting.push_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0));
        full = ::connect(waiting.back(), where, sizeof address) != 0 && errno == EAGAIN;
    }
    ASSERT_TRUE(full);

    FakeDevice otherDevice;
    FakeProject otherProject;
    RemoteServer second(otherDevice, otherProject, trust);
    const auto refused = second.start(place);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.problem.contains(place.socketPath)) << refused.problem.toStdString();
    EXPECT_TRUE(QFileInfo::exists(place.socketPath));
    for (int fd : waiting)
        ::close(fd);
    ::close(hung);
}

TEST_F(Listening, OnlyProcessesOfTheSameUserMayStay)
{
    LineClient connected;
    ASSERT_TRUE(connected.connectTo(place.socketPath));
    ASSERT_TRUE(connected.greet());
    QLocalSocket socket;
    socket.connectToServer(place.socketPath);
    ASSERT_TRUE(socket.waitForConnected(1000));
    const auto peer = peerCredentials(socket.socketDescriptor());
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->pid, QCoreApplication::applicationPid());
    EXPECT_TRUE(peerAllowed(socket.socketDescriptor(), getuid()));
    EXPECT_FALSE(peerAllowed(socket.socketDescriptor(), getuid() + 1));
    EXPECT_FALSE(peerAllowed(-1, getuid()));
}

} // namespace
} // namespace orvane::remote::testing
