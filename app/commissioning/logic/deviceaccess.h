#pragma once
// What this user may do with a device node, without opening it: usable,
// missing, refused by the permissions (with the group that owns the node and
// the user, for the fix), or held by another process (its lock file).

#include <QString>
#include <QStringList>
#include <functional>

namespace orvane::commissioning {

struct DeviceAccess {
    enum State {
        Usable,
        Missing,
        PermissionDenied, // `group` owns the node, `user` is this user
        InUse,            // `pid` holds its lock file (0: the open was refused busy)
    };
    DeviceAccess(State state_ = Usable, QString group_ = {}, QString user_ = {}, qint64 pid_ = 0)
        : state(state_), group(std::move(group_)), user(std::move(user_)), pid(pid_)
    {
    }

    State state;
    QString group;
    QString user;
    qint64 pid;

    bool operator==(const DeviceAccess&) const = default;
};

// How the system is asked. Tests replace the access check (a test runs as a
// user whom nothing refuses) and the lock folders.
struct AccessSystem {
    // access(2) with R_OK | W_OK: 0, or the errno.
    std::function<int(const QString& path)> readWrite;
    // Where lock files "LCK..<name>" of serial devices are kept.
    QStringList lockFolders;

    static AccessSystem real();
};

DeviceAccess checkAccess(const QString& devicePath, const AccessSystem& system = AccessSystem::real());

// The name of a device's lock file as the serial port writes it:
// "/dev/ttyUSB0" → "LCK..ttyUSB0", "/dev/pts/3" → "LCK..pts_3".
QString lockFileName(const QString& devicePath);

// The process named by the lock file of the device when it still runs, else 0.
qint64 lockOwner(const QString& devicePath, const QStringList& lockFolders);

// This user's login name, and the name of the group of a device node (its
// number when the group has no name; empty when the node is missing).
QString userName();
QString groupOf(const QString& devicePath);

} // namespace orvane::commissioning
