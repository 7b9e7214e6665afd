#include "cart/settings_catalogue.h"

#include <cstddef>

#include "cart/game_header.h"

namespace {

// Labels count bits, as cartridge makers state sizes: "Kbit" is 1024 bits,
// "Mb" and "Mbit" are 1048576 bits.
const SettingRow romSizeRows[] = {
    {0, 524288, "4 Mb"},   {1, 1048576, "8 Mb"},  {2, 2097152, "16 Mb"},
    {3, 4194304, "32 Mb"}, {4, 8388608, "64 Mb"}, {5, 16777216, "128 Mb"},
};

const SettingRow sramSizeRows[] = {
    {0, 8192, "64 Kbit"}, {1, 32768, "256 Kbit"}, {2, 131072, "1 Mbit"}, {3, 262144, "2 Mbit"}, {4, 524288, "4 Mbit"},
};

const SettingRow eepromSizeRows[] = {
    {0, 128, "1 Kbit"},
    {1, 1024, "8 Kbit"},
    {2, 2048, "16 Kbit"},
};

// The value is the save memory kind that the game header decodes to.
const SettingRow ramTypeRows[] = {
    {0, RAM_NONE, "NONE"},
    {1, RAM_SRAM, "SRAM"},
    {2, RAM_EEPROM, "EEP"},
};

const SettingRow burnTypeRows[] = {
    {0, BURN_STABLE, "STABLE"},
    {1, BURN_FAST, "FAST"},
};

template <std::size_t N>
constexpr SettingTable table_of(const SettingRow (&rows)[N])
{
    return SettingTable{rows, int(N)};
}

}  // namespace

const SettingTable romSizes = table_of(romSizeRows);
const SettingTable sramSizes = table_of(sramSizeRows);
const SettingTable eepromSizes = table_of(eepromSizeRows);
const SettingTable ramTypes = table_of(ramTypeRows);
const SettingTable burnTypes = table_of(burnTypeRows);

const SettingRow *find_row_by_value(const SettingTable &table, int32_t value)
{
    for (int i = 0; i < table.count; ++i) {
        if (table.rows[i].value == value)
            return &table.rows[i];
    }
    return nullptr;
}
