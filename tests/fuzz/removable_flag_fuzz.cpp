// The text of a sysfs "removable" attribute.
#include <cstdint>
#include <string>

#include "platform/linux_mounts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    parse_removable_flag(std::string(reinterpret_cast<const char *>(data), size));
    return 0;
}
