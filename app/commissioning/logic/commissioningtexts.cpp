/*
 * Turns a device's access state into the State column text, filling in the group and user for a
 * denied permission and the process id when the device is in use.
 */
#include "commissioningtexts.h"

namespace orvane::commissioning {

QString accessText(const DeviceAccess& access, bool english)
{
    switch (access.state) {
    case DeviceAccess::Usable:
        return texts::kUsable.in(english);
    case DeviceAccess::Missing:
        return texts::kMissing.in(english);
    case DeviceAccess::PermissionDenied:
        return texts::kPermissionDenied.in(english).arg(access.group, access.user);
    case DeviceAccess::InUse:
        return access.pid != 0 ? texts::kInUseByProcess.in(english).arg(access.pid) : texts::kInUse.in(english);
    }
    return {};
}

} // namespace orvane::commissioning
