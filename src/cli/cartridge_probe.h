#pragma once
// Direct device use on the main thread, outside the jobs: finding and
// initialising the device before the header or the flash chip is read.

#include "console.h"
#include "exit_status.h"

class DeviceLock;
// Finds the device, takes it into lock for the rest of the command and
// initialises it; EXIT_OK when it is ready, otherwise the status to exit
// with, the reason already shown.
ExitStatus open_device(Console &console, DeviceLock &lock);

// The text that tells a user why no device was found.
QString no_device_message();
// The text for a device that another program is using.
QString device_busy_message();

// The text for a slot whose cartridge header reads all 0x00.
QString zero_header_message();
