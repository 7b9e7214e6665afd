#pragma once
// What a device link call returns when it did its whole work. A job that
// sees less stops: the device is gone or the drive refused the command.

#include "bus.h"
#include "channel.h"

// One command sector (write_io, write_bus, device_init).
inline bool command_sent(int written)
{
    return written == SECTOR_SIZE;
}

inline bool read_whole(int delivered, int wanted)
{
    return delivered >= wanted;
}
