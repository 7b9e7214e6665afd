#pragma once
// Flash chip identification and the table of chips we know.

#include <cstdint>

class DeviceSession;

constexpr int FLASH_ANSWER_SIZE = 1024;

// How fast a chip takes program frames; chooses the frame kind under burn type FAST.
enum FlashSpeedClass { FLASH_LOW_SPEED = 0, FLASH_HIGH_SPEED = 1, FLASH_FAST_SPEED = 2 };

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

    // 0 for a chip outside the table: its size is unknown.
    int32_t sizeBytes() const { return known ? known->sizeBytes : 0; }
    // A chip outside the table gets the frames every chip takes.
    FlashSpeedClass speedClass() const { return known ? known->speedClass : FLASH_LOW_SPEED; }
};

// One number for the ids of a chip outside the table, so that a consent to
// erase it names that chip.
inline int unknown_chip_code(int makerId, int deviceId)
{
    return makerId << 8 | deviceId;
}

// Tests a FLASH_ANSWER_SIZE-byte autoselect answer.
FlashChip decode_flash_chip(const uint8_t *answer);

// Resets the chip, puts it into autoselect mode through the device, reads the
// answer, resets the chip again and decodes the answer into chip. The device
// must be initialised. False, and chip says no chip, when a command did not
// reach the device or the answer did not arrive whole: then nothing is known
// about the cartridge. The ROM bank register is left at the top bank.
bool read_flash_chip(DeviceSession &session, FlashChip &chip);
