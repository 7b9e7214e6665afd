// Decoding the game header's size codes, and splitting the ten bytes.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "cart/game_header.h"
#include "cart/header_standing.h"

namespace {

using Header = std::array<uint8_t, HEADER_SIZE>;

Header headerWith(uint8_t romCode, uint8_t saveCode)
{
    Header h{0x01, 0x01, 0x23, 0x00, romCode, saveCode, 0x04, 0x01, 0x34, 0x12};
    return h;
}

GameInfo decoded(const Header &h)
{
    GameInfo info;
    info.romBytes = -1;
    info.ramBytes = -1;
    info.ramKind = -1;
    decode_header(h.data(), info);
    return info;
}

TEST(DecodeHeader, EveryRomSizeCode)
{
    const std::map<int, int32_t> known = {
        {0, 131072},  {1, 262144},  {2, 524288},  {3, 1048576}, {4, 2097152},
        {5, 3145728}, {6, 4194304}, {7, 6291456}, {8, 8388608}, {9, 16777216},
    };
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const auto it = known.find(code);
        EXPECT_EQ(decoded(headerWith(code, 0x02)).romBytes, it == known.end() ? 0 : it->second);
    }
}

TEST(DecodeHeader, EverySaveTypeCode)
{
    const std::map<int, std::pair<int32_t, int32_t>> known = {
        {0x01, {8192, RAM_SRAM}},   {0x02, {32768, RAM_SRAM}}, {0x03, {131072, RAM_SRAM}}, {0x04, {262144, RAM_SRAM}},
        {0x05, {524288, RAM_SRAM}}, {0x10, {128, RAM_EEPROM}}, {0x20, {2048, RAM_EEPROM}}, {0x50, {1024, RAM_EEPROM}},
    };
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const auto it = known.find(code);
        const auto want = it == known.end() ? std::make_pair(0, int32_t(RAM_NONE)) : it->second;
        const GameInfo info = decoded(headerWith(2, code));
        EXPECT_EQ(info.ramBytes, want.first);
        EXPECT_EQ(info.ramKind, want.second);
        EXPECT_EQ(info.romBytes, 524288);
    }
}

TEST(DecodeHeader, UnknownRomSizeStillDecodesTheSave)
{
    const GameInfo sram = decoded(headerWith(0xFF, 0x03));
    EXPECT_EQ(sram.romBytes, 0);
    EXPECT_EQ(sram.ramBytes, 131072);
    EXPECT_EQ(sram.ramKind, RAM_SRAM);

    Header blank;
    blank.fill(0xFF);
    const GameInfo none = decoded(blank);
    EXPECT_EQ(none.romBytes, 0);
    EXPECT_EQ(none.ramBytes, 0);
    EXPECT_EQ(none.ramKind, RAM_NONE);
}

TEST(SplitHeader, FieldsComeFromTheirOwnBytes)
{
    struct Case {
        Header bytes;
        HeaderFields want;
    };
    const Case cases[] = {
        {{0x01, 0x01, 0x23, 0x05, 0x06, 0x20, 0x04, 0x01, 0x34, 0x12},
         {0x01, 0x01, 0x23, 0x05, 0x06, 0x20, 0x04, 0x01, 0x1234}},
        {{0xFE, 0x00, 0x80, 0x81, 0x09, 0x50, 0x07, 0x00, 0xFF, 0x00},
         {0xFE, 0x00, 0x80, 0x81, 0x09, 0x50, 0x07, 0x00, 0x00FF}},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xFF}, {0, 0, 0, 0, 0, 0, 0, 0, 0xFF00}},
    };
    for (const Case &c : cases) {
        const HeaderFields got = split_header(c.bytes.data());
        EXPECT_EQ(got.publisherId, c.want.publisherId);
        EXPECT_EQ(got.colorFlag, c.want.colorFlag);
        EXPECT_EQ(got.gameId, c.want.gameId);
        EXPECT_EQ(got.version, c.want.version);
        EXPECT_EQ(got.romSizeCode, c.want.romSizeCode);
        EXPECT_EQ(got.saveTypeCode, c.want.saveTypeCode);
        EXPECT_EQ(got.flags, c.want.flags);
        EXPECT_EQ(got.mapper, c.want.mapper);
        EXPECT_EQ(got.checksum, c.want.checksum);
    }
}

}  // namespace

// Whether a header is a cartridge's: read from the slot, with or without a
// flash chip answering, and at an image file's end.
TEST(HeaderStanding, SlotAndImageAlike)
{
    struct Case {
        const char *name;
        Header bytes;
        SlotHeader withChip, withoutChip;
        ImageHeader image;
    };
    Header zeroButChecksum{};
    zeroButChecksum[9] = 0x01;
    Header ffButOne;
    ffButOne.fill(0xFF);
    ffButOne[3] = 0xFE;
    Header ff;
    ff.fill(0xFF);
    const Case cases[] = {
        {"a game", headerWith(2, 0x02), SlotHeader::Game, SlotHeader::Game, ImageHeader::Game},
        {"all zeros", Header{}, SlotHeader::AllZero, SlotHeader::AllZero, ImageHeader::NotACartridge},
        {"zeros but one byte: a 128 KiB game", zeroButChecksum, SlotHeader::Game, SlotHeader::Game, ImageHeader::Game},
        {"all 0xFF", ff, SlotHeader::BlankFlash, SlotHeader::Empty, ImageHeader::NotACartridge},
        {"0xFF but one byte", ffButOne, SlotHeader::UnknownRomSize, SlotHeader::UnknownRomSize,
         ImageHeader::UnknownRomSize},
        {"unknown ROM size code", headerWith(10, 0x02), SlotHeader::UnknownRomSize, SlotHeader::UnknownRomSize,
         ImageHeader::UnknownRomSize},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CartHeader h = decode_cart_header(c.bytes.data());
        EXPECT_EQ(judge_slot_header(h, true), c.withChip);
        EXPECT_EQ(judge_slot_header(h, false), c.withoutChip);
        EXPECT_EQ(judge_image_header(h), c.image);
    }
}
