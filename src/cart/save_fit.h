#pragma once
// Whether a save file may be written to the cartridge in the slot, as its
// header tells; both front ends ask before anything is written.

#include <cstdint>

#include "cart/game_header.h"

enum class SaveFit {
    Fits,
    NoHeader,  // unreadable, or no ROM size: an empty slot
    Eeprom,    // only SRAM saves are written
    NoSave,    // the header declares no save memory
    TooLarge,  // more than the SRAM: the rest would wrap round
};

// headerRead: the header arrived whole.
SaveFit save_fit(const CartHeader &header, bool headerRead, int64_t fileSize);

// How much of the current save a backup before writing fileSize bytes keeps:
// the header's SRAM, and at least as much as is about to be overwritten.
int32_t backup_size(const CartHeader &header, int32_t fileSize);
