#include "flash_chips.h"

#include <cstring>

#include "bus.h"
#include "channel.h"
#include "platform.h"

const KnownFlashChip KNOWN_FLASH_CHIPS[] = {
    {0x20, 0xCA, 4194304, 1},
    {0x20, 0xCB, 4194304, 1},
    {0x20, 0xED, 8388608, 1},
    {0x20, 0xFD, 8388608, 1},
    {0x01, 0x7E, 8388608, 2},
    {0x04, 0x0C, 524288, 0},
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

int decode_flash_answer(const uint8_t *answer, FlashInfo &info)
{
    info.present = false;
    // A chip in autoselect mode repeats its ids through the window; an empty
    // slot or a mask ROM does not.
    if (std::memcmp(answer, answer + 32, 8) != 0)
        return 0;
    const int word0 = answer[0] | (answer[1] << 8);
    if (word0 == 0x0000 || word0 == 0xFFFF)
        return 0;

    info.present = true;
    info.sizeBytes = 0;
    info.speedClass = 0;
    const int makerId = answer[0];
    const int deviceId = answer[2];
    if (const KnownFlashChip *chip = find_known_flash_chip(makerId, deviceId)) {
        info.sizeBytes = chip->sizeBytes;
        info.speedClass = chip->speedClass;
    } else {
        info.makerId = makerId;
        info.deviceId = deviceId;
    }
    return 1;
}

int identify_flash(FlashInfo &info)
{
    info.present = false;
    alignas(platform::kDeviceSector) uint8_t answer[FLASH_ANSWER_SIZE] = {};
    write_io(ROM_BANK_REGISTER, 0xFF);
    write_bus(ROM_WINDOW + 0xAAA, 0xAA);
    write_bus(ROM_WINDOW + 0x555, 0x55);
    write_bus(ROM_WINDOW + 0xAAA, 0x90);  // autoselect
    const int delivered = read_data(ROM_WINDOW, answer, FLASH_ANSWER_SIZE);
    write_bus(ROM_WINDOW, 0xF0);  // back to reading the array, whatever came back
    // A cut-off read could pair real ids with stale or missing bytes.
    if (delivered < FLASH_ANSWER_SIZE)
        return 0;
    return decode_flash_answer(answer, info);
}
