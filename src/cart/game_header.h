#pragma once
// The game header: the last ten bytes of the cartridge's 1 MiB bus window.

#include <cstdint>

constexpr int HEADER_BLOCK_SIZE = 1024;
constexpr int HEADER_OFFSET_IN_BLOCK = 1014;  // the ten header bytes end the block
constexpr int HEADER_SIZE = 10;
constexpr int HEADER_ROM_SIZE_BYTE = 4;
constexpr int HEADER_SAVE_TYPE_BYTE = 5;

enum RamKind { RAM_NONE = 0, RAM_SRAM = 1, RAM_EEPROM = 2 };

struct GameInfo {
    int32_t romBytes = 0;  // 0 when the ROM size code is unknown
    int32_t ramBytes = 0;
    int32_t ramKind = RAM_NONE;
};

// header: the ten bytes from bus 0xFFFF6 on. Writes all three fields.
void decode_header(const uint8_t *header, GameInfo &info);

// The ten bytes, each field as it is stored.
struct HeaderFields {
    uint8_t publisherId;
    uint8_t colorFlag;  // 0 mono, 1 Color
    uint8_t gameId;
    uint8_t version;
    uint8_t romSizeCode;
    uint8_t saveTypeCode;
    uint8_t flags;
    uint8_t mapper;
    uint16_t checksum;  // stored little-endian in the last two bytes
};

HeaderFields split_header(const uint8_t *header);

// The ten bytes as they stand, and the sizes their two codes state.
struct CartHeader {
    HeaderFields bytes{};
    GameInfo game;
};

// header: the ten bytes from bus 0xFFFF6 on (the last ten bytes of a ROM image).
CartHeader decode_cart_header(const uint8_t *header);

// Every header byte 0xFF: an erased flash chip, or nothing answering the bus.
bool header_is_blank(const CartHeader &header);

// "none", "SRAM" or "EEPROM".
const char *save_kind_name(int ramKind);
