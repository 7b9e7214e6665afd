#pragma once
// info --json: the object it prints and the list of its keys for the help,
// both made from one table, so the help names exactly the keys written.

#include <QJsonObject>

#include <optional>
#include <vector>

#include "cart/cartridge_report.h"
#include "jobs/json_fields.h"

QJsonObject info_json(const CartridgeReport &facts);

// The "flash" and "header" objects alone, as info --json writes them (the
// dump report carries the same).
QJsonObject flash_json(const FlashChip &chip);
QJsonObject header_json(const CartHeader &header);

// The save chip's size found by reading, as info --json and the dump report
// write it, and what it means.
QJsonValue probed_save_json(const std::optional<int32_t> &bytes);
constexpr const char kProbedSaveMeaning[] =
    "the save chip's size in bytes, found by reading its memory (never by writing); null when the header "
    "declares no SRAM or reading cannot tell (the memory is all one value, or does not repeat within the "
    "64 KiB window)";

// "low", "high", "fast", or "unknown" for a chip outside the table.
const char *flash_speed_name(const FlashChip &chip);

// Every key info_json() writes, in the order written.
std::vector<JsonKey> info_json_keys();
