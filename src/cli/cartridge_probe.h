#pragma once
// Direct device use on the main thread, outside the jobs: finding and
// initialising the device before the header or the flash chip is read.

#include "console.h"
#include "exit_status.h"

// Finds and initialises the device; EXIT_OK when it is ready, otherwise the
// status to exit with, the reason already shown.
ExitStatus open_device(Console &console);

// The text that tells a user why no device was found.
QString no_device_message();
