#pragma once
// A 64-bit fingerprint of a bank, to tell whether a second read of it gave
// the same bytes as the first without keeping the first in memory. Not a
// cryptographic hash: it only has to notice a read that came out differently,
// and it has to be far cheaper than the bank's transfer (a few microseconds
// for 64 KiB).

#include <cstdint>

uint64_t bank_fingerprint(const uint8_t *data, int length);
