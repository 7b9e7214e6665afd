#pragma once
// A temporary directory standing in for the device root (or for volumes), with
// helpers to lay out status and data files and to read back what was written.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "device/channel.h"
#include "device/device_session.h"

namespace fs = std::filesystem;

inline std::vector<uint8_t> read_bytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const fs::path &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Bytes that differ from position to position (and from 0 and 0xFF runs).
inline std::vector<uint8_t> pattern(size_t size, unsigned seed = 1)
{
    std::vector<uint8_t> bytes(size);
    std::mt19937 random(seed);
    for (auto &b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

inline void set_environment(const char *name, const char *value)
{
#ifdef _WIN32
    _putenv_s(name, value ? value : "");
#else
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

class TempDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int serial = 0;
        dir = fs::temp_directory_path()
              / ("cartkit-device-" + std::to_string(std::random_device()()) + "-" + std::to_string(++serial));
        fs::create_directories(dir);
        // The link's state belongs to a session that holds the device: the
        // test's holds its directory.
        ASSERT_TRUE(session.take(dir.string()));
        set_device_root(session, dir.string());
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path dir;
    DeviceSession session;
};

// A 512-byte sector is well formed: magic in byte 0, the check of bytes 0-509
// in bytes 510-511, high byte first.
inline void expect_stamped(const uint8_t *sector)
{
    EXPECT_EQ(sector[0], 0x5A);
    const uint16_t check = sector_crc(sector, SECTOR_SIZE);
    EXPECT_EQ(sector[510], check >> 8);
    EXPECT_EQ(sector[511], check & 0xFF);
}

inline uint32_t field32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline unsigned field16(const uint8_t *p)
{
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}
