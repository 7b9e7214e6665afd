// The firmware id bytes read from the device, escaped before they are printed.
#include <string>

#include "discovery.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    const std::string text = escape_firmware_id(data, int(size));
    FUZZ_CHECK(text.size() >= size && text.size() <= 4 * size);
    for (const char c : text)
        FUZZ_CHECK(c >= 0x20 && c < 0x7F);  // nothing reaches a terminal raw
    return 0;
}
