/*
 * Tells whether this user can use a device node without opening it. checkAccess first stats the
 * node, then asks the access check for read and write, then looks for a live process named in a
 * serial lock file, and returns at the first of these that fails. So a node that is both refused
 * and locked reports PermissionDenied. AccessSystem carries the access check and the lock folders;
 * real() binds them to access(2) and the usual lock directories.
 */
#include "deviceaccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::commissioning {
namespace {

// Only this many bytes of a lock file are read, and only their first line is parsed as text.
constexpr qint64 kLockFileLimit = 128; // a pid in text, a program and a host name

// Signal 0 only tests whether the process exists. A pid of 0 or less, which pidInLockFile returns
// for "none", never counts as running.
bool processRuns(qint64 pid)
{
    // EPERM: it runs, under another user.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// The lock file holds the pid as text (the serial port and uucp write it so)
// or, in old files, as a binary int.
qint64 pidInLockFile(const QString& path)
{
    QFile file(path);
    // A lock file that is absent or unreadable gives 0, which means no holder.
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.read(kLockFileLimit);
    bool ok = false;
    // The first line, trimmed: "     1234\n" gives 1234.
    const qint64 pid = bytes.split('\n').value(0).trimmed().toLongLong(&ok);
    if (ok)
        return pid;
    // Text that does not parse is read as a native int only when exactly that many bytes came;
    // anything else gives 0.
    if (bytes.size() == sizeof(int)) {
        int binary = 0;
        std::memcpy(&binary, bytes.constData(), sizeof binary);
        return binary;
    }
    return 0;
}

} // namespace

AccessSystem AccessSystem::real()
{
    return {[](const QString& path) {
                // errno is read straight after the failed call, before anything can overwrite it.
                return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0 ? 0 : errno;
            },
            {QStringLiteral("/var/lock"), QStringLiteral("/run/lock"), QStringLiteral("/tmp"), QStringLiteral("/var/tmp")}};
}

QString lockFileName(const QString& devicePath)
{
    // "/dev/ttyUSB0" keeps "ttyUSB0"; a path outside /dev keeps only its file name.
    QString name = devicePath.startsWith(QLatin1String("/dev/")) ? devicePath.mid(5) : QFileInfo(devicePath).fileName();
    name.replace(u'/', u'_');
    return QStringLiteral("LCK..") + name;
}

qint64 lockOwner(const QString& devicePath, const QStringList& lockFolders)
{
    const QString name = lockFileName(devicePath);
    // Folders are tried in order and the first live pid wins; a lock file whose pid is dead is
    // passed over.
    for (const QString& folder : lockFolders) {
        const qint64 pid = pidInLockFile(QDir(folder).filePath(name));
        if (processRuns(pid))
            return pid;
    }
    return 0;
}

QString userName()
{
    // Without a passwd entry, the numeric uid stands in for the name.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_name != nullptr)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(::getuid());
}

QString groupOf(const QString& devicePath)
{
    struct stat node {};
    if (::stat(QFile::encodeName(devicePath).constData(), &node) != 0)
        return {};
    if (const group* entry = ::getgrgid(node.st_gid); entry != nullptr && entry->gr_name != nullptr)
        return QString::fromLocal8Bit(entry->gr_name);
    return QString::number(node.st_gid);
}

DeviceAccess checkAccess(const QString& devicePath, const AccessSystem& system)
{
    struct stat node {};
    if (devicePath.isEmpty() || ::stat(QFile::encodeName(devicePath).constData(), &node) != 0)
        return {DeviceAccess::Missing};
    // Only EACCES and EPERM count as refused; any other error goes on to the lock check.
    if (const int error = system.readWrite(devicePath); error == EACCES || error == EPERM)
        return {DeviceAccess::PermissionDenied, groupOf(devicePath), userName()};
    // The canonical path resolves a link to the node it points to, so the lock name comes from the
    // node's own name.
    if (const qint64 pid = lockOwner(QFileInfo(devicePath).canonicalFilePath(), system.lockFolders); pid != 0)
        return {DeviceAccess::InUse, {}, {}, pid};
    return {};
}

} // namespace orvane::commissioning
