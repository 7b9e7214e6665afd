#pragma once
// Game headers known to be wrong, keyed by their checksum, and what each
// should have said.

#include <cstdint>

#include "cart/game_header.h"

// What a known wrong header gets right; bits, so that one header may need several.
enum HeaderCorrection {
    CORRECTED_SAVE_TYPE = 1,           // save type 0x02 (SRAM 256 Kbit)
    CORRECTED_COLOUR = 2,              // a colour game without the colour flag
    CORRECTED_PUBLISHER_AND_GAME = 4,  // publisher 0x01, game id 0x30
};

struct KnownWrongHeader {
    uint16_t checksum;
    HeaderCorrection correction;
};

extern const KnownWrongHeader KNOWN_WRONG_HEADERS[];
extern const int KNOWN_WRONG_HEADER_COUNT;

// The values a correction puts in place.
constexpr uint8_t CORRECT_SAVE_TYPE_CODE = 0x02;
constexpr uint8_t CORRECT_PUBLISHER_ID = 0x01;
constexpr uint8_t CORRECT_GAME_ID = 0x30;

// stored with the corrections its checksum calls for; applied gets the bits
// of those that changed a field (a header already right needs none).
HeaderFields corrected_fields(const HeaderFields &stored, int &applied);
