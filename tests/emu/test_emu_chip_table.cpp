// The emulator's flash chips and the host's table of known chips are two
// lists of the same facts: a chip added to one and not the other would make
// the tests pass against a chip no cartridge has, or leave a known chip
// untested.
#include <gtest/gtest.h>

#include "cart/flash_chips.h"
#include "cartridge.h"

namespace {

TEST(ChipTables, EmulatorAndHostKnowTheSameChips)
{
    ASSERT_EQ(emu::known_flash_chips().size(), size_t(KNOWN_FLASH_CHIP_COUNT));
    for (int i = 0; i < KNOWN_FLASH_CHIP_COUNT; ++i) {
        const KnownFlashChip &host = KNOWN_FLASH_CHIPS[i];
        SCOPED_TRACE(host.part);
        const auto emulated = emu::known_flash_chip(host.makerId, host.deviceId);
        ASSERT_TRUE(emulated.has_value()) << "the emulator does not know this chip";
        EXPECT_EQ(emulated->size, uint32_t(host.sizeBytes));
        EXPECT_EQ(emulated->speedClass, int(host.speedClass));
    }
}

}  // namespace
