#pragma once
// Parts of the Windows back end that tests reach directly: the alignment audit
// of unbuffered device-file reads (the same as the Linux back end's).

#include "platform.h"

namespace platform {

// Every unbuffered ReadFile that the back end issues is checked for 512-byte
// alignment of offset, length and memory, whether or not the system enforces
// it (wine does not).
struct DeviceAccessAudit {
    long accesses = 0;
    long misaligned = 0;
};
DeviceAccessAudit device_access_audit();
void reset_device_access_audit();

} // namespace platform
