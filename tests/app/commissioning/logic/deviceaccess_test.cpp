// The state of a device for this user, from the node, the access check and
// the lock folders: missing, refused with the group and the fix, held by a
// live process, usable when a lock file's process is gone.

#include "../commissioningtesting.h"

#include "commissioning/logic/commissioningtexts.h"
#include "commissioning/logic/deviceaccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace orvane::commissioning {
namespace {

// A device node every machine has, that nothing locks.
const QString kNode = QStringLiteral("/dev/null");

AccessSystem refusing(int error, const QStringList& lockFolders = {})
{
    return {[error](const QString&) { return error; }, lockFolders};
}

void writeLock(const QString& folder, const QString& device, const QByteArray& content)
{
    QFile file(folder + u'/' + lockFileName(device));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(DeviceAccess, StatesAndTheirTexts)
{
    QTemporaryDir locks;
    writeLock(locks.path(), kNode, QByteArray::number(qint64(::getpid())).rightJustified(10, ' ') + "\nOrvane\nhost\n");

    EXPECT_EQ(checkAccess(QStringLiteral("/dev/no-such-serial-device"), refusing(0)).state, DeviceAccess::Missing);

    const DeviceAccess denied = checkAccess(kNode, refusing(EACCES));
    EXPECT_EQ(denied.state, DeviceAccess::PermissionDenied);
    EXPECT_EQ(denied.group, groupOf(kNode));
    EXPECT_EQ(denied.user, userName());
    EXPECT_FALSE(denied.group.isEmpty());
    EXPECT_EQ(accessText(denied, true),
              QStringLiteral("permission denied: the device belongs to the group \"%1\". Fix: sudo usermod -aG %1 %2, "
                             "then log out and in again")
                  .arg(denied.group, denied.user));
    EXPECT_EQ(accessText(denied, false),
              QStringLiteral("权限不足：设备属于 \"%1\" 组。解决：sudo usermod -aG %1 %2，然后注销并重新登录")
                  .arg(denied.group, denied.user));

    const DeviceAccess held = checkAccess(kNode, refusing(0, {locks.path()}));
    EXPECT_EQ(held, DeviceAccess(DeviceAccess::InUse, {}, {}, ::getpid()));
    EXPECT_EQ(accessText(held, true), QStringLiteral("in use by process %1").arg(::getpid()));
    EXPECT_EQ(accessText(held, false), QStringLiteral("被进程 %1 占用").arg(::getpid()));
    EXPECT_EQ(accessText(DeviceAccess(DeviceAccess::InUse), true), QStringLiteral("in use by another program"));
}

TEST(DeviceAccess, LockOfAProcessThatIsGoneHoldsNothing)
{
    QTemporaryDir locks;
    // Beyond the kernel's largest pid: no such process.
    writeLock(locks.path(), kNode, "4194399\n");
    EXPECT_EQ(checkAccess(kNode, refusing(0, {locks.path()})).state, DeviceAccess::Usable);
    writeLock(locks.path(), kNode, "garbage");
    EXPECT_EQ(checkAccess(kNode, refusing(0, {locks.path()})).state, DeviceAccess::Usable);
}

TEST(DeviceAccess, LockFileNamesAsTheSerialPortWritesThem)
{
    EXPECT_EQ(lockFileName(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("LCK..ttyUSB0"));
    EXPECT_EQ(lockFileName(QStringLiteral("/dev/pts/3")), QStringLiteral("LCK..pts_3"));
}

} // namespace
} // namespace orvane::commissioning
