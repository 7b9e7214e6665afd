#include "cartridge_probe.h"

#include "bus.h"
#include "channel.h"
#include "device_lock.h"

ExitStatus open_device(Console &console, DeviceLock &lock)
{
    switch (take_device(lock)) {
    case DeviceTaken::Ready:
        return EXIT_OK;
    case DeviceTaken::NoDevice:
        console.problem(no_device_message());
        return EXIT_NO_DEVICE;
    case DeviceTaken::Busy:
        console.problem(device_busy_message());
        return EXIT_FAILED;
    case DeviceTaken::InitFailed:
        break;
    }
    console.problem(QStringLiteral("The device was found but could not be initialised "
                                   "(CMD.CMD cannot be written)."));
    return EXIT_FAILED;
}

bool read_cartridge_header(CartHeader &header)
{
    uint8_t block[HEADER_BLOCK_SIZE] = {};
    if (read_data(HEADER_BLOCK, block, HEADER_BLOCK_SIZE) != HEADER_BLOCK_SIZE)
        return false;
    header = read_cart_header(block + HEADER_OFFSET_IN_BLOCK);
    return true;
}

void read_flash_chip(FlashChip &chip)
{
    chip = FlashChip();
    uint8_t answer[FLASH_ANSWER_SIZE] = {};
    write_io(ROM_BANK_REGISTER, 0xFF);
    write_bus(ROM_WINDOW + 0xAAA, 0xAA);
    write_bus(ROM_WINDOW + 0x555, 0x55);
    write_bus(ROM_WINDOW + 0xAAA, 0x90);  // autoselect
    const int delivered = read_data(ROM_WINDOW, answer, FLASH_ANSWER_SIZE);
    write_bus(ROM_WINDOW, 0xF0);          // back to reading the array
    if (delivered < FLASH_ANSWER_SIZE || !decode_flash_answer(answer, chip.info))
        return;
    chip.makerId = answer[0];
    chip.deviceId = answer[2];
}

QString no_device_message()
{
    return QStringLiteral("No device found: no removable volume labelled \"WSC...\" with a "
                          "matching firmware id. Run 'cartkit-cli devices' to see why.");
}

QString device_busy_message()
{
    return QStringLiteral("The device is in use by another program: nothing was sent to it. "
                          "Try again when that program has finished with it.");
}
