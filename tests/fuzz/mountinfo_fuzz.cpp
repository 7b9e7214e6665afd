// /proc/self/mountinfo text, as the volume list reads it.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/linux_mounts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto mounts = parse_mountinfo(std::string(reinterpret_cast<const char *>(data), size));
    for (size_t i = 1; i < mounts.size(); ++i)
        FUZZ_CHECK(mounts[i - 1].mountPoint < mounts[i].mountPoint);  // ordered, each once
    return 0;
}
