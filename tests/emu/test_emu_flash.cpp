// The emulated flash chip: identification, chip erase, key and frames.

#include "emu_test_support.h"
#include "test_images.h"

#include <algorithm>
#include <cstdio>

namespace {

Bytes autoselect_answer(const EmuClient &dev)
{
    dev.selectRomBank(0xFF);
    dev.writeBus(0x20AAA, 0xAA);
    dev.writeBus(0x20555, 0x55);
    dev.writeBus(0x20AAA, 0x90);
    return dev.readData(0x20000, 1024);
}

void send_chip_erase(const EmuClient &dev)
{
    dev.selectRomBank(0);
    for (const auto &[address, value] : std::vector<std::pair<uint32_t, uint16_t>>{
             {0x20AAA, 0xAA}, {0x20555, 0x55}, {0x20AAA, 0x80}, {0x20AAA, 0xAA}, {0x20555, 0x55}, {0x20AAA, 0x10}})
        dev.writeBus(address, value);
}

TEST(EmuFlash, AutoselectShowsTheIdsRepeatingAndResetReturnsToTheArray)
{
    const struct {
        std::vector<std::string> options;
        uint8_t maker, device;
    } chips[] = {
        {{"--flash", "0x20:0xCA"}, 0x20, 0xCA},
        {{"--flash", "0x01:0x7E"}, 0x01, 0x7E},
        {{"--flash", "0x20:0x7E", "--flash-size", "0x100000"}, 0x20, 0x7E},
    };
    for (const auto &chip : chips) {
        EmuFixture emu(chip.options);
        const Bytes top = pattern_bank(7);
        emu.addOptions({"--flash-image", emu.writeScratchFile("top.ws", top)});
        START_EMU(emu);
        EmuClient dev(emu.mountPoint());
        dev.init();
        const Bytes answer = autoselect_answer(dev);
        EXPECT_EQ(answer[0], chip.maker);
        EXPECT_EQ(answer[2], chip.device);
        EXPECT_TRUE(std::equal(answer.begin(), answer.begin() + 8, answer.begin() + 32));
        EXPECT_TRUE(std::equal(answer.begin(), answer.begin() + 32, answer.begin() + 992));
        dev.writeBus(0x20000, 0xF0);
        EXPECT_TRUE(dev.readData(0x20000, 0x10000) == top) << "reset did not leave autoselect";
    }
}

TEST(EmuFlash, ChipEraseReportsBusyThenLeavesEveryByteErased)
{
    EmuFixture emu({"--flash", "0x04:0x0C", "--erase-ms", "150"});
    emu.addOptions({"--flash-image", emu.writeScratchFile("img.ws", concat({pattern_bank(1), pattern_bank(2)}))});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    dev.init();
    const Bytes key = dev.fetchKey();
    send_chip_erase(dev);

    // Busy: the status low byte is never 0xFF, and frames program nothing.
    EXPECT_NE(dev.readWord(0x20000) & 0xFF, 0xFF);
    dev.selectRomBank(0xFF);
    dev.send(flash_frame(0x0A, 0x20000, Bytes(16, 0x00), key));
    EXPECT_TRUE(has_line(emu.readLog(), "OK flash_stable addr=0x20000 len=16 refused=erasing"));

    int polls = 0;
    while ((dev.readWord(0x20000) & 0xFF) != 0xFF && polls < 100000)
        ++polls;
    ASSERT_LT(polls, 100000) << "the erase never ended";
    EXPECT_GT(polls, 0);
    for (uint8_t bank : {0xF8, 0xFE, 0xFF, 0x00})
        EXPECT_TRUE(dev.readRomBank(bank) == Bytes(0x10000, 0xFF)) << "bank " << int(bank);
}

TEST(EmuFlash, EraseNeverEndsWhenToldSo)
{
    EmuFixture emu({"--flash", "0x20:0xCB", "--erase-never"});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    send_chip_erase(dev);
    for (int i = 0; i < 200; ++i)
        ASSERT_NE(dev.readWord(0x20000) & 0xFF, 0xFF) << "poll " << i;
    // A busy chip ignores the bus, reset included.
    dev.writeBus(0x20000, 0xF0);
    EXPECT_NE(dev.readWord(0x20000) & 0xFF, 0xFF);
}

TEST(EmuFlash, EraseGateHoldsTheEraseThatIsRunningNotOneThatEnded)
{
    EmuFixture emu({"--flash", "0x04:0x0C", "--erase-ms", "0"});
    const std::string gate = emu.writeScratchFile("gate", Bytes());
    std::remove(gate.c_str());
    emu.addOptions({"--erase-gate", gate});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    dev.init();
    send_chip_erase(dev);
    ASSERT_EQ(dev.readWord(0x20000) & 0xFF, 0xFF) << "an erase of 0 ms did not end";

    // Shut after that erase ended: the chip stays ready.
    emu.writeScratchFile("gate", Bytes());
    EXPECT_EQ(dev.readWord(0x20000) & 0xFF, 0xFF) << "the ended erase came back";

    // The next erase waits for the gate.
    send_chip_erase(dev);
    EXPECT_NE(dev.readWord(0x20000) & 0xFF, 0xFF);
    std::remove(gate.c_str());
    EXPECT_EQ(dev.readWord(0x20000) & 0xFF, 0xFF);
}

TEST(EmuFlash, FramesProgramOnlyAfterAKeyAndOnlyClearBits)
{
    // 512 KiB chip: banks 248-255, mirrored every 8 banks below.
    EmuFixture emu({"--flash", "0x04:0x0C", "--erase-ms", "0"});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    dev.init();
    const Bytes bank = pattern_bank(3);

    dev.selectRomBank(250);
    dev.send(flash_bank_frames(0x0A, bank, Bytes(8, 0x00)));
    EXPECT_TRUE(dev.readRomBank(250) == Bytes(0x10000, 0xFF)) << "programmed without a key";
    EXPECT_TRUE(has_line(emu.readLog(), "OK flash_stable addr=0x20000 len=500 refused=no_key"));

    const Bytes key = dev.fetchKey();
    dev.selectRomBank(250);
    dev.send(flash_bank_frames(0x0A, bank, key));
    EXPECT_TRUE(dev.readRomBank(250) == bank);
    EXPECT_TRUE(dev.readRomBank(242) == bank) << "bank 242 mirrors 250";
    EXPECT_TRUE(has_line(emu.readLog(), "OK flash_stable addr=0x2FFDC len=36"));

    // Programming again ANDs: 0x0F over the pattern clears the high nibbles.
    dev.selectRomBank(250);
    dev.send(flash_frame(0x0A, 0x20000, Bytes(500, 0x0F), key));
    const Bytes after = dev.readRomBank(250);
    for (size_t i = 0; i < 500; ++i)
        ASSERT_EQ(after[i], bank[i] & 0x0F) << "byte " << i;
    EXPECT_TRUE(std::equal(after.begin() + 500, after.end(), bank.begin() + 500));
}

TEST(EmuFlash, BlankChunksAreNotProgrammedAndShortChunksDecipher)
{
    EmuFixture emu({"--flash", "0x20:0xED"});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    const Bytes key = dev.fetchKey();
    dev.selectRomBank(0xFF);
    // The group byte alone decides: a frame marked blank is skipped even when
    // its payload would clear bits.
    Bytes marked = flash_frame(0x0B, 0x20000, Bytes(500, 0x00), key);
    marked[1] = 0x00;
    restamp(marked);
    // A chunk under 8 bytes is enciphered together with the zeros after it.
    dev.send(concat({marked, flash_frame(0x0B, 0x20100, {0x12, 0x34, 0x56}, key)}));

    const Bytes got = dev.readData(0x20000, 1024);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 0x100), Bytes(0x100, 0xFF));
    EXPECT_EQ(Bytes(got.begin() + 0x100, got.begin() + 0x104), (Bytes{0x12, 0x34, 0x56, 0xFF}));
    EXPECT_TRUE(has_line(emu.readLog(), "OK flash_high addr=0x20000 len=500 blank"));
    EXPECT_TRUE(has_line(emu.readLog(), "OK flash_high addr=0x20100 len=3"));
}

TEST(EmuFlash, EachKeyRequestGivesAFreshKey)
{
    EmuFixture emu({"--flash", "0x01:0x7E"});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    const Bytes first = dev.fetchKey(), second = dev.fetchKey();
    EXPECT_NE(Bytes(first.begin(), first.begin() + 8), Bytes(second.begin(), second.begin() + 8));

    // Frames follow the latest key: one enciphered under the old key programs garbage.
    dev.selectRomBank(0xFF);
    dev.send(flash_frame(0x0C, 0x20000, Bytes(8, 0x00), first));
    const Bytes programmed = dev.readData(0x20000, 512);
    EXPECT_NE(Bytes(programmed.begin(), programmed.begin() + 8), Bytes(8, 0x00));
    // The key never reaches the log.
    char hex[17];
    for (int i = 0; i < 8; ++i)
        std::snprintf(hex + 2 * i, 3, "%02X", second[i]);
    EXPECT_EQ(emu.readLog().find(hex), std::string::npos);
}

TEST(EmuFlash, FrameKindsFasterThanTheChipProgramNothing)
{
    const struct {
        const char *chip;
        uint8_t op;
        bool programs;
        const char *kind;
    } cases[] = {
        {"0x04:0x0C", 0x0A, true, "flash_stable"}, {"0x04:0x0C", 0x0B, false, "flash_high"},
        {"0x04:0x0C", 0x0C, false, "flash_fast"},  {"0x20:0xCA", 0x0B, true, "flash_high"},
        {"0x20:0xCA", 0x0C, false, "flash_fast"},  {"0x01:0x7E", 0x0C, true, "flash_fast"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.chip) + " " + c.kind);
        EmuFixture emu({"--flash", c.chip});
        START_EMU(emu);
        EmuClient dev(emu.mountPoint());
        const Bytes key = dev.fetchKey();
        dev.selectRomBank(0xFF);
        dev.send(flash_frame(c.op, 0x20000, Bytes(480, 0x3C), key));
        EXPECT_EQ(dev.readData(0x20000, 512)[0], c.programs ? 0x3C : 0xFF);
        EXPECT_EQ(has_line(emu.readLog(), std::string("OK ") + c.kind + " addr=0x20000 len=480 refused=speed"),
                  !c.programs);
    }
}

TEST(EmuDemo, HoldsAGameWithAConsistentHeaderAndChecksumAndASave)
{
    EmuFixture emu({"--demo"});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    dev.init();
    const Bytes answer = autoselect_answer(dev);
    EXPECT_EQ(Bytes(answer.begin(), answer.begin() + 3), (Bytes{0x04, 0x00, 0x0C}));
    dev.writeBus(0x20000, 0xF0);

    // The game is 512 KiB in banks 248-255.
    Bytes game;
    for (int bank = 248; bank <= 255; ++bank) {
        const Bytes b = dev.readRomBank(uint8_t(bank));
        game.insert(game.end(), b.begin(), b.end());
    }
    EXPECT_EQ(stored_sum(game), header_sum(game));
    const Bytes header = dev.readData(0xFFC00, 1024);
    EXPECT_EQ(header[0x3FA], 0x02) << "ROM size code for 512 KiB";
    EXPECT_EQ(header[0x3FB], 0x02) << "save type code for 32 KiB SRAM";
    EXPECT_TRUE(Bytes(header.begin(), header.end()) == Bytes(game.end() - 1024, game.end()));

    // 32 KiB of save memory, repeating across the 64 KiB window.
    dev.writeIo(0xC0001, 0);
    const Bytes save = dev.readData(0x10000, 0x10000);
    EXPECT_TRUE(std::equal(save.begin(), save.begin() + 0x8000, save.begin() + 0x8000));
    EXPECT_NE(std::count(save.begin(), save.end(), 0xFF), long(save.size()));
}

}  // namespace
