#pragma once
// The part of the Linux back end that tests reach directly: the volume listing
// over a chosen sysfs and udev tree.

#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// The volumes of a mountinfo text, with removability read under sysRoot ("/sys")
// and labels under byLabelDir ("/dev/disk/by-label"). list_volumes() is this
// over the live system.
std::vector<Volume> volumes_from(const std::string &mountinfoText, const std::string &sysRoot,
                                 const std::string &byLabelDir);

}  // namespace platform
