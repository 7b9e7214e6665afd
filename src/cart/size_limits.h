#pragma once
// The sizes a transfer may have, from what a cartridge holds. The command
// line's checks, the window's and the jobs' own all ask these, so a size
// that one of them takes, all of them take.

#include <cstdint>

#include "cart/cart_banks.h"
#include "cart/game_header.h"
#include "device/bus.h"

static_assert(LARGEST_ROM_BYTES == ROM_BANK_COUNT * BANK_SIZE, "the largest ROM fills the bank space");

// A ROM image: whole 64 KiB banks, from one bank up to the largest ROM.
constexpr bool rom_size_fits(long long bytes)
{
    return bytes >= BANK_SIZE && bytes <= LARGEST_ROM_BYTES && bytes % BANK_SIZE == 0;
}

// A save: any size up to one bank (a bank's window is read and written in
// part), whole banks above it, up to the largest save a header can state.
constexpr bool save_size_fits(long long bytes)
{
    return bytes >= 1 && bytes <= LARGEST_SAVE_BYTES && (bytes <= BANK_SIZE || bytes % BANK_SIZE == 0);
}
