// An overdump's period: the smallest power of two from 128 KiB up with which
// the whole image repeats, and when there is none.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cart/mirror_period.h"
#include "test_images.h"

namespace {

constexpr int64_t kKiB = 1024;
using Bytes = std::vector<uint8_t>;

Bytes times(const Bytes &rom, int count)
{
    Bytes all;
    for (int i = 0; i < count; ++i)
        all.insert(all.end(), rom.begin(), rom.end());
    return all;
}

struct Case {
    std::string name;
    Bytes image;
    // Empty when no period is expected. That includes an image of one value, although it repeats
    // at every length.
    std::optional<int64_t> period;
};

std::vector<Case> cases()
{
    const Bytes rom = noise_bytes(512 * kKiB, 1);
    Bytes oneByteOff = times(rom, 2);
    // The halves now differ only in their last byte, so a comparison that stopped early would
    // still report 512 KiB.
    oneByteOff.back() ^= 1;
    // Four copies make 256 KiB that already repeats at 64 KiB; the expected answer is the lower
    // bound, 128 KiB, which fits twice.
    const Bytes half = noise_bytes(64 * kKiB, 2);
    Bytes shortOfWhole = times(rom, 2);
    // Leaves 1048575 bytes, which no power of two from 128 KiB up divides.
    shortOfWhole.pop_back();
    return {
        {"a ROM read once", rom, std::nullopt},
        {"read twice", times(rom, 2), 512 * kKiB},
        {"read four times", times(rom, 4), 512 * kKiB},
        {"the smallest cartridge, twice", times(noise_bytes(128 * kKiB, 3), 2), 128 * kKiB},
        {"a repeat below the smallest cartridge is no ROM", times(half, 4), 128 * kKiB},
        {"one byte of the mirror differs", oneByteOff, std::nullopt},
        {"all one value", Bytes(size_t(1024 * kKiB), 0xFF), std::nullopt},
        {"not a whole number of periods", shortOfWhole, std::nullopt},
        {"nothing", Bytes(), std::nullopt},
    };
}

}  // namespace

TEST(MirrorPeriod, NamesTheSmallestWholeRepeat)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        // For the empty image data() may be null, passed with a size of 0.
        EXPECT_EQ(mirror_period(c.image.data(), int64_t(c.image.size())), c.period);
    }
}
