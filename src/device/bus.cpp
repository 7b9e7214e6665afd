#include "device/bus.h"

#include "device/channel.h"
#include "device/command_sector.h"
#include "platform/aligned_buffer.h"

#include <algorithm>
#include <cstring>

namespace {

int send_single(DeviceSession &session, uint8_t operation, int address, uint16_t length, int value = -1)
{
    uint8_t sector[SECTOR_SIZE] = {};
    put_header(sector, GROUP_CARTRIDGE, operation, static_cast<uint32_t>(address), length);
    if (value >= 0) {
        sector[SECTOR_PAYLOAD] = static_cast<uint8_t>(value & 0xFF);
        sector[SECTOR_PAYLOAD + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
    return send_sectors(session, sector, SECTOR_SIZE);
}

}  // namespace

int write_io(DeviceSession &session, int address, int value)
{
    return send_single(session, OP_WRITE_IO, address, 2, value & 0xFFFF);
}

int write_bus(DeviceSession &session, int address, int value)
{
    return send_single(session, OP_WRITE_BUS, address, 2, value & 0xFFFF);
}

bool read_word(DeviceSession &session, int address, int &word)
{
    // Without the command the status file still holds an earlier reply.
    if (send_single(session, OP_READ_WORD, address, 2) != SECTOR_SIZE)
        return false;
    uint8_t bytes[2];
    if (read_status(session, 0, bytes, 2) < 2)
        return false;
    word = bytes[0] + 256 * bytes[1];
    return true;
}

int read_word(DeviceSession &session, int address)
{
    // A failure gives 0, never bytes of an earlier reply.
    int word = 0;
    return read_word(session, address, word) ? word : 0;
}

int read_block_piece(DeviceSession &session, int address, uint8_t *destination, int length)
{
    if (length < 0 || length > 0xFFFF)
        return 0;
    if (send_single(session, OP_READ_BLOCK, address, static_cast<uint16_t>(length)) != SECTOR_SIZE)
        return 0;
    return read_status(session, 0, destination, length);
}

int read_block(DeviceSession &session, int address, uint8_t *destination, int length)
{
    int total = 0;
    for (int offset = 0; offset < length; offset += BLOCK_PIECE) {
        const int piece = std::min(BLOCK_PIECE, length - offset);
        const int delivered = read_block_piece(session, address + offset, destination + offset, piece);
        // A short reply read returns up to 1024 for a smaller piece: count what the piece got.
        total += std::min(delivered, piece);
        if (delivered < piece)
            break;  // the rest would be read from a device that just failed
    }
    return total;
}

int write_sram_frames(DeviceSession &session, int address, const uint8_t *source, int length)
{
    if (length <= 0) {
        uint8_t none[1] = {};
        send_sectors(session, none, 0);  // CMD.CMD is still created, empty
        return 0;
    }
    const size_t chunks = (static_cast<size_t>(length) - 1) / SRAM_CHUNK + 1;
    const size_t bytes = chunks * SECTOR_SIZE;
    if (bytes > 0x7FFFFFFF)
        return 0;
    // Page-aligned, so that the unbuffered write of CMD.CMD needs no copy.
    platform::AlignedBuffer frames(bytes, std::nothrow);
    if (!frames.data())
        return 0;
    for (size_t k = 0; k < chunks; ++k) {
        uint8_t *sector = frames.data() + k * SECTOR_SIZE;
        const int count = std::min<int>(SRAM_CHUNK, length - static_cast<int>(k) * SRAM_CHUNK);
        put_header(sector, GROUP_CARTRIDGE, OP_WRITE_SRAM, static_cast<uint32_t>(address) + SRAM_CHUNK * k,
                   static_cast<uint16_t>(count));
        std::memcpy(sector + SECTOR_PAYLOAD, source + k * SRAM_CHUNK, static_cast<size_t>(count));
    }
    return send_sectors(session, frames.data(), static_cast<int>(bytes));
}
