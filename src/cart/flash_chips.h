#pragma once
// Flash chip identification and the table of chips we know.

#include <cstdint>

constexpr int FLASH_ANSWER_SIZE = 1024;

// How fast a chip takes program frames; chooses the frame kind under burn type FAST.
enum FlashSpeedClass { FLASH_LOW_SPEED = 0, FLASH_HIGH_SPEED = 1, FLASH_FAST_SPEED = 2 };

struct FlashInfo {
    int32_t sizeBytes = 0;
    int32_t speedClass = FLASH_LOW_SPEED;
    int32_t makerId = 0;     // set only for a chip that is not in the table
    int32_t deviceId = 0;
    bool present = false;
};

struct KnownFlashChip {
    uint8_t makerId;
    uint8_t deviceId;
    int32_t sizeBytes;
    FlashSpeedClass speedClass;
    const char *maker;  // JEDEC JEP106 name
    const char *part;
};

extern const KnownFlashChip KNOWN_FLASH_CHIPS[];
extern const int KNOWN_FLASH_CHIP_COUNT;

// The table entry for a maker/device pair, or null.
const KnownFlashChip *find_known_flash_chip(int makerId, int deviceId);

// What one autoselect exchange found: the ids as read, known chip or not,
// and the table's row for them.
struct FlashChip {
    bool present = false;  // a chip answered and its answer passed the test
    int makerId = 0;
    int deviceId = 0;
    const KnownFlashChip *known = nullptr;
};

// Tests a FLASH_ANSWER_SIZE-byte autoselect answer.
FlashChip decode_flash_chip(const uint8_t *answer);

// Puts the chip into autoselect mode through the device, reads the answer,
// resets the chip and decodes the answer. The device must be initialised.
// A read that delivers less than the whole answer counts as no chip. The ROM
// bank register is left at 0xFF.
FlashChip read_flash_chip();

// The FlashInfo view of a chip: 1 when present, 0 otherwise. On 0 only
// present is written (false); the ids are written only for a chip outside
// the table.
int flash_info_of(const FlashChip &chip, FlashInfo &info);

// decode_flash_chip then flash_info_of.
int decode_flash_answer(const uint8_t *answer, FlashInfo &info);

// read_flash_chip then flash_info_of.
int identify_flash(FlashInfo &info);
