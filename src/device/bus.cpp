#include "bus.h"

#include "channel.h"
#include "command_sector.h"

#include <algorithm>
#include <cstring>

namespace {

int send_single(uint8_t operation, int address, uint16_t length, int value = -1)
{
    uint8_t sector[SECTOR_SIZE] = {};
    put_header(sector, GROUP_CARTRIDGE, operation, static_cast<uint32_t>(address), length);
    if (value >= 0) {
        sector[SECTOR_PAYLOAD] = static_cast<uint8_t>(value & 0xFF);
        sector[SECTOR_PAYLOAD + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
    return send_sectors(sector, SECTOR_SIZE);
}

} // namespace

int write_io(int address, int value)
{
    return send_single(OP_WRITE_IO, address, 2, value & 0xFFFF);
}

int write_bus(int address, int value)
{
    return send_single(OP_WRITE_BUS, address, 2, value & 0xFFFF);
}

int read_word(int address)
{
    send_single(OP_READ_WORD, address, 2);
    // A failed reply read leaves the word at 0, never at bytes of an earlier reply.
    uint8_t word[2] = {0, 0};
    read_status(0, word, 2);
    return word[0] + 256 * word[1];
}

int read_block_piece(int address, uint8_t *destination, int length)
{
    if (length < 0 || length > 0xFFFF) return 0;
    send_single(OP_READ_BLOCK, address, static_cast<uint16_t>(length));
    return read_status(0, destination, length);
}

int read_block(int address, uint8_t *destination, int length)
{
    int total = 0;
    for (int offset = 0; offset < length; offset += BLOCK_PIECE) {
        const int piece = std::min(BLOCK_PIECE, length - offset);
        const int delivered = read_block_piece(address + offset, destination + offset, piece);
        // A short reply read returns up to 1024 for a smaller piece: count what the piece got.
        total += std::min(delivered, piece);
        if (delivered < piece) break;  // the rest would be read from a device that just failed
    }
    return total;
}

int write_sram_frames(int address, const uint8_t *source, int length)
{
    if (length <= 0) {
        uint8_t none[1] = {};
        send_sectors(none, 0);  // CMD.CMD is still created, empty
        return 0;
    }
    const size_t chunks = (static_cast<size_t>(length) - 1) / SRAM_CHUNK + 1;
    const size_t bytes = chunks * SECTOR_SIZE;
    if (bytes > 0x7FFFFFFF) return 0;
    FrameBuffer frames = allocate_frames(bytes);
    if (!frames) return 0;
    for (size_t k = 0; k < chunks; ++k) {
        uint8_t *sector = frames.get() + k * SECTOR_SIZE;
        const int count = std::min<int>(SRAM_CHUNK, length - static_cast<int>(k) * SRAM_CHUNK);
        put_header(sector, GROUP_CARTRIDGE, OP_WRITE_SRAM, static_cast<uint32_t>(address) + SRAM_CHUNK * k,
                   static_cast<uint16_t>(count));
        std::memcpy(sector + SECTOR_PAYLOAD, source + k * SRAM_CHUNK, static_cast<size_t>(count));
    }
    return send_sectors(frames.get(), static_cast<int>(bytes));
}
