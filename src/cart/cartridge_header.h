#pragma once
// Reading the game header from the cartridge in the slot.

#include "cart/game_header.h"

class DeviceSession;

// Returns a flash chip to its array (the reset command, harmless to a mask
// ROM), then reads the last KiB of the 1 MiB bus window and decodes the header
// at its end. The device must be initialised. A reset that did not reach the
// device or a block that did not arrive whole gives false and a header that
// reads as an empty slot (every byte 0xFF), never whatever a buffer held before.
bool read_cartridge_header(DeviceSession &session, CartHeader &header);
