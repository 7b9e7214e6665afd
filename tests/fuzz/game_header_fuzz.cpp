// The ten header bytes at the end of a ROM: the sizes they state and the record
// of all ten.
#include <algorithm>
#include <memory>

#include "cart/game_header.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < HEADER_SIZE)
        return 0;
    // Exactly ten bytes on the heap: a read past them is caught.
    const std::unique_ptr<uint8_t[]> header(new uint8_t[HEADER_SIZE]);
    std::copy(data, data + HEADER_SIZE, header.get());

    GameInfo info;
    decode_header(header.get(), info);
    FUZZ_CHECK(info.romBytes >= 0 && info.romBytes % 65536 == 0);
    FUZZ_CHECK((info.ramKind == RAM_NONE) == (info.ramBytes == 0));

    split_header(header.get());
    return 0;
}
