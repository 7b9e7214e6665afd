// Bytes from outside (the device's firmware id, a volume label, a file name)
// made safe for one line of output.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "text/line_safe_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    const std::string text = line_safe_text(reinterpret_cast<const char *>(data), size);
    FUZZ_CHECK(text.size() >= size && text.size() <= 4 * size);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        FUZZ_CHECK(c >= 0x20 && c != 0x7F);  // no C0 control or DEL reaches a terminal
        FUZZ_CHECK(!(c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0));  // nor C1
    }
    // What comes out is valid UTF-8 without controls: safe already, kept as it is.
    FUZZ_CHECK(line_safe_text(text) == text);
    return 0;
}
