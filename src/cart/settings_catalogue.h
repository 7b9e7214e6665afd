#pragma once
// The fixed choices offered by the settings panel.

#include <cstdint>

// How the flash job programs: STABLE frames always, or FAST, the frames the
// chip's speed class allows.
enum BurnType { BURN_STABLE = 0, BURN_FAST = 1 };

struct SettingRow {
    int32_t index;
    int32_t value;
    char label[16];
};

struct SettingTable {
    const SettingRow *rows;
    int count;
};

extern const SettingTable romSizes;
extern const SettingTable sramSizes;
extern const SettingTable eepromSizes;
extern const SettingTable ramTypes;
extern const SettingTable burnTypes;

// The first row whose value equals value, or null.
const SettingRow *find_row_by_value(const SettingTable &table, int32_t value);
