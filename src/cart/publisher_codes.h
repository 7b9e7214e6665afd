#pragma once
// The three-letter codes that publishers' ids stand for in game serials
// (SWJ-BANC16: Bandai, Color, game 0x16).

#include <cstdint>

// The code for a publisher id, or nullptr when the id is not in the table.
const char *publisher_code(uint8_t publisherId);
