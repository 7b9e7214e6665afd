#pragma once
// The game header: the last ten bytes of the cartridge's 1 MiB bus window.

#include <cstdint>

constexpr int HEADER_BLOCK_SIZE = 1024;
constexpr int HEADER_OFFSET_IN_BLOCK = 1014;  // the ten header bytes end the block
constexpr int HEADER_SIZE = 10;
constexpr int HEADER_ROM_SIZE_BYTE = 4;
constexpr int HEADER_SAVE_TYPE_BYTE = 5;

// The largest ROM a cartridge holds (ROM size code 9).
constexpr int32_t LARGEST_ROM_BYTES = 16 * 1024 * 1024;
// The largest save a header states (save type code 0x05, 4 Mbit of SRAM).
constexpr int32_t LARGEST_SAVE_BYTES = 524288;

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

// Save memory fitted larger than its code states: the size to read, write
// and back up is the chip's, since reading a larger size of a smaller chip
// only repeats it, while reading less loses what lies past.
struct FittedSave {
    uint8_t saveTypeCode;
    int32_t fittedBytes;  // what the cartridges carry
};

extern const FittedSave FITTED_SAVES[];
extern const int FITTED_SAVE_COUNT;

// The header as it stands, as it should be, and the sizes to use.
struct CartHeader {
    HeaderFields bytes{};        // as stored
    HeaderFields fields{};       // with the corrections of a header known to be wrong
    int corrections = 0;         // the HeaderCorrection bits that changed a field
    GameInfo game;               // from fields, the save as fitted
    int32_t statedRamBytes = 0;  // the save size that fields' code states
};

// header: the ten bytes from bus 0xFFFF6 on (the last ten bytes of a ROM image).
CartHeader decode_cart_header(const uint8_t *header);

// Every header byte 0xFF: an erased flash chip, or nothing answering the bus.
bool header_is_blank(const CartHeader &header);
// Every header byte 0x00: no game's; from the slot, every data line reading
// low (a dirty contact can pull them all down).
bool header_is_zero(const CartHeader &header);

// "none", "SRAM" or "EEPROM".
const char *save_kind_name(int ramKind);
