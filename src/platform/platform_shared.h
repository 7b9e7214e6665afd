#pragma once
// What both back ends do the same way, around the one system call each brings:
// the alignment audit of every unbuffered access, and reads of any offset and
// length through whole aligned sectors.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {

// Counts one unbuffered access; misaligned when its memory, offset or length
// is off a sector, whether or not the system would refuse it.
void audit_device_access(const void *memory, long long offset, std::size_t length);

// One unbuffered read of length bytes at offset into memory, all three
// sector-aligned: the bytes delivered, 0 at the end of the file or on an error.
using SectorRead = std::function<std::size_t(uint8_t *memory, std::size_t length, long long offset)>;

// Reads count bytes at offset into destination with read, audited: straight
// into destination when all three are aligned, else through an aligned bounce
// buffer over the whole sectors around the request. A read that delivers
// whole sectors but fewer than asked is continued until the file ends. Returns
// the bytes delivered into destination.
int read_through_sectors(const SectorRead &read, uint8_t *destination, int count, int offset);

}  // namespace platform
