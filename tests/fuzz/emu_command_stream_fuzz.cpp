// The emulator's CMD.CMD: a stream of 512-byte command sectors run against a
// cartridge.
//
// Input: byte 0 picks the cartridge (bit 0: flash, else mask ROM; bit 1: with
// save memory), byte 1 the size of the pieces the stream is written in (as the
// kernel may split a write), the rest is the stream. A whole sector whose check
// (its last two bytes) is zero gets its correct check first, so that inputs reach
// the commands instead of stopping at the check; any other check is kept as is.
#include <algorithm>
#include <vector>

#include "cartridge.h"
#include "device.h"
#include "event_log.h"
#include "fuzz_check.h"
#include "wire_check.h"

namespace {

constexpr uint32_t kRomSize = 2 * emu::kBankSize;  // small: a fresh cartridge per input stays cheap

void seal_unchecked_sectors(std::vector<uint8_t> &stream)
{
    for (size_t at = 0; at + emu::kSectorSize <= stream.size(); at += emu::kSectorSize) {
        uint8_t *sector = stream.data() + at;
        if (sector[510] == 0 && sector[511] == 0) {
            const uint16_t check = emu::crc16_xmodem(sector, 510);
            sector[510] = uint8_t(check >> 8);
            sector[511] = uint8_t(check);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    emu::Cartridge cartridge;
    if (data[0] & 1)
        cartridge.insertFlash({0x01, 0x7F, kRomSize, 2}, {});
    else
        cartridge.insertMaskRom(std::vector<uint8_t>(kRomSize, 0x5A));
    if (data[0] & 2)
        cartridge.setSram(std::vector<uint8_t>(32768, 0));
    cartridge.setEraseTime(std::chrono::milliseconds(0), false);

    emu::EventLog log;  // not opened: lines go nowhere
    emu::Device device(cartridge, log, "WSC-FUZZ", -1);
    const size_t piece = size_t(data[1]) * 8 + 1;
    std::vector<uint8_t> stream(data + 2, data + size);
    seal_unchecked_sectors(stream);

    device.truncateCommandFile();
    for (size_t at = 0; at < stream.size(); at += piece)
        device.writeCommandFile(stream.data() + at, std::min(piece, stream.size() - at), at);
    device.flushCommandFile();

    const emu::Counters &counters = device.counters();
    FUZZ_CHECK(counters.sectors == stream.size() / emu::kSectorSize);
    FUZZ_CHECK(counters.executed + counters.unknown <= counters.sectors);
    FUZZ_CHECK(device.statusFile().size() == emu::kStatusFileSize);
    return 0;
}
