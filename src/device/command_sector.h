#pragma once
// Filling in the fields of a command sector (magic and check are stamped on send).

#include <cstddef>
#include <cstdint>

constexpr uint8_t GROUP_CARTRIDGE = 0x0A;
constexpr uint8_t GROUP_DEVICE = 0xF0;
constexpr uint8_t GROUP_BLANK_CHUNK = 0x00;

constexpr uint8_t OP_INITIALISE = 0x01;
constexpr uint8_t OP_READ_BLOCK = 0x04;
constexpr uint8_t OP_FETCH_KEY = 0x04;  // in the device group
constexpr uint8_t OP_READ_WORD = 0x05;
constexpr uint8_t OP_WRITE_SRAM = 0x06;
constexpr uint8_t OP_WRITE_BUS = 0x07;
constexpr uint8_t OP_WRITE_IO = 0x09;
constexpr uint8_t OP_FLASH_STABLE = 0x0A;
constexpr uint8_t OP_FLASH_HIGH = 0x0B;
constexpr uint8_t OP_FLASH_FAST = 0x0C;

constexpr int SECTOR_PAYLOAD = 9;  // first payload byte

inline void put_header(uint8_t *sector, uint8_t group, uint8_t operation, uint32_t address, uint16_t length)
{
    sector[1] = group;
    sector[2] = operation;
    for (int i = 0; i < 4; ++i)
        sector[3 + i] = static_cast<uint8_t>(address >> (8 * i));
    sector[7] = static_cast<uint8_t>(length & 0xFF);
    sector[8] = static_cast<uint8_t>(length >> 8);
}
