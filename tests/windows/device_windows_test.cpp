// The device link end to end through the real Windows file calls: the
// emulated device is mounted by scripts/test-windows.sh and mapped to drive
// M: (removable, label "WSC-EMU"), with a flash chip 0x01:0x7E (8 MiB, fast
// class) and 128 KiB of save memory. Drives D: to H: carry no device then.

#include "cart/flash_chips.h"
#include "device/bus.h"
#include "device/channel.h"
#include "device/cipher.h"
#include "device/device_session.h"
#include "device/discovery.h"
#include "device/flash_frames.h"
#include "platform/platform.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kBanks = 256;
constexpr int kSaveBanks = 2;
// A generous bound on the emulated 300 ms erase, only so that a broken poll
// ends the test instead of hanging it; nothing waits on it.
constexpr auto kEraseBound = std::chrono::seconds(30);

std::vector<uint8_t> random_bytes(size_t size, unsigned seed)
{
    std::vector<uint8_t> bytes(size);
    std::mt19937 random(seed);
    for (uint8_t &b : bytes)
        b = uint8_t(random());
    return bytes;
}

class EmulatedDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _putenv_s(DEVICE_ENVIRONMENT, "");
        testing::internal::CaptureStdout();
        const DeviceTaken taken = device.open();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(taken, DeviceTaken::Ready)
            << "no device: run scripts/test-windows.sh, which mounts the emulator at M:";
        ASSERT_EQ(device_root(device), "M:");
        platform::reset_device_access_audit();
    }
    void TearDown() override
    {
        const platform::DeviceAccessAudit audit = platform::device_access_audit();
        EXPECT_GT(audit.accesses, 0);
        EXPECT_EQ(audit.misaligned, 0) << "an unbuffered read a real Windows would refuse";
    }

    DeviceSession device;  // the link's state belongs to it

    std::vector<uint8_t> read_bank(int bank)
    {
        std::vector<uint8_t> bytes(BANK_SIZE);
        write_io(device, ROM_BANK_REGISTER, bank);
        EXPECT_EQ(read_data(device, ROM_WINDOW, bytes.data(), BANK_SIZE), BANK_SIZE) << "bank " << bank;
        return bytes;
    }

    bool erase_chip()
    {
        write_io(device, ROM_BANK_REGISTER, 0);
        write_bus(device, 0x20AAA, 0xAA);
        write_bus(device, 0x20555, 0x55);
        write_bus(device, 0x20AAA, 0x80);
        write_bus(device, 0x20AAA, 0xAA);
        write_bus(device, 0x20555, 0x55);
        write_bus(device, 0x20AAA, 0x10);
        const auto deadline = std::chrono::steady_clock::now() + kEraseBound;
        while (std::chrono::steady_clock::now() < deadline)
            if ((read_word(device, ROM_WINDOW) & 0xFF) == 0xFF)
                return true;
        return false;
    }
};

TEST_F(EmulatedDevice, SaveMemoryRoundTrip)
{
    const std::vector<uint8_t> save = random_bytes(kSaveBanks * BANK_SIZE, 7);
    for (int bank = 0; bank < kSaveBanks; ++bank) {
        write_io(device, SRAM_BANK_REGISTER, bank);
        EXPECT_EQ(write_sram_frames(device, SRAM_WINDOW, save.data() + bank * BANK_SIZE, BANK_SIZE), 132 * 512);
    }
    for (int bank = kSaveBanks - 1; bank >= 0; --bank) {
        std::vector<uint8_t> back(BANK_SIZE);
        write_io(device, SRAM_BANK_REGISTER, bank);
        ASSERT_EQ(read_block(device, SRAM_WINDOW, back.data(), BANK_SIZE), BANK_SIZE);
        EXPECT_TRUE(std::equal(back.begin(), back.end(), save.begin() + bank * BANK_SIZE)) << "bank " << bank;
    }

    // Sizes that do not fill whole sectors, into memory that is not aligned:
    // a save file of such a size brings these about.
    write_io(device, SRAM_BANK_REGISTER, 0);
    for (int length : {100, 1808, 10000}) {
        std::vector<uint8_t> back(length + 1, 0xEE);
        EXPECT_GE(read_block(device, SRAM_WINDOW, back.data() + 1, length), length) << length;
        EXPECT_EQ(0, std::memcmp(back.data() + 1, save.data(), size_t(length))) << length;
    }
}

TEST_F(EmulatedDevice, FlashEveryBuilderThenDumpTheWholeChip)
{
    FlashChip chip;
    ASSERT_TRUE(read_flash_chip(device, chip));
    EXPECT_EQ(chip.sizeBytes(), 8 * 1024 * 1024);
    ASSERT_EQ(chip.speedClass(), FLASH_FAST_SPEED) << "a fast chip takes all three kinds of frame";

    struct Builder {
        const char *name;
        int (*program)(DeviceSession &, int, const uint8_t *, int);
        int commandBytes;
    };
    const Builder builders[] = {
        {"stable", flash_program_stable, 132 * 512},
        {"high", flash_program_high, 132 * 512},
        {"fast", flash_program_fast, 137 * 512},
    };
    const int imageBanks = 4;
    const int first = kBanks - imageBanks;
    std::vector<uint8_t> image;
    unsigned seed = 100;
    for (const Builder &builder : builders) {
        SCOPED_TRACE(builder.name);
        ASSERT_TRUE(erase_chip());
        EXPECT_EQ(read_bank(first), std::vector<uint8_t>(BANK_SIZE, 0xFF));

        uint8_t key[16];
        EXPECT_EQ(fetch_key(device, key), 1024);
        set_cipher_key(device, key);

        image = random_bytes(size_t(imageBanks) * BANK_SIZE, ++seed);
        // A blank chunk travels as such and must still read back as erased.
        std::memset(image.data() + BANK_SIZE + 1000, 0xFF, 2000);
        for (int i = 0; i < imageBanks; ++i) {
            write_io(device, ROM_BANK_REGISTER, first + i);
            EXPECT_EQ(builder.program(device, ROM_WINDOW, image.data() + i * BANK_SIZE, BANK_SIZE),
                      builder.commandBytes);
        }
        for (int i = 0; i < imageBanks; ++i)
            EXPECT_TRUE(read_bank(first + i)
                        == std::vector<uint8_t>(image.begin() + i * BANK_SIZE, image.begin() + (i + 1) * BANK_SIZE))
                << "bank " << first + i;
    }

    // The whole chip into a file on the computer, the way a dump writes it.
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    const std::string dumpPath = std::string(temp) + "cartkit-dump-" + std::to_string(GetCurrentProcessId()) + ".ws";
    const int chipBanks = chip.sizeBytes() / BANK_SIZE;
    platform::File *dump = platform::create_file(dumpPath.c_str());
    ASSERT_NE(dump, nullptr);
    for (int bank = kBanks - chipBanks; bank < kBanks; ++bank) {
        const std::vector<uint8_t> bytes = read_bank(bank);
        ASSERT_EQ(platform::write_file(dump, bytes.data(), BANK_SIZE), BANK_SIZE);
    }
    platform::close_file(dump);

    std::vector<uint8_t> bank(BANK_SIZE);
    for (int i = 0; i < chipBanks; ++i) {
        ASSERT_EQ(platform::read_file_at(dumpPath.c_str(), bank.data(), BANK_SIZE, i * BANK_SIZE), BANK_SIZE);
        const int busBank = kBanks - chipBanks + i;
        if (busBank < first)
            EXPECT_EQ(bank, std::vector<uint8_t>(BANK_SIZE, 0xFF)) << "bank " << busBank << " was never programmed";
        else
            EXPECT_TRUE(std::equal(bank.begin(), bank.end(), image.begin() + (busBank - first) * BANK_SIZE))
                << "bank " << busBank;
    }
    EXPECT_EQ(platform::read_file_at(dumpPath.c_str(), bank.data(), BANK_SIZE, chipBanks * BANK_SIZE), 0);
    DeleteFileA(dumpPath.c_str());
}

}  // namespace
