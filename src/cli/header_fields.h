#pragma once
// All ten bytes of the game header at the end of a ROM, with the sizes they
// state, and the header checksum check of a dump.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game_header.h"

// The ten bytes as they stand, and the sizes their two codes state.
struct CartHeader {
    HeaderFields bytes{};
    GameInfo game;
};

// header: the ten bytes from bus 0xFFFF6 on (the last ten bytes of a ROM image).
CartHeader read_cart_header(const uint8_t *header);

// "none", "SRAM" or "EEPROM".
const char *save_kind_name(int ramKind);

// The 16-bit wrapping sum that the header's checksum holds.
uint16_t add_to_header_sum(uint16_t sum, const uint8_t *data, size_t length);

struct ChecksumVerdict {
    enum Kind { Ok, Mismatch, NotChecked } kind = NotChecked;
    uint16_t stored = 0;
    uint16_t computed = 0;
    std::string reason;       // why it was not checked
};

// dumpSize: bytes in the dump; romBytes: the ROM size its header states (0:
// none); computed: the sum over the last romBytes bytes of the dump except
// the final two, where the game sits when the dump is larger than the game.
ChecksumVerdict judge_header_checksum(long long dumpSize, int romBytes, uint16_t stored,
                                      uint16_t computed);

// "OK", "MISMATCH (stored 0x1234, computed 0x5678)" or "not checked (<reason>)".
std::string verdict_text(const ChecksumVerdict &verdict);
