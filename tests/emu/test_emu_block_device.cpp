// The device below its FAT volume: commands found by their content wherever
// they land, live status and data files, every other write kept.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "block_device.h"
#include "fat_volume.h"
#include "setup.h"
#include "wire_check.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kSector = 512;

bool have(const char *tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0;
}

// A fresh volume as the stick leaves the factory, made by the same tools.
Bytes make_volume(const std::string &dir)
{
    const std::string script =
        "set -e; cd '" + dir
        + "'; head -c 65536 /dev/zero > K-DRIVER.DMP;"
          " head -c 1048576 /dev/zero > DUMP.ROM; mkfs.fat -C -F 16 -s 2 -n WSC-USB vol.img 8192 >/dev/null;"
          " mcopy -i vol.img K-DRIVER.DMP DUMP.ROM ::/";
    if (std::system(script.c_str()) != 0)
        return Bytes();
    Bytes image;
    std::string error;
    emu::read_whole_file(dir + "/vol.img", image, error);
    return image;
}

Bytes read_block_command(uint32_t address, uint16_t length, bool goodCrc = true)
{
    Bytes sector(kSector, 0);
    sector[0] = 0x5A;
    sector[1] = 0x0A;
    sector[2] = 0x04;
    for (int i = 0; i < 4; ++i)
        sector[3 + i] = uint8_t(address >> (8 * i));
    sector[7] = uint8_t(length);
    sector[8] = uint8_t(length >> 8);
    const uint16_t crc = uint16_t(emu::crc16_xmodem(sector.data(), 510) ^ (goodCrc ? 0 : 1));
    sector[510] = uint8_t(crc >> 8);
    sector[511] = uint8_t(crc);
    return sector;
}

class BlockDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!have("mkfs.fat") || !have("mcopy"))
            GTEST_SKIP() << "dosfstools and mtools make the volume (scripts/install-deps.sh --vm)";
        char pattern[] = "/tmp/cartkit-block.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        Bytes image = make_volume(dir);
        ASSERT_FALSE(image.empty());
        rom.resize(2 * emu::kBankSize);
        for (size_t i = 0; i < rom.size(); ++i)
            rom[i] = uint8_t(i * 7 + (i >> 9));
        cartridge.insertMaskRom(rom);
        ASSERT_TRUE(log.open(dir + "/log"));
        std::string error;
        ASSERT_TRUE(emu::root_file_sectors(image, "K-DRIVER.DMP", status, error)) << error;
        ASSERT_TRUE(emu::root_file_sectors(image, "DUMP.ROM", data, error)) << error;
        emu::FatLayout layout;
        ASSERT_TRUE(emu::read_fat_layout(image, layout, error)) << error;
        lastSector = layout.sectorCount - 1;
        ASSERT_TRUE(block.load(std::move(image), error)) << error;
    }
    void TearDown() override
    {
        if (!dir.empty())
            std::system(("rm -rf '" + dir + "'").c_str());
    }
    Bytes readSector(uint32_t sector)
    {
        Bytes out(kSector);
        EXPECT_TRUE(block.read(out.data(), kSector, uint64_t(sector) * kSector));
        return out;
    }
    bool writeSector(uint32_t sector, const Bytes &bytes)
    {
        return block.write(bytes.data(), uint32_t(bytes.size()), uint64_t(sector) * kSector);
    }
    std::string logText()
    {
        std::ifstream in(dir + "/log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string dir;
    Bytes rom;
    emu::Cartridge cartridge;
    emu::EventLog log;
    emu::Device device{cartridge, log, "WSC-EMU FW 1.00", -1};
    emu::BlockDevice block{device};
    std::vector<uint32_t> status, data;
    uint32_t lastSector = 0;
};

TEST_F(BlockDeviceTest, ACommandRunsWhereverItLandsAndItsReplyIsReadLive)
{
    Bytes expected(kSector);
    // Two free places: the FAT driver picks a different cluster each time.
    const struct {
        uint32_t sector, address;
    } commands[] = {{lastSector, 0xFFC00}, {data.back() + 40, 0xFFE00}};
    for (const auto &c : commands) {
        ASSERT_TRUE(writeSector(c.sector, read_block_command(c.address, kSector)));
        cartridge.read(c.address, expected.data(), kSector);
        EXPECT_EQ(readSector(status[0]), expected) << "command at sector " << c.sector;
    }
    // The data file is the bus, read as it is now.
    cartridge.read(0xFFC00, expected.data(), kSector);
    EXPECT_EQ(readSector(data[0xFFC00 / kSector]), expected);
    EXPECT_EQ(logText(), "OK read_block addr=0xFFC00 len=512\nOK read_block addr=0xFFE00 len=512\n");
}

TEST_F(BlockDeviceTest, OtherWritesAreKeptAndABrokenCommandIsRejected)
{
    Bytes other(kSector, 0x33);
    ASSERT_TRUE(writeSector(lastSector, other));
    EXPECT_EQ(readSector(lastSector), other);
    // Written over, the live files still answer from the device.
    const Bytes statusBefore = readSector(status[0]);
    ASSERT_TRUE(writeSector(status[0], other));
    EXPECT_EQ(readSector(status[0]), statusBefore);

    ASSERT_TRUE(writeSector(lastSector, read_block_command(0xFFC00, kSector, false)));
    EXPECT_EQ(logText(), "REJECT why=crc\n");
}

// The stick's driver reads a bank of DUMP.ROM as sectors, one bus read each:
// only one of them holds a flaky byte, so its pattern steps once per bank.
TEST_F(BlockDeviceTest, AFlakyPatternStepsOncePerBankReadInSectors)
{
    cartridge.addFlakyRomBit(0xFF1234, "0110");
    cartridge.writeIo(emu::kRomBankRegister, 0xFF);
    const uint8_t truth = rom[emu::kBankSize + 0x1234];
    std::string seen;
    for (int read = 0; read < 8; ++read) {
        Bytes bank;
        for (uint32_t at = emu::kRomWindow; at < emu::kRomWindow + emu::kBankSize; at += kSector) {
            const Bytes sector = readSector(data[at / kSector]);
            bank.insert(bank.end(), sector.begin(), sector.end());
        }
        seen += bank[0x1234] == truth ? '0' : bank[0x1234] == (truth ^ 0x01) ? '1' : '?';
    }
    EXPECT_EQ(seen, "01100110");
}

}  // namespace
