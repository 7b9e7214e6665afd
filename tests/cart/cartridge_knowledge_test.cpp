// What the cartridge knowledge adds to the header's own word: the save chip
// fitted, the headers known to be wrong, the publisher codes and serials,
// and the names offered for a dump or a save. Each table is walked whole.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "cart/cartridge_report.h"
#include "cart/header_corrections.h"
#include "cart/publisher_codes.h"
#include "cart/save_fit.h"

namespace {

using Header = std::array<uint8_t, HEADER_SIZE>;

// A Bandai mono game (0x01, game 0x23) of 1 MiB with the given save code.
Header header(uint8_t saveCode, uint16_t checksum = 0x1234, uint8_t colour = 0x00)
{
    return {0x01, colour, 0x23, 0x00, 0x03, saveCode, 0x04, 0x01, uint8_t(checksum), uint8_t(checksum >> 8)};
}

CartHeader decoded(const Header &h)
{
    return decode_cart_header(h.data());
}

// Every automatic size comes from game.ramBytes: reading, the write check and
// the backup all take the fitted chip.
TEST(FittedSaves, EveryRowIsTheChipsSizeForEveryAutomaticSize)
{
    ASSERT_GT(FITTED_SAVE_COUNT, 0);
    for (int i = 0; i < FITTED_SAVE_COUNT; ++i) {
        const FittedSave &row = FITTED_SAVES[i];
        SCOPED_TRACE(int(row.saveTypeCode));
        GameInfo stated;
        const Header h = header(row.saveTypeCode);
        decode_header(h.data(), stated);
        ASSERT_GT(row.fittedBytes, stated.ramBytes) << "a fitted size only ever grows the save";
        const CartHeader cart = decoded(h);
        EXPECT_EQ(cart.statedRamBytes, stated.ramBytes);
        EXPECT_EQ(cart.game.ramBytes, row.fittedBytes);
        EXPECT_EQ(save_fit(cart, true, row.fittedBytes), SaveFit::Fits);
        EXPECT_EQ(save_fit(cart, true, row.fittedBytes + 1), SaveFit::TooLarge);
        EXPECT_EQ(backup_size(cart, 1), row.fittedBytes);
    }
    // The one the cartridges taught us: 64 Kbit stated, 256 Kbit fitted.
    const CartHeader sram8k = decoded(header(0x01));
    EXPECT_EQ(sram8k.statedRamBytes, 8192);
    EXPECT_EQ(sram8k.game.ramBytes, 32768);
    EXPECT_EQ(decoded(header(0x02)).game.ramBytes, 32768);
    EXPECT_EQ(decoded(header(0x03)).game.ramBytes, 131072);
}

// Each row of the table corrects the field it names, and a header with
// another checksum is taken as it stands.
TEST(KnownWrongHeaders, EveryRowCorrectsItsField)
{
    std::set<uint16_t> seen;
    for (int i = 0; i < KNOWN_WRONG_HEADER_COUNT; ++i) {
        const KnownWrongHeader &row = KNOWN_WRONG_HEADERS[i];
        SCOPED_TRACE(row.checksum);
        EXPECT_TRUE(seen.insert(row.checksum).second) << "one row per header";
        // A mono game by publisher 0x05, game 0x07, with no save.
        Header h = header(0x00, row.checksum);
        h[0] = 0x05;
        h[2] = 0x07;
        const CartHeader cart = decoded(h);
        EXPECT_EQ(cart.corrections, int(row.correction));
        EXPECT_EQ(cart.bytes.saveTypeCode, 0x00) << "the stored bytes stay as read";
        switch (row.correction) {
        case CORRECTED_SAVE_TYPE:
            EXPECT_EQ(cart.game.ramKind, RAM_SRAM);
            EXPECT_EQ(cart.game.ramBytes, 32768);
            break;
        case CORRECTED_COLOUR:
            EXPECT_EQ(cart.fields.colorFlag, 1);
            EXPECT_EQ(game_serial(cart.fields), "DTEC07");
            break;
        case CORRECTED_PUBLISHER_AND_GAME:
            EXPECT_EQ(game_serial(cart.fields), "BAN030");
            break;
        }
    }
    // A row's header already right needs no correction and shows none.
    EXPECT_EQ(decoded(header(0x02, 0xE600)).corrections, 0);
    EXPECT_EQ(decoded(header(0x00, 0x26DC)).corrections, 0);
}

TEST(PublisherCodes, EveryCodeMakesTheSerial)
{
    std::set<std::string> codes;
    int known = 0;
    for (int id = 0; id < 256; ++id) {
        const char *code = publisher_code(uint8_t(id));
        if (!code)
            continue;
        ++known;
        SCOPED_TRACE(code);
        EXPECT_EQ(std::string(code).size(), 3u);
        EXPECT_TRUE(codes.insert(code).second) << "one id per code";
        HeaderFields f = decoded(header(0x00)).fields;
        f.publisherId = uint8_t(id);
        f.colorFlag = 1;
        f.gameId = 0x16;
        EXPECT_EQ(game_serial(f), std::string(code) + "C16");
    }
    EXPECT_EQ(known, 42);
    EXPECT_STREQ(publisher_code(0x01), "BAN");
    EXPECT_STREQ(publisher_code(0x36), "CPC");
    EXPECT_EQ(publisher_code(0x09), nullptr);
}

TEST(SuggestedNames, ComeFromTheSerial)
{
    struct Case {
        Header h;
        const char *rom;
        const char *save;
    };
    Header unknownPublisher = header(0x02, 0x1234, 0x01);
    unknownPublisher[0] = 0xE7;
    Header noRom = header(0x02);
    noRom[HEADER_ROM_SIZE_BYTE] = 0xFF;
    const Case cases[] = {
        {header(0x02, 0x1234, 0x01), "BANC23.wsc", "BANC23.sav"},
        {header(0x02), "BAN023.ws", "BAN023.sav"},
        {unknownPublisher, "E7C23.wsc", "E7C23.sav"},
        {noRom, "", ""},  // no game to name
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rom);
        const CartHeader cart = decoded(c.h);
        EXPECT_EQ(suggested_rom_name(cart), c.rom);
        EXPECT_EQ(suggested_save_name(cart), c.save);
    }
}

TEST(ReportLines, FollowTheFacts)
{
    FlashChip none;
    const Header sram8k = header(0x01);
    EXPECT_EQ(report_lines(cartridge_report(none, decode_cart_header(sram8k.data()))),
              (std::vector<ReportLine>{ReportLine::NoFlashChip, ReportLine::GameHeader, ReportLine::Serial,
                                       ReportLine::FittedSave}));
    const Header wrong = header(0x00, 0x7F73);
    EXPECT_EQ(report_lines(cartridge_report(none, decode_cart_header(wrong.data()))),
              (std::vector<ReportLine>{ReportLine::NoFlashChip, ReportLine::GameHeader, ReportLine::Serial,
                                       ReportLine::CorrectedPublisherAndGame}));
    Header empty;
    empty.fill(0xFF);
    const CartridgeReport slot = cartridge_report(none, decode_cart_header(empty.data()));
    EXPECT_FALSE(slot.detected);
    EXPECT_TRUE(slot.serial.empty());
    EXPECT_EQ(report_lines(slot), (std::vector<ReportLine>{ReportLine::NoFlashChip, ReportLine::UnknownRomSize}));
}

}  // namespace
