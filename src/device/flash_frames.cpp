#include "device/flash_frames.h"

#include "device/channel.h"
#include "device/cipher.h"
#include "device/command_sector.h"
#include "platform/aligned_buffer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kCipheredBytes = 8;

bool is_blank(const uint8_t *chunk, int count)
{
    return std::all_of(chunk, chunk + count, [](uint8_t b) { return b == 0xFF; });
}

int program(DeviceSession &session, uint8_t operation, int chunkSize, int address, const uint8_t *source, int length)
{
    const int bytes = flash_frame_bytes(length, chunkSize);
    if (bytes == 0) {
        uint8_t none[1] = {};
        send_sectors(session, none, 0);  // CMD.CMD is still created, empty
        return 0;
    }
    if (bytes < 0)
        return 0;
    // Page-aligned, so that the unbuffered write of CMD.CMD needs no copy.
    platform::AlignedBuffer frames(static_cast<size_t>(bytes), std::nothrow);
    if (!frames.data())
        return 0;
    build_flash_frames(session, frames.data(), address, source, length, chunkSize, operation);
    return send_sectors(session, frames.data(), bytes);
}

}  // namespace

int fetch_key(DeviceSession &session, uint8_t *out)
{
    uint8_t sector[SECTOR_SIZE] = {};
    put_header(sector, GROUP_DEVICE, OP_FETCH_KEY, 0, 0);
    // Without the request the status file still holds an earlier reply.
    uint8_t *reply = reply_buffer(session);
    const int delivered = reply && send_sectors(session, sector, SECTOR_SIZE) == SECTOR_SIZE
                              ? read_device_file_at(device_path(session, STATUS_FILE).c_str(), reply, REPLY_SIZE, 0)
                              : 0;
    const int fresh = std::clamp(delivered, 0, KEY_REPLY_SIZE);
    if (fresh > 0)
        std::memcpy(out, reply, static_cast<size_t>(fresh));
    std::memset(out + fresh, 0, static_cast<size_t>(KEY_REPLY_SIZE - fresh));
    return delivered;
}

int flash_frame_bytes(int length, int chunkSize)
{
    if (length <= 0 || chunkSize <= 0)
        return 0;
    const long long sectors = (static_cast<long long>(length) - 1) / chunkSize + 1;
    const long long bytes = sectors * SECTOR_SIZE;
    return bytes > 0x7FFFFFFF ? -1 : static_cast<int>(bytes);
}

void build_flash_frames(const DeviceSession &session, uint8_t *frames, int address, const uint8_t *source, int length,
                        int chunkSize, uint8_t operation)
{
    const int sectors = flash_frame_bytes(length, chunkSize) / SECTOR_SIZE;
    for (int k = 0; k < sectors; ++k) {
        uint8_t *sector = frames + static_cast<size_t>(k) * SECTOR_SIZE;
        const uint8_t *chunk = source + static_cast<size_t>(k) * chunkSize;
        const int count = std::min(chunkSize, length - k * chunkSize);
        put_header(sector, is_blank(chunk, count) ? GROUP_BLANK_CHUNK : GROUP_CARTRIDGE, operation,
                   static_cast<uint32_t>(address) + static_cast<uint32_t>(k * chunkSize), static_cast<uint16_t>(count));
        std::memcpy(sector + SECTOR_PAYLOAD, chunk, static_cast<size_t>(count));
        // Under 8 bytes the block takes in the zeros that follow the chunk.
        encipher_buffer(session, sector + SECTOR_PAYLOAD, kCipheredBytes);
    }
}

int flash_program_stable(DeviceSession &session, int address, const uint8_t *source, int length)
{
    return program(session, OP_FLASH_STABLE, FLASH_CHUNK, address, source, length);
}

int flash_program_high(DeviceSession &session, int address, const uint8_t *source, int length)
{
    return program(session, OP_FLASH_HIGH, FLASH_CHUNK, address, source, length);
}

int flash_program_fast(DeviceSession &session, int address, const uint8_t *source, int length)
{
    return program(session, OP_FLASH_FAST, FLASH_FAST_CHUNK, address, source, length);
}
