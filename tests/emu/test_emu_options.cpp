// The emulator's command line: the tests and scripts start it with these
// options, and a mistyped one must stop it with a message that names the
// option, never start a device other than the one asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"

namespace {

struct Parsed {
    bool ok = false;
    std::string error;
    emu::Options options;
};

Parsed parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "cartkit-emu");
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    Parsed p;
    p.ok = emu::parse_options(int(argv.size()), argv.data(), p.options, p.error);
    return p;
}

struct Refused {
    std::vector<std::string> args;
    std::string error;
};

class RefusedCommandLine : public testing::TestWithParam<Refused>
{};

TEST_P(RefusedCommandLine, NamesTheFault)
{
    const Parsed p = parse(GetParam().args);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error, GetParam().error);
}

const std::string kBanks = "expected a whole number of 64 KiB banks, at most 16 MiB";
const std::string kStuck = "expected rom:OFFSET or sram:OFFSET below 16 MiB";
const std::string kFlaky = "expected rom:OFFSET[:PATTERN] or sram:OFFSET[:PATTERN], OFFSET below 16 MiB";
const std::string kPattern = "PATTERN must be 1 to 4096 characters 0 or 1";
const std::string kFlashOnly = "--flash-size, --flash-class and --flash-image need --flash";
const std::string kNeedsCartridge = "--sram, --stuck-bit and --flaky-bit need a cartridge";

INSTANTIATE_TEST_SUITE_P(
    Options, RefusedCommandLine,
    testing::Values(
        Refused{{}, "no mount point given"}, Refused{{"a", "b"}, "more than one mount point given"},
        Refused{{"--bogus", "m"}, "unknown option --bogus"}, Refused{{"-", "m"}, "unknown option -"},
        Refused{{"--demo=1", "m"}, "unknown option --demo=1"}, Refused{{"m", "--rom"}, "--rom needs a value"},
        Refused{{"m", "--hold-after"}, "--hold-after needs a value"},
        Refused{{"--flash", "0x20", "m"}, "--flash: expected MAKER:DEVICE, two bytes such as 0x20:0xCA"},
        Refused{{"--flash", "0x20:0x100", "m"}, "--flash: expected MAKER:DEVICE, two bytes such as 0x20:0xCA"},
        Refused{{"--flash", "1:2", "--flash-size", "0", "m"}, "--flash-size: " + kBanks},
        Refused{{"--flash", "1:2", "--flash-size", "0x18000", "m"}, "--flash-size: " + kBanks},
        Refused{{"--flash", "1:2", "--flash-size", "0x1010000", "m"}, "--flash-size: " + kBanks},
        Refused{{"--flash", "1:2", "--flash-class", "3", "m"}, "--flash-class: expected 0, 1 or 2"},
        Refused{{"--demo", "--sram", "0", "m"}, "--sram: expected a size from 1 byte to 16 MiB, or a file"},
        Refused{{"--demo", "--sram", "0x1000001", "m"}, "--sram: expected a size from 1 byte to 16 MiB, or a file"},
        Refused{{"--erase-ms", "3600001", "m"}, "--erase-ms: expected milliseconds"},
        Refused{{"--erase-ms", "0x", "m"}, "--erase-ms: expected milliseconds"},
        Refused{{"--erase-ms", "+5", "m"}, "--erase-ms: expected milliseconds"},
        Refused{{"--erase-ms", "5ms", "m"}, "--erase-ms: expected milliseconds"},
        Refused{{"--command-delay-ms", "600001", "m"}, "--command-delay-ms: expected milliseconds"},
        Refused{{"--unplug-after", "-1", "m"}, "--unplug-after: expected a number of commands"},
        Refused{{"--commands-writable", "0x40000001", "m"}, "--commands-writable: expected a number of commands"},
        Refused{{"--demo", "--stuck-bit", "rom:0x1000000", "m"}, "--stuck-bit: " + kStuck},
        Refused{{"--demo", "--stuck-bit", "vram:1", "m"}, "--stuck-bit: " + kStuck},
        Refused{{"--demo", "--stuck-bit", "rom:1:01", "m"}, "--stuck-bit: " + kStuck},
        Refused{{"--demo", "--flaky-bit", "rom", "m"}, "--flaky-bit: " + kFlaky},
        Refused{{"--demo", "--flaky-bit", "rom:1:012", "m"}, "--flaky-bit: " + kPattern},
        Refused{{"--demo", "--flaky-bit", "sram:1:", "m"}, "--flaky-bit: " + kPattern},
        Refused{{"--demo", "--flaky-bit", "rom:1:" + std::string(4097, '1'), "m"}, "--flaky-bit: " + kPattern},
        Refused{{"--demo", "--rom", "r.ws", "m"}, "give at most one of --demo, --rom, --flash"},
        Refused{{"--demo", "--demo", "m"}, "give at most one of --demo, --rom, --flash"},
        Refused{{"--demo", "--flash-size", "0x10000", "m"}, kFlashOnly},
        Refused{{"--rom", "r.ws", "--flash-image", "i", "m"}, kFlashOnly},
        Refused{{"--sram", "4096", "m"}, kNeedsCartridge}, Refused{{"--stuck-bit", "rom:1", "m"}, kNeedsCartridge},
        Refused{{"--flaky-bit", "rom:1", "m"}, kNeedsCartridge},
        Refused{{"--hold-after", "INIT", "m"}, "--hold-after needs --hold-while"}));

TEST(Options, HelpAndVersionNeedNoMountPoint)
{
    for (const char *arg : {"-h", "--help"}) {
        const Parsed p = parse({arg});
        EXPECT_TRUE(p.ok) << arg << ": " << p.error;
        EXPECT_TRUE(p.options.help) << arg;
    }
    const Parsed version = parse({"--version", "--demo", "--rom", "r.ws"});
    EXPECT_TRUE(version.ok) << version.error;
    EXPECT_TRUE(version.options.version);
}

// Every option lands in its own field: a setter that wrote a neighbour's
// field would start the emulator with a different fault than the test asked for.
TEST(Options, EachOptionSetsItsField)
{
    const Parsed p = parse({"--flash",
                            "0x20:0xCA",
                            "--flash-size",
                            "0x20000",
                            "--flash-class",
                            "1",
                            "--flash-image",
                            "top.ws",
                            "--sram",
                            "0x8000",
                            "--erase-ms",
                            "0X10",
                            "--erase-never",
                            "--erase-gate",
                            "gate",
                            "--unplug-after",
                            "5",
                            "--commands-writable",
                            "7",
                            "--command-delay-ms",
                            "3",
                            "--hold-while",
                            "hold",
                            "--hold-after",
                            "INIT",
                            "--stuck-bit",
                            "rom:0x10",
                            "--stuck-bit",
                            "sram:2",
                            "--flaky-bit",
                            "rom:3:01",
                            "--flaky-bit",
                            "sram:4",
                            "--firmware-id",
                            "FW",
                            "--windows-label",
                            "WSC",
                            "--log",
                            "--demo",
                            "mnt"});
    ASSERT_TRUE(p.ok) << p.error;
    const emu::Options &o = p.options;
    EXPECT_EQ(o.mountPoint, "mnt");
    EXPECT_EQ(o.slot, emu::Options::Slot::Flash);
    EXPECT_EQ(o.flashMaker, 0x20);
    EXPECT_EQ(o.flashDevice, 0xCA);
    EXPECT_EQ(o.flashSize, 0x20000u);
    EXPECT_EQ(o.flashClass, 1);
    EXPECT_EQ(o.flashImage, "top.ws");
    EXPECT_EQ(o.sramSize, 0x8000u);
    EXPECT_TRUE(o.sramFile.empty());
    EXPECT_EQ(o.eraseMs, 16u);
    EXPECT_TRUE(o.eraseNever);
    EXPECT_EQ(o.eraseGate, "gate");
    EXPECT_EQ(o.unplugAfter, 5);
    EXPECT_EQ(o.commandsWritable, 7);
    EXPECT_EQ(o.commandDelayMs, 3u);
    EXPECT_EQ(o.holdWhile, "hold");
    EXPECT_EQ(o.holdAfter, "INIT");
    EXPECT_EQ(o.stuckRomBits, std::vector<uint32_t>{0x10});
    EXPECT_EQ(o.stuckSramBits, std::vector<uint32_t>{2});
    ASSERT_EQ(o.flakyRomBits.size(), 1u);
    EXPECT_EQ(o.flakyRomBits[0].offset, 3u);
    EXPECT_EQ(o.flakyRomBits[0].pattern, "01");
    ASSERT_EQ(o.flakySramBits.size(), 1u);
    EXPECT_EQ(o.flakySramBits[0].offset, 4u);
    EXPECT_EQ(o.flakySramBits[0].pattern, "");
    EXPECT_EQ(o.firmwareId, "FW");
    EXPECT_EQ(o.windowsLabel, "WSC");
    EXPECT_EQ(o.logFile, "--demo") << "a value is taken as it is, even one that looks like an option";
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.version);
}

TEST(Options, DefaultsWithoutOptions)
{
    const Parsed p = parse({"mnt"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.slot, emu::Options::Slot::Empty);
    EXPECT_EQ(p.options.eraseMs, 300u);
    EXPECT_EQ(p.options.unplugAfter, -1);
    EXPECT_EQ(p.options.commandsWritable, -1);
    EXPECT_FALSE(p.options.windowsLabel.has_value());
}

// A number is a size, anything else a file; the last --sram given wins.
TEST(Options, SramIsASizeOrAFileAndTheLastWins)
{
    Parsed p = parse({"--rom", "r.ws", "--sram", "4096", "--sram", "./4096", "m"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.slot, emu::Options::Slot::MaskRom);
    EXPECT_EQ(p.options.romFile, "r.ws");
    EXPECT_EQ(p.options.sramFile, "./4096");
    EXPECT_FALSE(p.options.sramSize.has_value());

    p = parse({"--demo", "--sram", "save.sav", "--sram", "0x100", "m"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.slot, emu::Options::Slot::Demo);
    EXPECT_EQ(p.options.sramSize, 0x100u);
    EXPECT_TRUE(p.options.sramFile.empty());
}

}  // namespace
