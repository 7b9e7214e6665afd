#pragma once
// Flash chip identification and the table of chips we know.

#include <cstdint>

constexpr int FLASH_ANSWER_SIZE = 1024;

struct FlashInfo {
    int32_t sizeBytes = 0;
    int32_t speedClass = 0;  // 0 low, 1 high, 2 fast
    int32_t makerId = 0;     // set only for a chip that is not in the table
    int32_t deviceId = 0;
    bool present = false;
};

struct KnownFlashChip {
    uint8_t makerId;
    uint8_t deviceId;
    int32_t sizeBytes;
    int32_t speedClass;
};

extern const KnownFlashChip KNOWN_FLASH_CHIPS[];
extern const int KNOWN_FLASH_CHIP_COUNT;

// The table entry for a maker/device pair, or null.
const KnownFlashChip *find_known_flash_chip(int makerId, int deviceId);

// Tests a FLASH_ANSWER_SIZE-byte autoselect answer and fills info from it;
// 1 when a chip answered (known or not), 0 otherwise. On 0 only present is
// written (false).
int decode_flash_answer(const uint8_t *answer, FlashInfo &info);

// Puts the chip into autoselect mode through the device, reads the answer,
// resets the chip and decodes the answer. The device must be initialised.
// A read that delivers less than the whole answer counts as no chip.
int identify_flash(FlashInfo &info);
