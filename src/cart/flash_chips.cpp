#include "cart/flash_chips.h"

#include <cstring>

#include "cart/cart_banks.h"
#include "cart/flash_commands.h"
#include "device/bus.h"
#include "device/channel.h"
#include "platform/platform.h"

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

bool read_flash_chip(DeviceSession &session, FlashChip &chip)
{
    chip = FlashChip();
    alignas(platform::kDeviceSector) uint8_t answer[FLASH_ANSWER_SIZE] = {};
    // Every command must arrive: an answer read after one that did not is
    // not the chip's.
    const bool answered = select_rom_bank(session, ROM_BANK_COUNT - 1) && enter_autoselect(session)
                          && read_data(session, ROM_WINDOW, answer, FLASH_ANSWER_SIZE) >= FLASH_ANSWER_SIZE;
    // Back to reading the array, whatever came back; a chip left in its id
    // mode would show ids where the game header should be.
    const bool reset = reset_flash(session);
    if (!answered || !reset)
        return false;
    chip = decode_flash_chip(answer);
    return true;
}
