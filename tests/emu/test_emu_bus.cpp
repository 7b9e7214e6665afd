// The emulated device's files, command sectors and cartridge bus, through a
// real mount.

#include "emu_test_support.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

TEST(EmuFiles, ServesTheThreeFilesWithFixedSizesAndTheFirmwareId)
{
    EmuFixture emu;
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());

    const struct {
        const char *name;
        off_t size;
        mode_t mode;
    } files[] = {{"CMD.CMD", 0, 0666}, {"K-DRIVER.DMP", 0x10000, 0444}, {"DUMP.ROM", 0x100000, 0444}};
    for (const auto &f : files) {
        struct stat st {};
        ASSERT_EQ(::stat(dev.path(f.name).c_str(), &st), 0) << f.name;
        EXPECT_EQ(st.st_size, f.size) << f.name;
        EXPECT_EQ(st.st_mode & 0777, f.mode) << f.name;
    }
    struct statvfs vfs {};
    ASSERT_EQ(::statvfs(emu.mountPoint().c_str(), &vfs), 0);
    EXPECT_GT(vfs.f_blocks, 0u);

    const Bytes id = dev.readStatus(0x8000, 512);
    EXPECT_EQ(std::string(id.begin(), id.begin() + 3), "WSC");
    EXPECT_EQ(::open(dev.path("DUMP.ROM").c_str(), O_WRONLY), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(::open(dev.path("OTHER.TXT").c_str(), O_WRONLY | O_CREAT, 0644), -1);
}

TEST(EmuFiles, ReadsMustBeWholeSectorsAndStopAtTheEnd)
{
    EmuFixture emu;
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    const struct {
        const char *name;
        long offset;
        size_t length;
        long expect;
        int error;
    } cases[] = {
        {"DUMP.ROM", 1, 512, -1, EINVAL},         {"DUMP.ROM", 0, 100, -1, EINVAL},
        {"K-DRIVER.DMP", 0x8000, 16, -1, EINVAL}, {"K-DRIVER.DMP", 0xFE00, 1024, 512, 0},
        {"DUMP.ROM", 0xFFE00, 65536, 512, 0},     {"DUMP.ROM", 0x100000, 1024, 0, 0},
        {"DUMP.ROM", 0xFFC00, 1024, 1024, 0},
    };
    for (const auto &c : cases) {
        Bytes out;
        errno = 0;
        const long got = dev.readFile(c.name, c.offset, c.length, out);
        EXPECT_EQ(got, c.expect) << c.name << " at " << c.offset << " x " << c.length;
        if (c.expect < 0) {
            EXPECT_EQ(errno, c.error) << c.name << " at " << c.offset;
        }
    }
}

TEST(EmuBus, EmptySlotReadsOpenBusEverywhere)
{
    EmuFixture emu;
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    dev.init();
    dev.selectRomBank(0xFF);
    EXPECT_EQ(dev.readData(0x20000, 0x10000), Bytes(0x10000, 0xFF));
    EXPECT_EQ(dev.readData(0x10000, 0x10000), Bytes(0x10000, 0xFF));
    EXPECT_EQ(dev.readData(0xFFC00, 1024), Bytes(1024, 0xFF));
    EXPECT_EQ(dev.readWord(0x20000), 0xFFFF);
}

TEST(EmuBus, MaskRomSitsInTheTopBanksAndMirrorsBelow)
{
    const Bytes a = pattern_bank(1), b = pattern_bank(2), c = pattern_bank(3);
    // Three banks (not a power of two) take banks 253-255 and repeat downwards.
    EmuFixture emu;
    emu.addOptions({"--rom", emu.writeScratchFile("three.ws", concat({a, b, c}))});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    dev.init();
    const struct {
        uint8_t bank;
        const Bytes *content;
    } banks[] = {{255, &c}, {254, &b}, {253, &a}, {252, &c}, {250, &a}, {1, &a}, {0, &c}};
    for (const auto &k : banks)
        EXPECT_TRUE(dev.readRomBank(k.bank) == *k.content) << "bank " << int(k.bank);
    // The top KiB of the bus window is the end of bank 255, whatever is selected.
    dev.selectRomBank(0);
    EXPECT_EQ(dev.readData(0xFFC00, 1024), Bytes(c.end() - 1024, c.end()));
    // Outside the decoded windows: open bus.
    EXPECT_EQ(dev.readData(0x30000, 4096), Bytes(4096, 0xFF));
}

TEST(EmuBus, ReadBlockAndReadWordReplyAtTheStartOfTheStatusFile)
{
    const Bytes rom = pattern_bank(9);
    EmuFixture emu;
    emu.addOptions({"--rom", emu.writeScratchFile("one.ws", rom)});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    dev.selectRomBank(0xFF);

    Bytes block = dev.readBlock(0x20000 + 8192, 8192);
    EXPECT_TRUE(block == Bytes(rom.begin() + 8192, rom.begin() + 16384));

    // A short request leaves the rest of the reply area cleared, not stale.
    block = dev.readBlock(0x20000 + 100, 100);
    EXPECT_TRUE(Bytes(block.begin(), block.begin() + 100) == Bytes(rom.begin() + 100, rom.begin() + 200));
    EXPECT_EQ(Bytes(block.begin() + 100, block.end()), Bytes(8192 - 100, 0));

    EXPECT_EQ(dev.readWord(0x20000 + 0x1234), rom[0x1234] | rom[0x1235] << 8);
    EXPECT_TRUE(has_line(emu.readLog(), "OK read_block addr=0x22000 len=8192"));
    EXPECT_TRUE(has_line(emu.readLog(), "OK read_word addr=0x21234 len=2"));
}

TEST(EmuBus, SaveFramesLandInTheSelectedSramBankSectorBySector)
{
    EmuFixture emu;
    emu.addOptions({"--rom", emu.writeScratchFile("r.ws", pattern_bank(4)), "--sram", "131072"});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());

    Bytes chunk(500);
    for (size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = uint8_t(0x80 + i);
    // One request: select SRAM bank 1, then two frames; order within it matters.
    dev.send(concat({make_sector(0x0A, 0x09, 0xC0001, 2, value_payload(1)),
                     make_sector(0x0A, 0x06, 0x10000, 500, chunk), make_sector(0x0A, 0x06, 0x10000 + 500, 1, {0x5C})}));

    const Bytes bank1 = dev.readBlock(0x10000, 512);
    EXPECT_TRUE(Bytes(bank1.begin(), bank1.begin() + 500) == chunk);
    EXPECT_EQ(bank1[500], 0x5C);
    EXPECT_EQ(dev.readData(0x10000, 512)[0], chunk[0]);

    dev.writeIo(0xC0001, 0);
    EXPECT_EQ(dev.readData(0x10000, 1024), Bytes(1024, 0x00));
    const std::string log = emu.readLog();
    EXPECT_TRUE(has_line(log, "OK write_io addr=0xC0001 len=2 value=0x0001"));
    EXPECT_TRUE(has_line(log, "OK sram_write addr=0x10000 len=500"));
    EXPECT_TRUE(has_line(log, "OK sram_write addr=0x101F4 len=1"));
}

TEST(EmuBus, SaveFileIsWrittenBackOnExitOnlyWhenChanged)
{
    const Bytes save(8192, 0x11);
    for (bool change : {false, true}) {
        EmuFixture emu;
        const std::string path = emu.writeScratchFile("game.sav", save);
        emu.addOptions({"--rom", emu.writeScratchFile("r.ws", pattern_bank(5)), "--sram", path});
        START_EMU(emu);
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        EmuClient dev(emu.mountPoint());
        dev.writeIo(0xC0001, 0);
        EXPECT_EQ(dev.readBlock(0x10000, 8192), save);
        if (change)
            dev.send(make_sector(0x0A, 0x06, 0x10000 + 8000, 3, {1, 2, 3}));
        emu.stopEmulator();

        Bytes expected = save;
        if (change) {
            expected[8000] = 1;
            expected[8001] = 2;
            expected[8002] = 3;
        }
        FILE *f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        Bytes after(9000);
        after.resize(std::fread(after.data(), 1, after.size(), f));
        std::fclose(f);
        EXPECT_EQ(after, expected) << "change=" << change;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_ino != before.st_ino, change) << "the file is replaced only when the save changed";
    }
}

TEST(EmuCommands, BadSectorsAreRejectedAndUnknownOnesIgnored)
{
    EmuFixture emu;
    emu.addOptions({"--rom", emu.writeScratchFile("r.ws", concat({pattern_bank(1), pattern_bank(2)}))});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    dev.selectRomBank(0xFF);

    Bytes badCrc = make_sector(0x0A, 0x09, 0xC0002, 2, value_payload(0xFE));
    badCrc[511] ^= 0x01;
    Bytes badMagic = make_sector(0x0A, 0x09, 0xC0002, 2, value_payload(0xFE));
    badMagic[0] = 0x5B;
    const Bytes unknown = make_sector(0x0A, 0x02, 0, 0);
    // A rejected sector does not stop the ones after it in the same request.
    dev.send(concat({badCrc, badMagic, unknown, make_sector(0x0A, 0x01, 0, 0), Bytes(100, 0)}));
    EXPECT_TRUE(dev.readData(0x20000, 0x10000) == pattern_bank(2)) << "a rejected bank select took effect";

    const auto lines = log_lines(emu.readLog());
    ASSERT_GE(lines.size(), 6u);
    const std::vector<std::string> tail(lines.end() - 5, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"REJECT why=crc", "REJECT why=magic", "UNKNOWN group=0x0A op=0x02",
                                              "OK init", "REJECT why=short len=100"}));
}

}  // namespace
