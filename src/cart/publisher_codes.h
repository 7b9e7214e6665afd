#pragma once
// The three-letter codes that publishers' ids stand for in game serials
// (BANC16: Bandai, Color, game 0x16), and the names made from a serial.

#include <cstdint>
#include <string>

#include "cart/game_header.h"

// The code for a publisher id, or nullptr when the id is not in the table.
const char *publisher_code(uint8_t publisherId);

// The publisher's code (its id in two hex digits when it has none), "C" for
// a Color game or "0", and the game id in two hex digits: "BANC16".
std::string game_serial(const HeaderFields &fields);

// The name a dump or a save read of the cartridge is offered under:
// "BANC16.wsc" ("SERIAL.ws" for a mono game), "BANC16.sav". Empty for a
// header that states no ROM size (an empty slot, a blank chip): there is no
// game to name.
std::string suggested_rom_name(const CartHeader &header);
std::string suggested_save_name(const CartHeader &header);
