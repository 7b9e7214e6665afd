// Flash identification against the emulated device: what it answers for each
// kind of cartridge, and the commands it sends to find out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cart/flash_chips.h"
#include "device/channel.h"
#include "device/device_session.h"
#include "device/discovery.h"
#include "emu_fixture.h"

namespace {

// The commands after initialisation, without the exit counters.
std::vector<std::string> commandsAfterInit(const std::string &log)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    bool afterInit = false;
    while (std::getline(in, line)) {
        if (line == "OK init")
            afterInit = true;
        else if (afterInit && line.rfind("COUNTERS", 0) != 0)
            lines.push_back(line);
    }
    return lines;
}

const std::vector<std::string> IDENTIFY_COMMANDS = {
    "OK write_io addr=0xC0002 len=2 value=0x00FF",  "OK write_bus addr=0x20000 len=2 value=0x00F0",
    "OK write_bus addr=0x20AAA len=2 value=0x00AA", "OK write_bus addr=0x20555 len=2 value=0x0055",
    "OK write_bus addr=0x20AAA len=2 value=0x0090", "OK write_bus addr=0x20000 len=2 value=0x00F0",
};

struct TempDir {
    std::string path;
    TempDir()
    {
        // A fresh name, made here and nowhere else (Windows has no mkdtemp).
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path.empty(); ++attempt) {
            const std::filesystem::path candidate = std::filesystem::temp_directory_path()
                                                    / ("cart-test-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error))
                path = candidate.string();
        }
    }
    ~TempDir()
    {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
};

std::vector<uint8_t> maskRomBank()
{
    std::vector<uint8_t> bank(65536);
    uint32_t x = 12345;
    for (uint8_t &b : bank) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return bank;
}

struct Case {
    const char *name;
    std::vector<std::string> options;
    bool present;
    bool known;
    int32_t sizeBytes;
    int32_t speedClass;
    int32_t makerId;
    int32_t deviceId;
};

FlashChip identifyOn(EmuFixture &emu)
{
    std::string error;
    EXPECT_TRUE(emu.start(&error)) << error;
    DeviceSession held;
    EXPECT_TRUE(held.take(emu.mountPoint()));
    set_device_root(held, emu.mountPoint());
    EXPECT_EQ(device_init(held), SECTOR_SIZE);
    FlashChip chip;
    EXPECT_TRUE(read_flash_chip(held, chip));
    return chip;
}

TEST(IdentifyFlash, AnswersForEachKindOfCartridge)
{
    const Case cases[] = {
        {"empty slot", {}, false, false, 0, 0, 0, 0},
        {"known chip", {"--flash", "0x20:0xCA"}, true, true, 4194304, 1, 0x20, 0xCA},
        {"fast chip", {"--flash", "0x01:0x7E"}, true, true, 8388608, 2, 0x01, 0x7E},
        {"unknown chip",
         {"--flash", "0x01:0x22", "--flash-size", "524288", "--flash-class", "0"},
         true,
         false,
         0,
         0,
         1,
         34},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EmuFixture emu(c.options);
        const FlashChip chip = identifyOn(emu);
        EXPECT_EQ(chip.present, c.present);
        EXPECT_EQ(chip.known != nullptr, c.known);
        EXPECT_EQ(chip.sizeBytes(), c.sizeBytes);
        EXPECT_EQ(chip.speedClass(), c.speedClass);
        EXPECT_EQ(chip.makerId, c.makerId);
        EXPECT_EQ(chip.deviceId, c.deviceId);
        EXPECT_EQ(commandsAfterInit(emu.readLog()), IDENTIFY_COMMANDS);
    }
}

TEST(IdentifyFlash, MaskRomIsNoChipAndStillGetsTheReset)
{
    EmuFixture emu;
    const std::string image = emu.writeScratchFile("mask.ws", maskRomBank());
    ASSERT_FALSE(image.empty());
    emu.addOptions({"--rom", image});
    EXPECT_FALSE(identifyOn(emu).present);
    EXPECT_EQ(commandsAfterInit(emu.readLog()), IDENTIFY_COMMANDS);
}

TEST(IdentifyFlash, ExchangeCutShortIsAFailureNotAnAnswer)
{
    // The drive goes away after the autoselect command, before the answer is
    // read; or a command of the exchange cannot be written.
    for (const char *const fault : {"--unplug-after", "--commands-writable"}) {
        for (const int commands : {1, 4, 6}) {
            SCOPED_TRACE(std::string(fault) + " " + std::to_string(commands));
            EmuFixture emu({"--flash", "0x20:0xCA", fault, std::to_string(commands)});
            std::string error;
            ASSERT_TRUE(emu.start(&error)) << error;
            DeviceSession held;
            ASSERT_TRUE(held.take(emu.mountPoint()));
            set_device_root(held, emu.mountPoint());
            ASSERT_EQ(device_init(held), SECTOR_SIZE);
            FlashChip chip;
            EXPECT_FALSE(read_flash_chip(held, chip));
            EXPECT_FALSE(chip.present);
        }
    }
}

TEST(IdentifyFlash, CutOffAnswerIsNoChip)
{
    // A drive of plain files whose data file ends inside the answer: the ids
    // that did arrive must not pass for a chip.
    for (const int delivered : {FLASH_ANSWER_SIZE, 512}) {
        SCOPED_TRACE(delivered);
        TempDir dir;
        ASSERT_FALSE(dir.path.empty());
        std::vector<char> data(0x20000 + delivered, '\0');
        const char ids[8] = {0x20, 0x00, char(0xCA), 0x22, 1, 2, 3, 4};
        std::copy(ids, ids + 8, data.begin() + 0x20000);
        std::copy(ids, ids + 8, data.begin() + 0x20000 + 32);
        std::ofstream(dir.path + "/DUMP.ROM", std::ios::binary).write(data.data(), data.size());
        DeviceSession held;
        ASSERT_TRUE(held.take(dir.path));
        set_device_root(held, dir.path);

        FlashChip chip;
        EXPECT_EQ(read_flash_chip(held, chip), delivered == FLASH_ANSWER_SIZE);
        EXPECT_EQ(chip.present, delivered == FLASH_ANSWER_SIZE);
    }
}

}  // namespace
