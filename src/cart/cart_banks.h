#pragma once
// The cartridge's memory one 64 KiB bank at a time: a bank register chooses
// which bank the ROM or SRAM window shows.

#include <cstdint>

class DeviceSession;

// ROM images occupy the top of the bank space; save memory starts at bank 0.
constexpr int ROM_BANK_COUNT = 256;

// The first bank of an image of banks banks.
constexpr int first_rom_bank(int banks)
{
    return ROM_BANK_COUNT - banks;
}

// Each false when a command did not reach the device or the data did not
// arrive whole: then destination holds nothing to use.
bool select_rom_bank(DeviceSession &session, int bank);
bool select_sram_bank(DeviceSession &session, int bank);
bool read_rom_bank(DeviceSession &session, int bank, uint8_t *destination);
// length: a whole bank, or the whole of a save below one bank.
bool read_sram_bank(DeviceSession &session, int bank, uint8_t *destination, int length);
