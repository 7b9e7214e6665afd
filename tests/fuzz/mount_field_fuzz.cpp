// One mountinfo field with the kernel's octal escapes.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/linux_mounts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string field(reinterpret_cast<const char *>(data), size);
    FUZZ_CHECK(unescape_mount_field(field).size() <= field.size());
    return 0;
}
