#pragma once
// The flash chip and the game header as JSON, the same in info --json and
// the dump report.

#include <QJsonObject>

#include "flash_chips.h"
#include "game_header.h"

// "low", "high", "fast" or "unknown".
const char *flash_speed_name(const FlashChip &chip);

QJsonObject flash_json(const FlashChip &chip);

// The header's bytes, decoded.
QJsonObject header_json(const CartHeader &header);
