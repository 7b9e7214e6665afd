// Injected faults and the emulator's own start and stop.

#include "emu_test_support.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

// '1' where bit 0 of the byte at came back flipped, '0' where it read true,
// '?' for anything else.
char flip_of(const Bytes &read, size_t at, uint8_t truth)
{
    const uint8_t got = read.at(at);
    return got == truth ? '0' : got == (truth ^ 0x01) ? '1' : '?';
}

// The save window as the host reads it (8 KiB read-block commands) or in one
// read of DUMP.ROM.
Bytes read_save(const EmuClient &dev, bool hostPieces, size_t length)
{
    if (!hostPieces)
        return dev.readData(0x10000, length);
    Bytes save;
    for (size_t at = 0; at < length; at += 0x2000) {
        const Bytes piece = dev.readBlock(uint32_t(0x10000 + at), uint16_t(std::min<size_t>(length - at, 0x2000)));
        save.insert(save.end(), piece.begin(), piece.begin() + std::min<size_t>(length - at, 0x2000));
    }
    return save;
}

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
    emu.addOptions({"--rom", emu.writeScratchFile("r.ws", concat({low, high})), "--stuck-bit", "rom:0xFF0010", "--sram",
                    "4096", "--stuck-bit", "sram:100"});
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

// A ROM pattern steps on every read that shows the byte: through its bank, a
// mirror bank, or the header window at the top of the bus; each byte keeps
// its own count.
TEST(EmuFaults, FlakyRomPatternsStepOncePerReadThatShowsTheByte)
{
    const Bytes low = pattern_bank(1), high = pattern_bank(2);
    EmuFixture emu;
    emu.addOptions({"--rom", emu.writeScratchFile("r.ws", concat({low, high})), "--flaky-bit", "rom:0xFF0010:0110",
                    "--flaky-bit", "rom:0xFFFFF0:011"});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    std::string atTop, atTen;
    for (int i = 0; i < 4; ++i) {
        atTop += flip_of(dev.readData(0xFFC00, 0x400), 0x3F0, high[0xFFF0]);
        const Bytes bank = dev.readRomBank(i % 2 ? 0xFD : 0xFF);  // 253 shows 255 again
        atTop += flip_of(bank, 0xFFF0, high[0xFFF0]);
        atTen += flip_of(bank, 0x10, high[0x10]);
        EXPECT_TRUE(dev.readRomBank(0xFE) == low) << "the other bank";
    }
    EXPECT_EQ(atTop, "01101101");
    EXPECT_EQ(atTen, "0110");
}

// A save pattern steps once per read that covers the byte's own address, cut
// into requests or not; every mirror in that read shows the same step.
TEST(EmuFaults, FlakySavePatternsStepOncePerReadOfTheirOwnAddress)
{
    const struct {
        const char *what, *saveSize, *bit;
        uint8_t bank;
        size_t at;  // in the window
        bool hostPieces;
        size_t length;
        const char *flips;
    } cases[] = {
        {"64 KiB bank in one read", "65536", "sram:100:0110", 0, 100, false, 0x10000, "01100110"},
        {"64 KiB bank in pieces", "65536", "sram:100:0110", 0, 100, true, 0x10000, "01100110"},
        {"bank 1 of a 128 KiB save", "131072", "sram:0x10064:0110", 1, 100, true, 0x10000, "01100110"},
        {"8 KiB save, whole window in one read", "8192", "sram:100:0110", 0, 100, false, 0x10000, "01100110"},
        {"8 KiB save, whole window in pieces", "8192", "sram:100:0110", 0, 100, true, 0x10000, "01100110"},
        {"8 KiB save, the save alone", "8192", "sram:5:0000000001", 0, 5, true, 0x2000, "00000000010"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EmuFixture emu({"--demo", "--sram", c.saveSize, "--flaky-bit", c.bit});
        START_EMU(emu);
        EmuClient dev(emu.mountPoint());
        dev.writeIo(0xC0001, c.bank);
        const size_t saveSize = std::stoul(c.saveSize);
        std::string seen;
        for (size_t read = 0; read < std::string(c.flips).size(); ++read) {
            const Bytes save = read_save(dev, c.hostPieces, c.length);
            seen += flip_of(save, c.at, 0x00);
            for (size_t copy = c.at + saveSize; copy < c.length; copy += saveSize)
                EXPECT_EQ(save[copy], save[c.at]) << "read " << read << ", copy at " << copy;
        }
        EXPECT_EQ(seen, c.flips);
    }
}

// A read of mirrors alone (another bank, or past the byte in its own bank)
// shows what the own address showed last, the first step before that, and
// does not step.
TEST(EmuFaults, ReadsOfSaveMirrorsAloneRepeatTheLastStep)
{
    EmuFixture emu({"--demo", "--sram", "8192", "--flaky-bit", "sram:100:1001"});
    START_EMU(emu);
    EmuClient dev(emu.mountPoint());
    const auto mirrors = [&] {
        dev.writeIo(0xC0001, 1);
        std::string seen(1, flip_of(read_save(dev, true, 0x2000), 100, 0x00));
        dev.writeIo(0xC0001, 0);
        seen += flip_of(dev.readData(0x12000, 0x2000), 100, 0x00);
        return seen;
    };
    std::string own, mirrored = mirrors();
    for (int i = 0; i < 4; ++i) {
        own += flip_of(read_save(dev, true, 0x2000), 100, 0x00);
        mirrored += mirrors();
    }
    EXPECT_EQ(own, "1001");
    EXPECT_EQ(mirrored, "1111000011");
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
        {"--flash", "0x20:0x7E"},                  // not a known chip and no size
        {"--demo", "--flash", "0x20:0xCA"},        // two cartridges
        {"--stuck-bit", "rom:0x10"},               // nothing in the slot
        {"--demo", "--stuck-bit", "sram:0x8000"},  // outside the 32 KiB save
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

TEST(EmuLifecycle, RefusesFlakyPatternsOtherThanZerosAndOnes)
{
    const struct {
        const char *option, *value, *message;
    } cases[] = {
        {"--flaky-bit", "sram:100:", "PATTERN must be 1 to 4096 characters 0 or 1"},
        {"--flaky-bit", "sram:100:0120", "PATTERN must be 1 to 4096 characters 0 or 1"},
        {"--flaky-bit", "rom:0x10:01:1", "PATTERN must be 1 to 4096 characters 0 or 1"},
        {"--flaky-bit", "rom:0x10:", "PATTERN must be 1 to 4096 characters 0 or 1"},
        {"--flaky-bit", "rom::01", "expected rom:OFFSET[:PATTERN] or sram:OFFSET[:PATTERN]"},
        {"--stuck-bit", "sram:100:01", "expected rom:OFFSET or sram:OFFSET"},
    };
    for (const auto &c : cases) {
        EmuFixture emu({"--demo", c.option, c.value});
        std::string error;
        EXPECT_FALSE(emu.start(&error)) << c.value;
        EXPECT_NE(error.find(std::string("cartkit-emu: ") + c.option + ": " + c.message), std::string::npos) << error;
    }
    const std::string longest(4096, '1');
    EmuFixture accepted({"--demo", "--flaky-bit", "rom:0x10:" + longest});
    START_EMU(accepted);
    EmuFixture tooLong({"--demo", "--flaky-bit", "rom:0x10:" + longest + "0"});
    std::string error;
    EXPECT_FALSE(tooLong.start(&error));
    EXPECT_NE(error.find("PATTERN must be 1 to 4096"), std::string::npos) << error;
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
        EXPECT_TRUE(has_line(emu.readLog(), "COUNTERS commands=1 sectors=1 executed=1 rejected=0 unknown=0 refused=0"))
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

}  // namespace
