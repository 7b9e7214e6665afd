// CRC-16/XMODEM (polynomial 0x1021, initial 0, no reflection, no final XOR),
// sliced sixteen bytes at a time: the check runs over every sector sent, and
// whole 64 KiB banks are framed at a time.

#include "channel.h"

#include <array>

namespace {

constexpr int kSlices = 16;
using Tables = std::array<std::array<uint16_t, 256>, kSlices>;

// tables[k][x]: the register after byte x followed by k zero bytes.
constexpr Tables make_tables()
{
    Tables t{};
    for (int x = 0; x < 256; ++x) {
        uint16_t crc = static_cast<uint16_t>(x << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        t[0][x] = crc;
    }
    for (int k = 1; k < kSlices; ++k)
        for (int x = 0; x < 256; ++x)
            t[k][x] = static_cast<uint16_t>((t[k - 1][x] << 8) ^ t[0][t[k - 1][x] >> 8]);
    return t;
}

constexpr Tables kTables = make_tables();

} // namespace

uint16_t sector_crc(const uint8_t *data, int length)
{
    if (length <= 2) return 0;
    const uint8_t *p = data;
    const uint8_t *end = data + (length - 2);
    unsigned crc = 0;
    for (; end - p >= kSlices; p += kSlices) {
        unsigned c = 0;
        c ^= kTables[15][p[0] ^ (crc >> 8)];
        c ^= kTables[14][p[1] ^ (crc & 0xFF)];
        for (int i = 2; i < kSlices; ++i) c ^= kTables[kSlices - 1 - i][p[i]];
        crc = c;
    }
    for (; p < end; ++p) crc = ((crc << 8) ^ kTables[0][((crc >> 8) ^ *p) & 0xFF]) & 0xFFFF;
    return static_cast<uint16_t>(crc);
}
