#pragma once
// Direct device use on the main thread, outside the jobs: finding and
// initialising the device, reading the game header, identifying the flash chip.

#include "console.h"
#include "exit_status.h"
#include "flash_chips.h"
#include "header_fields.h"

class DeviceLock;
// Finds the device, takes it into lock for the rest of the command and
// initialises it; EXIT_OK when it is ready, otherwise the status to exit
// with, the reason already shown.
ExitStatus open_device(Console &console, DeviceLock &lock);

// The header at the top of the cartridge's 1 MiB window; false when the read failed.
bool read_cartridge_header(CartHeader &header);

struct FlashChip {
    FlashInfo info;           // present false when no chip answers
    int makerId = 0;          // the ids as read, for known chips too
    int deviceId = 0;
};

// identify_flash's exchange, keeping the two ids whatever the table says.
// The ROM bank register is left at 0xFF and the chip in read mode.
void read_flash_chip(FlashChip &chip);

// The text that tells a user why no device was found.
QString no_device_message();
// The text for a device that another program is using.
QString device_busy_message();
