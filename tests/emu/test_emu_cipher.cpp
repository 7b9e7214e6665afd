// The emulator's own wire check and payload decipher against published answers.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "blowfish.h"
#include "wire_check.h"

namespace {

std::vector<uint8_t> hex_bytes(const std::string &hex)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

uint32_t be32(const std::vector<uint8_t> &b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

TEST(EmuCipher, AgreesWithEveryKnownAnswerBothWays)
{
    std::ifstream in(CARTKIT_TEST_DATA_DIR "/blowfish-ecb.txt");
    ASSERT_TRUE(in) << "missing blowfish-ecb.txt";
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string key, plain, cipher, plainLe, cipherLe;
        fields >> key >> plain >> cipher >> plainLe >> cipherLe;
        SCOPED_TRACE(line);
        emu::Blowfish bf;
        const auto k = hex_bytes(key);
        bf.setKey(k.data(), k.size());

        // The standard form, big-endian halves.
        const auto p = hex_bytes(plain), c = hex_bytes(cipher);
        uint32_t left = be32(p, 0), right = be32(p, 4);
        bf.encipher(left, right);
        EXPECT_EQ(left, be32(c, 0));
        EXPECT_EQ(right, be32(c, 4));

        // The device's form, little-endian halves in memory.
        auto block = hex_bytes(plainLe);
        bf.encipherBlockLE(block.data());
        EXPECT_EQ(block, hex_bytes(cipherLe));
        bf.decipherBlockLE(block.data());
        EXPECT_EQ(block, hex_bytes(plainLe));
        ++rows;
    }
    EXPECT_EQ(rows, 33);
}

TEST(EmuWireCheck, Crc16XmodemKnownAnswers)
{
    const std::string digits = "123456789";
    EXPECT_EQ(emu::crc16_xmodem(reinterpret_cast<const uint8_t *>(digits.data()), digits.size()), 0x31C3);
    EXPECT_EQ(emu::crc16_xmodem(nullptr, 0), 0x0000);
    const uint8_t ff = 0xFF;
    EXPECT_EQ(emu::crc16_xmodem(&ff, 1), 0x1EF0);

    std::vector<uint8_t> init(510, 0);
    init[0] = 0x5A;
    init[1] = 0x0A;
    init[2] = 0x01;
    EXPECT_EQ(emu::crc16_xmodem(init.data(), init.size()), 0x631C);

    std::vector<uint8_t> ramp(512);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = uint8_t(i);
    EXPECT_EQ(emu::crc16_xmodem(ramp.data(), ramp.size()), 0x40DA);
}

}  // namespace
