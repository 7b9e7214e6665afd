// Injected faults and the emulator's own start and stop.

#include "emu_test_support.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(EmuFaults, UnplugAfterNCommandsFailsEveryLaterAccess)
{
    EmuFixture emu({"--demo", "--unplug-after", "2"});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    dev.init();
    EXPECT_EQ(dev.readStatus(0x8000, 512)[0], 'W') << "still plugged in after one command";
    dev.selectRomBank(0xFF);

    Bytes out;
    EXPECT_EQ(dev.readFile("DUMP.ROM", 0x20000, 1024, out), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(dev.readFile("K-DRIVER.DMP", 0x8000, 512, out), -1);
    EXPECT_EQ(::open(dev.path("CMD.CMD").c_str(), O_WRONLY | O_TRUNC), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_TRUE(has_line(emu.readLog(), "UNPLUG after=2"));
}

// CMD.CMD refuses to be opened for writing after N commands; the status file
// still holds the reply to the last command that ran.
TEST(EmuFaults, CommandsWritableEndsCommandsButKeepsTheLastReply)
{
    EmuFixture emu({"--demo", "--commands-writable", "2"});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    dev.init();
    dev.selectRomBank(0xFF);
    const Bytes reply = dev.readStatus(0, 512);
    EXPECT_EQ(::open(dev.path("CMD.CMD").c_str(), O_WRONLY | O_TRUNC), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_TRUE(dev.readStatus(0, 512) == reply);
    Bytes out;
    EXPECT_EQ(dev.readFile("DUMP.ROM", 0x20000, 1024, out), 1024) << "reads go on";
}

TEST(EmuFaults, CommandDelayStillAnswersBeforeTheWriteReturns)
{
    EmuFixture emu;
    emu.addOptions({"--rom", emu.writeScratchFile("r.ws", concat({pattern_bank(1), pattern_bank(2)})),
                    "--command-delay-ms", "30"});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    EXPECT_TRUE(dev.readRomBank(0xFE) == pattern_bank(1));
    EXPECT_EQ(dev.readWord(0x20000), pattern_bank(1)[0] | pattern_bank(1)[1] << 8);
}

TEST(EmuFaults, StuckBitsReadInvertedWhereverTheByteIsSeen)
{
    const Bytes low = pattern_bank(1), high = pattern_bank(2);
    EmuFixture emu;
    // Bank 255 offset 0x10; the two-bank image shows bank 255 again as 253.
    emu.addOptions({"--rom", emu.writeScratchFile("r.ws", concat({low, high})), "--stuck-bit", "rom:0xFF0010",
                    "--sram", "4096", "--stuck-bit", "sram:100"});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    for (uint8_t bank : {0xFF, 0xFD}) {
        const Bytes got = dev.readRomBank(bank);
        EXPECT_EQ(got[0x10], high[0x10] ^ 0x01) << "bank " << int(bank);
        EXPECT_EQ(got[0x0F], high[0x0F]);
        EXPECT_EQ(got[0x11], high[0x11]);
    }
    EXPECT_TRUE(dev.readRomBank(0xFE) == low);

    dev.writeIo(0xC0001, 0);
    dev.send(make_sector(0x0A, 0x06, 0x10000 + 99, 3, {0xA0, 0xA1, 0xA2}));
    const Bytes save = dev.readBlock(0x10000, 512);
    EXPECT_EQ(Bytes(save.begin() + 99, save.begin() + 102), (Bytes{0xA0, 0xA0, 0xA2}));
}

TEST(EmuFaults, FirmwareIdAndWindowsLabelAreServedAsGiven)
{
    EmuFixture emu({"--firmware-id", "XYZ firmware", "--windows-label", "WSC-DRIVE"});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    const Bytes id = dev.readStatus(0x8000, 512);
    EXPECT_EQ(std::string(id.begin(), id.begin() + 16), std::string("XYZ firmware\0\0\0\0", 16));

    FILE *f = std::fopen(dev.path(".windows-label").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char label[64] = {};
    const size_t n = std::fread(label, 1, sizeof label, f);
    std::fclose(f);
    EXPECT_EQ(std::string(label, n), "WSC-DRIVE");
}

TEST(EmuLifecycle, RefusesCommandLinesThatDoNotDescribeACartridge)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--rom", "/nonexistent/game.ws"},
        {"--flash", "0x20:0x7E"},                     // not a known chip and no size
        {"--demo", "--flash", "0x20:0xCA"},           // two cartridges
        {"--stuck-bit", "rom:0x10"},                  // nothing in the slot
        {"--demo", "--stuck-bit", "sram:0x8000"},     // outside the 32 KiB save
        {"--flash", "0x20:0xCA", "--flash-size", "1000"},
        {"--bogus"},
    };
    for (const auto &options : cases) {
        EmuFixture emu(options);
        std::string error;
        EXPECT_FALSE(emu.start(&error)) << options[0];
        EXPECT_NE(error.find("cartkit-emu:"), std::string::npos) << error;
        EXPECT_FALSE(emu.isMounted());
    }
}

TEST(EmuLifecycle, ImagesThatAreNotWholeBanksAreRefused)
{
    EmuFixture emu;
    emu.addOptions({"--rom", emu.writeScratchFile("odd.ws", Bytes(0x10000 + 1, 0))});
    std::string error;
    EXPECT_FALSE(emu.start(&error));
    EXPECT_NE(error.find("whole 64 KiB banks"), std::string::npos) << error;
}

TEST(EmuLifecycle, StopSignalsUnmountCleanlyAndWriteTheCounters)
{
    for (int sig : {SIGINT, SIGTERM}) {
        EmuFixture emu({"--demo"});
        START_EMU(emu);
        EmuClient dev(emu.mountPoint());
        dev.init();
        ASSERT_EQ(::kill(emu.pid(), sig), 0);
        int polls = 0;
        while (emu.isMounted() && polls++ < 2000)
            ::usleep(5000);
        EXPECT_FALSE(emu.isMounted()) << "signal " << sig;
        emu.stopEmulator();
        EXPECT_TRUE(has_line(emu.readLog(),
                             "COUNTERS commands=1 sectors=1 executed=1 rejected=0 unknown=0 refused=0"))
            << emu.readLog();
    }
}

TEST(EmuLifecycle, StopDetachesEvenWithAFileOpen)
{
    std::string mountPoint;
    int fd = -1;
    {
        EmuFixture emu({"--demo"});
        START_EMU(emu);
        mountPoint = emu.mountPoint();
        fd = ::open((mountPoint + "/DUMP.ROM").c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
    }
    EXPECT_NE(::access(mountPoint.c_str(), F_OK), 0) << "the directory is left behind";
    ::close(fd);
}

} // namespace
