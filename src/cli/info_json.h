#pragma once
// info --json: the object it prints and the list of its keys for the help,
// both made from one table, so the help names exactly the keys written.

#include <QJsonObject>

#include <vector>

#include "flash_chips.h"
#include "game_header.h"

struct InfoFacts {
    const FlashChip &chip;
    const CartHeader &header;
    bool detected;             // the header states a ROM size
    bool blank;                // a flash chip answers and the header is all 0xFF
};

QJsonObject info_json(const InfoFacts &facts);

// The "flash" and "header" objects alone, as info --json writes them (the
// dump report carries the same).
QJsonObject flash_json(const FlashChip &chip);
QJsonObject header_json(const CartHeader &header);

// "low", "high", "fast", or "unknown" for a chip outside the table.
const char *flash_speed_name(const FlashChip &chip);

struct InfoJsonKey {
    int depth;                 // 0: a key of the object, 1: of an object inside it
    const char *name;
    const char *meaning;
};

// Every key info_json() writes, in the order written.
std::vector<InfoJsonKey> info_json_keys();
