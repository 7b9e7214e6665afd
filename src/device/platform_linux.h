#pragma once
// Parts of the Linux back end that tests reach directly: the alignment audit of
// device-file accesses, and the volume listing over a chosen sysfs and udev tree.

#include <string>
#include <vector>

#include "platform.h"

namespace platform {

// Every pread/pwrite that the back end issues on a device file is checked for
// 512-byte alignment of offset, length and memory, whether or not the file
// system enforces it (FUSE does not).
struct DeviceAccessAudit {
    long accesses = 0;
    long misaligned = 0;
};
DeviceAccessAudit device_access_audit();
void reset_device_access_audit();

// The volumes of a mountinfo text, with removability read under sysRoot ("/sys")
// and labels under byLabelDir ("/dev/disk/by-label"). list_volumes() is this
// over the live system.
std::vector<Volume> volumes_from(const std::string &mountinfoText, const std::string &sysRoot,
                                 const std::string &byLabelDir);

} // namespace platform
