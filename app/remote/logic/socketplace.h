#pragma once
// Where the control socket lives and who may reach it: a folder of the
// user's own (mode 0700) holding the socket (mode 0600), and the user id of
// every connecting process checked against the program's own.

#include <QString>
#include <optional>
#include <sys/types.h>

namespace orvane::remote {

struct SocketPlace {
    QString folder;
    QString socketPath;
    // The user's remote folder, made and kept private by the program; a
    // socket path given on the command line lives in a folder it only uses.
    bool ownFolder = true;
};

// $XDG_RUNTIME_DIR/orvane/control.sock; without a runtime folder
// <temporary folder>/orvane-<user id>/control.sock. A program started on a
// port of its own (--port N) has control-port<N>.sock in the same folder,
// so that the stations of one machine are scripted side by side.
SocketPlace socketPlace(const QString& runtimeFolder, const QString& temporaryFolder, uid_t user, int port = 0);
// The same from the environment of the process.
SocketPlace defaultSocketPlace(int port = 0);
// A socket at the path given (--remote-socket); relative to the working folder.
SocketPlace socketPlaceAt(const QString& socketPath);

enum class FolderProblem { None, OtherUser, NotFolder, CannotMake, Missing };

// Makes the folder with mode 0700, or takes an existing one when it is a
// real folder (no link) owned by `user`, whose mode is then set to 0700.
FolderProblem prepareFolder(const QString& folder, uid_t user);
// The folder of a socket path given: it must exist and be a folder; it is
// neither made nor changed.
FolderProblem existingFolder(const QString& folder);

struct PeerCredentials {
    qint64 pid = 0;
    uid_t uid = 0;
};

// The process at the other end of a connected Unix socket (SO_PEERCRED).
std::optional<PeerCredentials> peerCredentials(qintptr socketDescriptor);

// A connecting process may stay only when it runs as `user`.
bool peerAllowed(qintptr socketDescriptor, uid_t user);

// The process id of the program that listens on the socket, when one does
// (kUnknownProcess when it listens but takes no connection). Answers at
// once: it never waits for the listener.
inline constexpr qint64 kUnknownProcess = 0;
std::optional<qint64> listeningProcess(const QString& socketPath);

} // namespace orvane::remote
