#include "flash_chips.h"

#include <cstring>

#include "bus.h"
#include "channel.h"
#include "platform.h"

const KnownFlashChip KNOWN_FLASH_CHIPS[] = {
    {0x20, 0xCA, 4194304, FLASH_HIGH_SPEED, "STMicroelectronics", "M29W320DT"},
    {0x20, 0xCB, 4194304, FLASH_HIGH_SPEED, "STMicroelectronics", "M29W320DB"},
    {0x20, 0xED, 8388608, FLASH_HIGH_SPEED, "STMicroelectronics", "M29W640FT"},
    {0x20, 0xFD, 8388608, FLASH_HIGH_SPEED, "STMicroelectronics", "M29W640FB"},
    // The MirrorBit parts share device id 0x7E and differ in later id words.
    {0x01, 0x7E, 8388608, FLASH_FAST_SPEED, "AMD", "Am29LV640M (MirrorBit)"},
    {0x04, 0x0C, 524288, FLASH_LOW_SPEED, "Fujitsu", "MBM29DL400TC"},
};
const int KNOWN_FLASH_CHIP_COUNT = sizeof(KNOWN_FLASH_CHIPS) / sizeof(KNOWN_FLASH_CHIPS[0]);

const KnownFlashChip *find_known_flash_chip(int makerId, int deviceId)
{
    for (int i = 0; i < KNOWN_FLASH_CHIP_COUNT; ++i) {
        const KnownFlashChip &chip = KNOWN_FLASH_CHIPS[i];
        if (chip.makerId == makerId && chip.deviceId == deviceId)
            return &chip;
    }
    return nullptr;
}

FlashChip decode_flash_chip(const uint8_t *answer)
{
    FlashChip chip;
    // A chip in autoselect mode repeats its ids through the window; an empty
    // slot or a mask ROM does not.
    if (std::memcmp(answer, answer + 32, 8) != 0)
        return chip;
    const int word0 = answer[0] | (answer[1] << 8);
    if (word0 == 0x0000 || word0 == 0xFFFF)
        return chip;
    chip.present = true;
    chip.makerId = answer[0];
    chip.deviceId = answer[2];
    chip.known = find_known_flash_chip(chip.makerId, chip.deviceId);
    return chip;
}

bool read_flash_chip(FlashChip &chip)
{
    chip = FlashChip();
    alignas(platform::kDeviceSector) uint8_t answer[FLASH_ANSWER_SIZE] = {};
    // The reset first: a chip that an earlier exchange left in its id mode
    // would take the unlock cycles as noise. Every command must arrive: an
    // answer read after one that did not is not the chip's.
    const bool reached = write_io(ROM_BANK_REGISTER, 0xFF) == SECTOR_SIZE
                         && write_bus(ROM_WINDOW, FLASH_RESET) == SECTOR_SIZE
                         && write_bus(ROM_WINDOW + 0xAAA, 0xAA) == SECTOR_SIZE
                         && write_bus(ROM_WINDOW + 0x555, 0x55) == SECTOR_SIZE
                         && write_bus(ROM_WINDOW + 0xAAA, 0x90) == SECTOR_SIZE;  // autoselect
    const bool answered = reached && read_data(ROM_WINDOW, answer, FLASH_ANSWER_SIZE) >= FLASH_ANSWER_SIZE;
    // Back to reading the array, whatever came back; a chip left in its id
    // mode would show ids where the game header should be.
    const bool reset = write_bus(ROM_WINDOW, FLASH_RESET) == SECTOR_SIZE;
    if (!answered || !reset)
        return false;
    chip = decode_flash_chip(answer);
    return true;
}

int flash_info_of(const FlashChip &chip, FlashInfo &info)
{
    info.present = chip.present;
    if (!chip.present)
        return 0;
    if (chip.known) {
        info.sizeBytes = chip.known->sizeBytes;
        info.speedClass = chip.known->speedClass;
    } else {
        info.sizeBytes = 0;
        info.speedClass = FLASH_LOW_SPEED;
        info.makerId = chip.makerId;
        info.deviceId = chip.deviceId;
    }
    return 1;
}

int decode_flash_answer(const uint8_t *answer, FlashInfo &info)
{
    return flash_info_of(decode_flash_chip(answer), info);
}

int identify_flash(FlashInfo &info)
{
    FlashChip chip;
    if (!read_flash_chip(chip)) {
        info.present = false;
        return FLASH_EXCHANGE_FAILED;
    }
    return flash_info_of(chip, info);
}
