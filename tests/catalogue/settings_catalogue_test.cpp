#include "cart/settings_catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct NamedTable {
    const char *name;
    const SettingTable &table;
    int rows;
    bool sizes;  // sizes in bytes; otherwise type codes
};

const NamedTable kTables[] = {
    {"romSizes", romSizes, 6, true},  {"sramSizes", sramSizes, 5, true},  {"eepromSizes", eepromSizes, 3, true},
    {"ramTypes", ramTypes, 3, false}, {"burnTypes", burnTypes, 2, false},
};

// The number of bits a size label states, or -1 when it does not read as one.
long long bits_stated(const char *label)
{
    int count = 0;
    char unit[16] = {};
    if (std::sscanf(label, "%d %15s", &count, unit) != 2)
        return -1;
    const std::string u = unit;
    if (u == "Kbit")
        return count * 1024LL;
    if (u == "Mb" || u == "Mbit")
        return count * 1048576LL;
    return -1;
}

TEST(SettingsCatalogue, EveryTableKeepsItsInvariants)
{
    for (const NamedTable &t : kTables) {
        SCOPED_TRACE(t.name);
        ASSERT_EQ(t.table.count, t.rows);
        for (int i = 0; i < t.table.count; ++i) {
            const SettingRow &row = t.table.rows[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(row.index, i);
            ASSERT_NE(std::memchr(row.label, '\0', sizeof row.label), nullptr);
            EXPECT_GT(std::strlen(row.label), 0u);
            if (t.sizes) {
                EXPECT_EQ(bits_stated(row.label), row.value * 8LL) << row.label;
                if (i > 0) {
                    EXPECT_GT(row.value, t.table.rows[i - 1].value);
                }
            } else {
                EXPECT_EQ(row.value, row.index);
            }
        }
    }
}

TEST(SettingsCatalogue, SearchByValueLooksOnlyInTheGivenTable)
{
    struct Case {
        const SettingTable &table;
        int32_t value;
        int expectedIndex;  // -1: no row
    };
    const Case cases[] = {
        // ROM sizes that a game header can state but the list does not offer.
        {romSizes, 131072, -1},
        {romSizes, 262144, -1},
        {romSizes, 3145728, -1},
        {romSizes, 6291456, -1},
        {eepromSizes, 128, 0},
        {eepromSizes, 1024, 1},
        {eepromSizes, 2048, 2},
        // One number, two tables.
        {romSizes, 524288, 0},
        {sramSizes, 524288, 4},
        {sramSizes, 128, -1},
        // Past the last row of a short table.
        {burnTypes, 2, -1},
        {ramTypes, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const SettingRow *row = find_row_by_value(c.table, c.value);
        if (c.expectedIndex < 0) {
            EXPECT_EQ(row, nullptr);
        } else {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->index, c.expectedIndex);
            EXPECT_EQ(row->value, c.value);
        }
    }
}

}  // namespace
