// The value of the CLI's --size, as a ROM size and as a save size.
#include <QString>

#include "cli/size_argument.h"
#include "fuzz_check.h"

namespace {

void check(const SizeArgument &size)
{
    if (!size.ok) {
        FUZZ_CHECK(!size.error.isEmpty());
        return;
    }
    if (size.automatic)
        FUZZ_CHECK(size.bytes == 0);
    else
        FUZZ_CHECK(size.bytes >= 1 && size.bytes <= 16 * 1024 * 1024);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const SizeArgument rom = parse_rom_size(text);
    check(rom);
    if (rom.ok && !rom.automatic)
        FUZZ_CHECK(rom.bytes % 65536 == 0);  // a dump is whole banks
    check(parse_save_size(text));
    return 0;
}
