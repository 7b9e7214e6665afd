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

// Frames of length bytes cut into chunks of chunkSize, one sector each.
inline int frame_bytes(int length, int chunkSize)
{
    return ((length - 1) / chunkSize + 1) * SECTOR_SIZE;
}

inline bool read_whole(int delivered, int wanted)
{
    return delivered >= wanted;
}
