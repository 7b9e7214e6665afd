#pragma once
// info --json: the object it prints and the list of its keys for the help,
// both made from one table, so the help names exactly the keys written.

#include <QJsonObject>

#include <vector>

#include "cartridge_report.h"
#include "json_fields.h"

QJsonObject info_json(const CartridgeReport &facts);

// The "flash" and "header" objects alone, as info --json writes them (the
// dump report carries the same).
QJsonObject flash_json(const FlashChip &chip);
QJsonObject header_json(const CartHeader &header);

// "low", "high", "fast", or "unknown" for a chip outside the table.
const char *flash_speed_name(const FlashChip &chip);

// Every key info_json() writes, in the order written.
std::vector<JsonKey> info_json_keys();
