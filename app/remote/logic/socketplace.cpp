/*
 * Works out where the socket lives and checks or prepares its folder. It also reads a connected
 * peer's credentials through SO_PEERCRED, and probes a socket path with a non-blocking connect to
 * tell a live listener from a stale file.
 */
#include "socketplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvane::remote {

SocketPlace socketPlace(const QString& runtimeFolder, const QString& temporaryFolder, uid_t user, int port)
{
    // Without a runtime folder, the user id goes into the folder name under the temporary folder:
    // user 1000 and /tmp give /tmp/orvane-1000. Port 0 names control.sock, and port 3 names
    // control-port3.sock; the folder is marked as the program's own.
    const QString folder = runtimeFolder.isEmpty()
                               ? QDir(temporaryFolder).filePath(QStringLiteral("orvane-%1").arg(user))
                               : QDir(runtimeFolder).filePath(QStringLiteral("orvane"));
    const QString name = port == 0 ? QStringLiteral("control.sock") : QStringLiteral("control-port%1.sock").arg(port);
    return {folder, QDir(folder).filePath(name), true};
}

SocketPlace defaultSocketPlace(int port)
{
    return socketPlace(QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_RUNTIME_DIR")),
                       QDir::tempPath(), getuid(), port);
}

// A path given directly keeps its folder as found: ownFolder is false, so start only checks that
// the folder exists.
SocketPlace socketPlaceAt(const QString& socketPath)
{
    const QFileInfo socket(socketPath);
    return {socket.absolutePath(), socket.absoluteFilePath(), false};
}

FolderProblem existingFolder(const QString& folder)
{
    struct stat status {};
    // stat follows symbolic links, so a link to a folder is accepted here.
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return FolderProblem::Missing;
    return S_ISDIR(status.st_mode) ? FolderProblem::None : FolderProblem::NotFolder;
}

FolderProblem prepareFolder(const QString& folder, uid_t user)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat status {};
    // lstat does not follow links, so a symbolic link at the path is refused as NotFolder rather
    // than used.
    if (lstat(path.constData(), &status) != 0) {
        if (mkdir(path.constData(), S_IRWXU) != 0 && lstat(path.constData(), &status) != 0)
            return FolderProblem::CannotMake;
        // Made now, or by someone else in the meantime: look at it again.
        if (lstat(path.constData(), &status) != 0)
            return FolderProblem::CannotMake;
    }
    if (!S_ISDIR(status.st_mode))
        return FolderProblem::NotFolder;
    if (status.st_uid != user)
        return FolderProblem::OtherUser;
    // Any mode other than exactly owner read, write and search, including set-id or sticky bits,
    // is set back to 0700; a failed chmod counts as CannotMake.
    if ((status.st_mode & 07777) != S_IRWXU && chmod(path.constData(), S_IRWXU) != 0)
        return FolderProblem::CannotMake;
    return FolderProblem::None;
}

std::optional<PeerCredentials> peerCredentials(qintptr socketDescriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    // A negative descriptor or a failed query gives no credentials, which accept treats as a peer
    // of another user.
    if (socketDescriptor < 0
        || getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return PeerCredentials{credentials.pid, credentials.uid};
}

bool peerAllowed(qintptr socketDescriptor, uid_t user)
{
    const auto peer = peerCredentials(socketDescriptor);
    return peer && peer->uid == user;
}

std::optional<qint64> listeningProcess(const QString& socketPath)
{
    // A connect that does not block answers at once: refused when nobody
    // listens; "try again" when a listener's queue is full (a program that
    // is alive but takes no connections, whose socket is not taken over).
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room in sun_path for the terminating zero, which the zeroed address
    // supplies. A longer path reports no listener.
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return std::nullopt;
    std::optional<qint64> listener;
    if (::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const auto peer = peerCredentials(probe);
        listener = peer ? peer->pid : kUnknownProcess;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINPROGRESS) {
        listener = kUnknownProcess;
    }
    ::close(probe);
    return listener;
}

} // namespace orvane::remote
