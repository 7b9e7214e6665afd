/*
 * Turns the ten header bytes into fields, sizes and a save kind. decode_cart_header is the full
 * path: it splits the bytes, corrects the fields, looks up the sizes from the corrected codes and
 * finally raises the save size to what is fitted. decode_header takes the short path, straight
 * from the raw codes to the sizes. The blank and zero tests look at the stored bytes, before
 * correction.
 */
#include "cart/game_header.h"

#include <initializer_list>

#include "cart/header_corrections.h"

namespace {

// The ROM size code is the index, so the order matters: code 3 gives 1048576 bytes.
const int32_t ROM_BYTES_BY_CODE[] = {
    131072, 262144, 524288, 1048576, 2097152, 3145728, 4194304, 6291456, 8388608, LARGEST_ROM_BYTES,
};
const int ROM_CODE_COUNT = sizeof(ROM_BYTES_BY_CODE) / sizeof(ROM_BYTES_BY_CODE[0]);

struct SaveType {
    uint8_t code;
    int32_t bytes;
    int32_t kind;
};

// The EEPROM codes do not rise with the size: 0x50 is smaller than 0x20.
constexpr SaveType SAVE_TYPES[] = {
    {0x01, 8192, RAM_SRAM},   {0x02, 32768, RAM_SRAM}, {0x03, 131072, RAM_SRAM}, {0x04, 262144, RAM_SRAM},
    {0x05, 524288, RAM_SRAM}, {0x10, 128, RAM_EEPROM}, {0x20, 2048, RAM_EEPROM}, {0x50, 1024, RAM_EEPROM},
};

// Evaluated at compile time, so adding a larger save type without raising LARGEST_SAVE_BYTES stops
// the build.
constexpr int32_t largest_save_type()
{
    int32_t largest = 0;
    for (const SaveType &type : SAVE_TYPES)
        largest = type.bytes > largest ? type.bytes : largest;
    return largest;
}
static_assert(largest_save_type() == LARGEST_SAVE_BYTES, "LARGEST_SAVE_BYTES is the largest save type's size");

void decode_codes(int romCode, int saveCode, GameInfo &info)
{
    // Code 9 is the last in the table; from 10 up the size is 0, which callers read as unknown.
    // Codes come from unsigned bytes, so the index is never negative.
    info.romBytes = romCode < ROM_CODE_COUNT ? ROM_BYTES_BY_CODE[romCode] : 0;

    // Cleared first, so a code outside the table, such as 0x00, leaves no save rather than what
    // info held before.
    info.ramBytes = 0;
    info.ramKind = RAM_NONE;
    for (const SaveType &type : SAVE_TYPES) {
        if (type.code == saveCode) {
            info.ramBytes = type.bytes;
            info.ramKind = type.kind;
            break;
        }
    }
}

}  // namespace

// Code 0x01 states 64 Kbit, but the boards of every cartridge with it that
// has been surveyed carry a 256 Kbit chip, and at least one game keeps data
// past the stated size (it wipes its save when that data is missing).
const FittedSave FITTED_SAVES[] = {
    {0x01, 32768},
};
const int FITTED_SAVE_COUNT = sizeof(FITTED_SAVES) / sizeof(FITTED_SAVES[0]);

void decode_header(const uint8_t *header, GameInfo &info)
{
    // Neither corrections nor fitted sizes are applied here: code 0x01 gives 8192 bytes, where
    // decode_cart_header gives 32768.
    decode_codes(header[HEADER_ROM_SIZE_BYTE], header[HEADER_SAVE_TYPE_BYTE], info);
}

HeaderFields split_header(const uint8_t *header)
{
    HeaderFields fields;
    fields.publisherId = header[0];
    fields.colorFlag = header[1];
    fields.gameId = header[2];
    fields.version = header[3];
    fields.romSizeCode = header[HEADER_ROM_SIZE_BYTE];
    fields.saveTypeCode = header[HEADER_SAVE_TYPE_BYTE];
    fields.flags = header[6];
    fields.mapper = header[7];
    // Low byte first: 0xED followed by 0x8E makes 0x8EED.
    fields.checksum = static_cast<uint16_t>(header[8] | (header[9] << 8));
    return fields;
}

CartHeader decode_cart_header(const uint8_t *header)
{
    CartHeader h;
    h.bytes = split_header(header);
    h.fields = corrected_fields(h.bytes, h.corrections);
    decode_codes(h.fields.romSizeCode, h.fields.saveTypeCode, h.game);
    // Must be taken before the loop below replaces ramBytes, or the stated size would be lost.
    h.statedRamBytes = h.game.ramBytes;
    for (int i = 0; i < FITTED_SAVE_COUNT; ++i)
        if (FITTED_SAVES[i].saveTypeCode == h.fields.saveTypeCode)
            h.game.ramBytes = FITTED_SAVES[i].fittedBytes;
    return h;
}

const char *save_kind_name(int ramKind)
{
    switch (ramKind) {
    case RAM_SRAM:
        return "SRAM";
    case RAM_EEPROM:
        return "EEPROM";
    default:
        return "none";
    }
}

namespace {

bool every_header_byte_is(const CartHeader &header, uint8_t value)
{
    const HeaderFields &h = header.bytes;
    // The checksum is split back into its two bytes, so that all ten are tested.
    for (uint8_t byte : {h.publisherId, h.colorFlag, h.gameId, h.version, h.romSizeCode, h.saveTypeCode, h.flags,
                         h.mapper, uint8_t(h.checksum), uint8_t(h.checksum >> 8)})
        if (byte != value)
            return false;
    return true;
}

}  // namespace

bool header_is_blank(const CartHeader &header)
{
    return every_header_byte_is(header, 0xFF);
}

bool header_is_zero(const CartHeader &header)
{
    return every_header_byte_is(header, 0x00);
}
