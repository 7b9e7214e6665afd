// A /dev/disk/by-label name with udev's \xNN escapes.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/linux_mounts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string name(reinterpret_cast<const char *>(data), size);
    FUZZ_CHECK(decode_udev_label(name).size() <= name.size());
    return 0;
}
