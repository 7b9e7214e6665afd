// The header record and the checksum verdict of whole images, fed in pieces
// of any size, as jobs and files feed them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cart/header_checksum.h"
#include "test_images.h"

namespace {

struct Header8 {
    uint8_t bytes[8];  // publisher .. mapper; the checksum follows
};

// A game of romBytes whose last ten bytes are the header with a correct
// checksum over everything before the checksum's own two bytes.
std::vector<uint8_t> game(int romBytes, Header8 h)
{
    std::vector<uint8_t> image(static_cast<size_t>(romBytes));
    uint32_t state = uint32_t(romBytes) ^ 0x9E3779B9u;
    for (uint8_t &b : image) {
        state = state * 1664525u + 1013904223u;
        b = uint8_t(state >> 24);
    }
    put_header(image, h.bytes);
    return image;
}

HeaderChecksum fed(const std::vector<uint8_t> &image, size_t piece)
{
    HeaderChecksum sum;
    for (size_t at = 0; at < image.size(); at += piece)
        sum.add(image.data() + at, std::min(piece, image.size() - at));
    return sum;
}

// Mono, SRAM 32 KiB, 512 KiB ROM.
const Header8 kMonoSram = {{0x01, 0x00, 0x23, 0x01, 0x02, 0x02, 0x04, 0x00}};
// Colour, EEPROM 2 KiB, 1 MiB ROM.
const Header8 kColourEeprom = {{0x18, 0x01, 0x2F, 0x00, 0x03, 0x20, 0x04, 0x01}};
// 256 KiB ROM, no save.
const Header8 kSmallNoSave = {{0x0B, 0x00, 0x05, 0x02, 0x01, 0x00, 0x04, 0x00}};
// ROM size code 0x0F: not a size.
const Header8 kNoSize = {{0x01, 0x01, 0x40, 0x00, 0x0F, 0x01, 0x04, 0x00}};

std::vector<uint8_t> flipped(std::vector<uint8_t> image, size_t at)
{
    image[at] ^= 0x01;
    return image;
}

template <class T>
std::vector<T> joined(std::vector<T> a, const std::vector<T> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct VerdictCase {
    const char *name;
    std::vector<uint8_t> image;
    ChecksumVerdict::Kind kind;
    ChecksumVerdict::Reason reason;
    int computedMinusStored;  // for Ok and Mismatch
};

TEST(HeaderChecksum, VerdictsOverWholeImagesInAnyPieces)
{
    const std::vector<uint8_t> mono = game(8 * kBank, kMonoSram);
    const std::vector<uint8_t> colour = game(16 * kBank, kColourEeprom);
    const std::vector<uint8_t> small = game(4 * kBank, kSmallNoSave);
    const bool bit1000 = mono[1000] & 1;
    const VerdictCase cases[] = {
        {"good mono game", mono, ChecksumVerdict::Ok, ChecksumVerdict::NoReason, 0},
        {"good colour game", colour, ChecksumVerdict::Ok, ChecksumVerdict::NoReason, 0},
        {"one bit off", flipped(mono, 1000), ChecksumVerdict::Mismatch, ChecksumVerdict::NoReason, bit1000 ? -1 : 1},
        {"one bit off in the first bank", flipped(colour, 3), ChecksumVerdict::Mismatch, ChecksumVerdict::NoReason,
         (colour[3] & 1) ? -1 : 1},
        // The game at the top of a dump four times its size, mirrored or not below.
        {"dump larger than the game", joined(joined(std::vector<uint8_t>(8 * kBank, 0x5A), small), small),
         ChecksumVerdict::Ok, ChecksumVerdict::NoReason, 0},
        {"the stored sum itself off", flipped(small, small.size() - 1), ChecksumVerdict::Mismatch,
         ChecksumVerdict::NoReason, (small.back() & 1) ? 256 : -256},
        {"dump smaller than the game", std::vector<uint8_t>(colour.end() - 8 * kBank, colour.end()),
         ChecksumVerdict::NotChecked, ChecksumVerdict::SmallerThanGame, 0},
        {"no ROM size", game(2 * kBank, kNoSize), ChecksumVerdict::NotChecked, ChecksumVerdict::NoRomSize, 0},
        {"larger than the game, not whole banks", joined(std::vector<uint8_t>(100, 0), small),
         ChecksumVerdict::NotChecked, ChecksumVerdict::NotWholeBanks, 0},
        {"shorter than a header", std::vector<uint8_t>(9, 0x03), ChecksumVerdict::NotChecked,
         ChecksumVerdict::NoRomSize, 0},
        // Zeros sum to the zero they store, under a header that states 128 KiB.
        {"all zeros", std::vector<uint8_t>(2 * kBank, 0x00), ChecksumVerdict::NotChecked,
         ChecksumVerdict::HeaderAllZero, 0},
        {"a game under a zero header", joined(std::vector<uint8_t>(2 * kBank - 10, 0x5A), std::vector<uint8_t>(10, 0)),
         ChecksumVerdict::NotChecked, ChecksumVerdict::HeaderAllZero, 0},
        {"all 0xFF", std::vector<uint8_t>(2 * kBank, 0xFF), ChecksumVerdict::NotChecked, ChecksumVerdict::HeaderAllFF,
         0},
    };
    for (const VerdictCase &c : cases) {
        for (size_t piece : {size_t(7), size_t(4093), size_t(kBank), c.image.size()}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            const ChecksumVerdict v = fed(c.image, piece).verdict();
            EXPECT_EQ(v.kind, c.kind);
            EXPECT_EQ(v.reason, c.reason);
            EXPECT_EQ(v.imageBytes, (long long)c.image.size());
            if (c.kind != ChecksumVerdict::NotChecked) {
                EXPECT_EQ(v.stored, stored_sum(c.image));
                EXPECT_EQ(v.computed, uint16_t(stored_sum(c.image) + c.computedMinusStored));
            }
        }
    }
}

TEST(HeaderChecksum, TheHeaderRecordOfAnImage)
{
    struct Case {
        Header8 h;
        int romBytes, ramBytes;
        RamKind ramKind;
        const char *saveKind;
    };
    const Case cases[] = {
        {kMonoSram, 524288, 32768, RAM_SRAM, "SRAM"},
        {kColourEeprom, 1048576, 2048, RAM_EEPROM, "EEPROM"},
        {kSmallNoSave, 262144, 0, RAM_NONE, "none"},
        {kNoSize, 0, 32768, RAM_SRAM, "SRAM"},  // save code 0x01, as fitted
    };
    for (const Case &c : cases) {
        const std::vector<uint8_t> image = game(c.romBytes ? c.romBytes : 2 * kBank, c.h);
        const CartHeader h = fed(image, 5000).header();
        SCOPED_TRACE(int(c.h.bytes[2]));
        EXPECT_EQ(h.bytes.publisherId, c.h.bytes[0]);
        EXPECT_EQ(h.bytes.colorFlag, c.h.bytes[1]);
        EXPECT_EQ(h.bytes.gameId, c.h.bytes[2]);
        EXPECT_EQ(h.bytes.version, c.h.bytes[3]);
        EXPECT_EQ(h.bytes.romSizeCode, c.h.bytes[4]);
        EXPECT_EQ(h.bytes.saveTypeCode, c.h.bytes[5]);
        EXPECT_EQ(h.bytes.flags, c.h.bytes[6]);
        EXPECT_EQ(h.bytes.mapper, c.h.bytes[7]);
        EXPECT_EQ(h.bytes.checksum, stored_sum(image));
        EXPECT_EQ(h.game.romBytes, c.romBytes);
        EXPECT_EQ(h.game.ramBytes, c.ramBytes);
        EXPECT_EQ(h.game.ramKind, c.ramKind);
        EXPECT_STREQ(save_kind_name(h.game.ramKind), c.saveKind);
    }
}

}  // namespace
