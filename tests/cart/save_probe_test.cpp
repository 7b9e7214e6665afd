// The save chip's size from one read of the save window: the period with
// which the read repeats, and when no size can be told.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cart/save_probe.h"
#include "test_images.h"

namespace {

constexpr int kWindow = 65536;
using Bytes = std::vector<uint8_t>;

// A chip of chip bytes as the window shows it: repeated across length.
Bytes mirrored(const Bytes &chip, int length = kWindow)
{
    Bytes window(size_t(length), 0);
    for (int i = 0; i < length; ++i)
        window[size_t(i)] = chip[size_t(i) % chip.size()];
    return window;
}

struct ProbeCase {
    std::string name;
    Bytes window;
    std::optional<int32_t> size;
};

std::vector<ProbeCase> cases()
{
    Bytes oneByteApart = mirrored(noise_bytes(8192, 1));
    oneByteApart[kWindow - 1] ^= 0x01;
    Bytes dataThenZeros(kWindow, 0);
    const Bytes written = noise_bytes(8192, 2);
    std::copy(written.begin(), written.end(), dataThenZeros.begin());
    Bytes equalHalves = noise_bytes(32768, 3);
    std::copy(equalHalves.begin(), equalHalves.begin() + 16384, equalHalves.begin() + 16384);
    Bytes nearlyEqualHalves = equalHalves;
    nearlyEqualHalves[20000] ^= 0x80;
    return {
        {"all zero (unused memory)", Bytes(kWindow, 0x00), std::nullopt},
        {"all 0xFF (no chip answers)", Bytes(kWindow, 0xFF), std::nullopt},
        {"2 KiB chip", mirrored(noise_bytes(2048, 4)), 2048},
        {"8 KiB chip", mirrored(noise_bytes(8192, 5)), 8192},
        {"32 KiB chip", mirrored(noise_bytes(32768, 6)), 32768},
        {"64 KiB of data: no repeat", noise_bytes(kWindow, 7), std::nullopt},
        // A period below 2 KiB is data of the chip, not the chip's size.
        {"1 KiB pattern", mirrored(noise_bytes(1024, 8)), 2048},
        // The whole read repeats, not only its first periods.
        {"one byte apart in the last repeat", oneByteApart, std::nullopt},
        {"data then zeroed memory", dataThenZeros, std::nullopt},
        // A 32 KiB save whose halves are equal reads as a 16 KiB chip: why the
        // probe only warns.
        {"32 KiB save with equal halves", mirrored(equalHalves), 16384},
        {"32 KiB save whose halves differ in one byte", mirrored(nearlyEqualHalves), 32768},
        {"a repeat seen twice in a shorter read", mirrored(noise_bytes(8192, 9), 16384), 8192},
        {"a chip seen once is no repeat", noise_bytes(8192, 9), std::nullopt},
    };
}

TEST(ProbeSaveSize, ThePeriodOfTheWholeRead)
{
    for (const ProbeCase &c : cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(probe_save_size(c.window.data(), int(c.window.size())), c.size);
    }
}

using Header = std::array<uint8_t, HEADER_SIZE>;

CartHeader header(uint8_t romCode, uint8_t saveCode)
{
    const Header h{0x01, 0x00, 0x23, 0x00, romCode, saveCode, 0x04, 0x01, 0x34, 0x12};
    return decode_cart_header(h.data());
}

// Code 0x01 states 8 KiB, but the cartridges carry 32 KiB: such a chip of
// non-uniform data probes as the size in use for the header.
TEST(ProbeSaveSize, AgreesWithTheFittedSave)
{
    const CartHeader fitted = header(0x03, 0x01);
    ASSERT_TRUE(save_probe_applies(fitted));
    const Bytes window = mirrored(noise_bytes(32768, 10));
    EXPECT_EQ(probe_save_size(window.data(), kWindow), fitted.game.ramBytes);
    EXPECT_NE(fitted.game.ramBytes, fitted.statedRamBytes);
}

// Only a chip the header declares as SRAM is read.
TEST(ProbeSaveSize, AppliesToADeclaredSramOnly)
{
    EXPECT_TRUE(save_probe_applies(header(0x03, 0x02)));
    EXPECT_TRUE(save_probe_applies(header(0x03, 0x05)));
    EXPECT_FALSE(save_probe_applies(header(0x03, 0x00)));  // no save
    EXPECT_FALSE(save_probe_applies(header(0x03, 0x10)));  // EEPROM
    EXPECT_FALSE(save_probe_applies(header(0x0A, 0x02)));  // no game detected
}

}  // namespace
