// Decoding the autoselect answer of a flash chip.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "cart/flash_chips.h"

namespace {

using Answer = std::array<uint8_t, FLASH_ANSWER_SIZE>;

// Ids in bytes 0-7, repeated in bytes 32-39 as a chip in autoselect mode
// does; the rest is noise that must not matter.
Answer chipAnswer(std::array<uint8_t, 8> head)
{
    Answer a;
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<uint8_t>(i * 7 + 3);
    std::memcpy(a.data(), head.data(), 8);
    std::memcpy(a.data() + 32, head.data(), 8);
    return a;
}

struct KnownCase {
    std::array<uint8_t, 8> head;
    int32_t sizeBytes;
    int32_t speedClass;
};

TEST(DecodeFlashChip, KnownChipsGiveSizeAndClass)
{
    const KnownCase cases[] = {
        {{0x20, 0x00, 0xCA, 0x22, 0, 0, 0, 0}, 4194304, 1},
        {{0x20, 0x00, 0xCB, 0x22, 1, 2, 3, 4}, 4194304, 1},
        {{0x20, 0x00, 0xED, 0x22, 0, 0, 0, 0}, 8388608, 1},
        {{0x20, 0x00, 0xFD, 0x22, 0, 0, 0, 0}, 8388608, 1},
        {{0x01, 0x00, 0x7E, 0x22, 0, 0, 0, 0}, 8388608, 2},
        {{0x04, 0x00, 0x0C, 0x22, 0, 0, 0, 0}, 524288, 0},
        // the high bytes of the id words take no part in the lookup
        {{0x20, 0x99, 0xFD, 0x55, 0, 0, 0, 0}, 8388608, 1},
    };
    for (const KnownCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "maker " << int(c.head[0]) << " device " << int(c.head[2]));
        const FlashChip chip = decode_flash_chip(chipAnswer(c.head).data());
        EXPECT_TRUE(chip.present);
        ASSERT_NE(chip.known, nullptr);
        EXPECT_EQ(chip.sizeBytes(), c.sizeBytes);
        EXPECT_EQ(chip.speedClass(), c.speedClass);
    }
}

struct UnknownCase {
    std::array<uint8_t, 8> head;
    int32_t makerId;
    int32_t deviceId;
};

TEST(DecodeFlashChip, UnknownChipsAnswerWithTheirIds)
{
    const UnknownCase cases[] = {
        {{0x20, 0x00, 0x7E, 0x22, 0, 0, 0, 0}, 32, 126},  // AMD's device under ST
        {{0x01, 0x00, 0xCA, 0x22, 0, 0, 0, 0}, 1, 202},   // ST's device under AMD
        {{0x04, 0x00, 0xCA, 0x22, 0, 0, 0, 0}, 4, 202},  {{0x01, 0x00, 0x22, 0x22, 0, 0, 0, 0}, 1, 34},
        {{0xFF, 0x00, 0x12, 0x00, 0, 0, 0, 0}, 255, 18},  // word 0x00FF passes
        {{0x00, 0xFF, 0x80, 0x00, 0, 0, 0, 0}, 0, 128},   // word 0xFF00 passes
        {{0x7E, 0x00, 0x20, 0x00, 0, 0, 0, 0}, 126, 32},  // a known pair swapped
    };
    for (const UnknownCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "maker " << c.makerId << " device " << c.deviceId);
        const FlashChip chip = decode_flash_chip(chipAnswer(c.head).data());
        EXPECT_TRUE(chip.present);
        EXPECT_EQ(chip.known, nullptr);
        EXPECT_EQ(chip.sizeBytes(), 0);
        EXPECT_EQ(chip.speedClass(), FLASH_LOW_SPEED);
        EXPECT_EQ(chip.makerId, c.makerId);
        EXPECT_EQ(chip.deviceId, c.deviceId);
    }
}

void expectRejected(const Answer &answer)
{
    const FlashChip chip = decode_flash_chip(answer.data());
    EXPECT_FALSE(chip.present);
    EXPECT_EQ(chip.known, nullptr);
}

TEST(DecodeFlashChip, EmptyAndBlankAnswersAreNoChip)
{
    Answer zeros{};
    Answer ones;
    ones.fill(0xFF);
    expectRejected(zeros);
    expectRejected(ones);
    // the repeat holds but word 0 says nothing answered
    expectRejected(chipAnswer({0x00, 0x00, 0xCA, 0x22, 1, 2, 3, 4}));
    expectRejected(chipAnswer({0xFF, 0xFF, 0xCA, 0x22, 1, 2, 3, 4}));
}

TEST(DecodeFlashChip, AnyDifferenceInTheRepeatIsNoChip)
{
    for (int i = 32; i < 40; ++i) {
        SCOPED_TRACE(i);
        Answer answer = chipAnswer({0x20, 0x00, 0xCA, 0x22, 1, 2, 3, 4});
        answer[i] ^= 0x01;
        expectRejected(answer);
    }
    // byte 40 is past the repeat
    Answer answer = chipAnswer({0x20, 0x00, 0xCA, 0x22, 1, 2, 3, 4});
    answer[40] ^= 0x01;
    EXPECT_TRUE(decode_flash_chip(answer.data()).present);
}

// Every row of the table, walked: its own ids answer as that row, with a
// maker and part name to show, and no two rows share a key.
TEST(KnownFlashChips, EveryRowIdentifiesItself)
{
    ASSERT_GT(KNOWN_FLASH_CHIP_COUNT, 0);
    for (int i = 0; i < KNOWN_FLASH_CHIP_COUNT; ++i) {
        const KnownFlashChip &row = KNOWN_FLASH_CHIPS[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << row.maker << " " << row.part);
        const Answer answer = chipAnswer({row.makerId, 0x00, row.deviceId, 0x22, 0, 0, 0, 0});
        const FlashChip chip = decode_flash_chip(answer.data());
        EXPECT_TRUE(chip.present);
        EXPECT_EQ(chip.makerId, row.makerId);
        EXPECT_EQ(chip.deviceId, row.deviceId);
        EXPECT_EQ(chip.known, &row);
        EXPECT_GT(std::strlen(row.maker), 0u);
        EXPECT_GT(std::strlen(row.part), 0u);
        EXPECT_GT(row.sizeBytes, 0);
        EXPECT_EQ(row.sizeBytes % 65536, 0);
        EXPECT_TRUE(row.speedClass == FLASH_LOW_SPEED || row.speedClass == FLASH_HIGH_SPEED
                    || row.speedClass == FLASH_FAST_SPEED);
    }
}

}  // namespace
