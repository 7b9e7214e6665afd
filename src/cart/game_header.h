#pragma once
// Decoding the game header's ROM size and save type codes.

#include <cstdint>

constexpr int HEADER_BLOCK_SIZE = 1024;
constexpr int HEADER_OFFSET_IN_BLOCK = 1014;  // the ten header bytes end the block
constexpr int HEADER_SIZE = 10;

enum RamKind { RAM_NONE = 0, RAM_SRAM = 1, RAM_EEPROM = 2 };

struct GameInfo {
    int32_t romBytes = 0;
    int32_t ramBytes = 0;
    int32_t ramKind = RAM_NONE;
};

// header: the ten bytes from bus 0xFFFF6 on.
void decode_header(const uint8_t *header, GameInfo &info);
