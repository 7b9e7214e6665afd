// Command sectors, their check, the short-read rule and the user-file helpers,
// against a temporary directory standing in for the device root.

#include "device_fixture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>

namespace {

std::vector<uint8_t> from_hex(const std::string &hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The input column of crc16-xmodem.txt: ascii:TEXT, (empty), hex, "HEX followed
// by N zero bytes ...", "bytes 00..FF twice ...".
std::vector<uint8_t> crc_input(const std::string &text)
{
    if (text.rfind("ascii:", 0) == 0)
        return std::vector<uint8_t>(text.begin() + 6, text.end());
    if (text == "(empty)")
        return {};
    if (text.rfind("bytes 00..FF twice", 0) == 0) {
        std::vector<uint8_t> bytes;
        for (int round = 0; round < 2; ++round)
            for (int b = 0; b < 256; ++b)
                bytes.push_back(static_cast<uint8_t>(b));
        return bytes;
    }
    std::istringstream words(text);
    std::string hex, followed, by;
    size_t zeros = 0;
    words >> hex;
    std::vector<uint8_t> bytes = from_hex(hex);
    if (words >> followed >> by >> zeros)
        bytes.resize(bytes.size() + zeros, 0);
    return bytes;
}

// Bit-at-a-time CRC-16/XMODEM: a second, plainly different computation.
uint16_t crc_bitwise(const uint8_t *data, size_t length)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

// Both paths on every build: the one this processor takes, and the portable
// one that a build for another processor takes above 16 bytes.
struct CrcPath {
    const char *name;
    uint16_t (*crc)(const uint8_t *, int);
};
const CrcPath kCrcPaths[] = {{"sector_crc", sector_crc}, {"sector_crc_portable", sector_crc_portable}};

TEST(SectorCrc, PublishedVectors)
{
    for (const CrcPath &path : kCrcPaths) {
        SCOPED_TRACE(path.name);
        std::ifstream file(std::string(CARTKIT_TEST_DATA) + "/crc16-xmodem.txt");
        ASSERT_TRUE(file) << "missing crc16-xmodem.txt";
        int checked = 0;
        for (std::string line; std::getline(file, line);) {
            if (line.empty() || line[0] == '#')
                continue;
            const auto split = line.rfind("  ");
            ASSERT_NE(split, std::string::npos) << line;
            const std::string input = line.substr(0, split);
            const unsigned expected = static_cast<unsigned>(std::stoul(line.substr(split + 2), nullptr, 16));
            std::vector<uint8_t> data = crc_input(input);
            data.resize(data.size() + 2, 0xEE);  // the check covers all but the last two bytes
            EXPECT_EQ(path.crc(data.data(), static_cast<int>(data.size())), expected) << input;
            ++checked;
        }
        EXPECT_EQ(checked, 6);
    }
}

TEST(SectorCrc, AgreesWithBitwiseAtEveryLengthAndAlignment)
{
    const std::vector<uint8_t> data = pattern(4200);
    for (const CrcPath &path : kCrcPaths) {
        SCOPED_TRACE(path.name);
        for (size_t start : {0u, 1u, 3u, 7u})
            for (size_t length = 0; length <= 600; ++length)
                ASSERT_EQ(path.crc(data.data() + start, static_cast<int>(length + 2)),
                          crc_bitwise(data.data() + start, length))
                    << "start " << start << " length " << length;
        EXPECT_EQ(path.crc(data.data(), 4096), crc_bitwise(data.data(), 4094));
        EXPECT_EQ(path.crc(data.data(), 2), 0);
        EXPECT_EQ(path.crc(data.data(), -5), 0);
    }
}

using SendSectors = TempDirTest;

TEST_F(SendSectors, InitialiseSectorGetsMagicAndCheck)
{
    std::array<uint8_t, 512> sector{};
    sector[1] = 0x0A;
    sector[2] = 0x01;
    ASSERT_EQ(send_sectors(session, sector.data(), 512), 512);
    const auto written = read_bytes(dir / "CMD.CMD");
    ASSERT_EQ(written.size(), 512u);
    EXPECT_EQ(written[0], 0x5A);
    EXPECT_EQ(written[1], 0x0A);
    EXPECT_EQ(written[2], 0x01);
    for (int i = 3; i < 510; ++i)
        ASSERT_EQ(written[i], 0) << i;
    EXPECT_EQ(written[510], 0x63);
    EXPECT_EQ(written[511], 0x1C);
    EXPECT_TRUE(std::equal(written.begin(), written.end(), sector.begin())) << "stamped in place too";
}

TEST_F(SendSectors, SeveralSectorsGoInOneFileEachStamped)
{
    std::vector<uint8_t> sectors = pattern(3 * 512);
    write_bytes(dir / "CMD.CMD", pattern(9000, 7));  // an older, longer command must not linger
    ASSERT_EQ(send_sectors(session, sectors.data(), 1536), 1536);
    const auto written = read_bytes(dir / "CMD.CMD");
    ASSERT_EQ(written.size(), 1536u);
    for (int s = 0; s < 3; ++s)
        expect_stamped(written.data() + 512 * s);
    EXPECT_EQ(written, sectors);
}

TEST_F(SendSectors, LengthZeroStillCreatesAnEmptyFile)
{
    uint8_t none[1] = {};
    EXPECT_EQ(send_sectors(session, none, 0), 0);
    ASSERT_TRUE(fs::exists(dir / "CMD.CMD"));
    EXPECT_EQ(fs::file_size(dir / "CMD.CMD"), 0u);
}

TEST_F(SendSectors, RefusesPartialSectorsAndReportsAMissingRoot)
{
    std::vector<uint8_t> sectors(1024);
    EXPECT_EQ(send_sectors(session, sectors.data(), 700), 0);
    EXPECT_FALSE(fs::exists(dir / "CMD.CMD")) << "a part sector is never sent";
    EXPECT_EQ(send_sectors(session, sectors.data(), -512), 0);

    set_device_root(session, (dir / "gone").string());
    EXPECT_EQ(send_sectors(session, sectors.data(), 512), 0);
}

// A session's seam sees its own commands, stamped, before CMD.CMD is made;
// another session's commands never reach it.
TEST_F(SendSectors, TheSeamRunsBeforeTheCommandFileInItsOwnSessionOnly)
{
    const fs::path watchedRoot = dir / "watched";
    fs::create_directories(watchedRoot);
    std::vector<std::vector<uint8_t>> seen;
    bool fileBefore = true;
    DeviceSession::Seams seams;
    seams.beforeCommandFile = [&](const uint8_t *sectors, int length) {
        seen.emplace_back(sectors, sectors + length);
        fileBefore = fs::exists(watchedRoot / "CMD.CMD");
    };
    DeviceSession watched(print_firmware_line, seams);
    ASSERT_TRUE(watched.take(watchedRoot.string()));
    set_device_root(watched, watchedRoot.string());

    std::vector<uint8_t> sectors(1024, 0);
    ASSERT_EQ(send_sectors(session, sectors.data(), 1024), 1024);
    EXPECT_TRUE(seen.empty()) << "the fixture's session has no seam";
    ASSERT_EQ(send_sectors(watched, sectors.data(), 1024), 1024);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], read_bytes(watchedRoot / "CMD.CMD"));
    expect_stamped(seen[0].data());
    expect_stamped(seen[0].data() + 512);
    EXPECT_FALSE(fileBefore);
}

class ShortReadRule : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        status = pattern(0x9000, 3);
        data = pattern(0x30000, 4);
        write_bytes(dir / "K-DRIVER.DMP", status);
        write_bytes(dir / "DUMP.ROM", data);
    }
    std::vector<uint8_t> status, data;
};

TEST_F(ShortReadRule, ShortReadsGoThroughTheReplyBufferLongOnesStraightIn)
{
    struct Case {
        bool dataFile;
        int offset;
        int length;
        int result;
    };
    const Case cases[] = {
        {false, 0, 2, 1024},           {false, 0, 1023, 1024},    {false, 0, 1024, 1024},
        {false, 0, 8192, 8192},        {false, 0x8000, 16, 1024}, {true, 0x20000, 1024, 1024},
        {true, 0x20000, 65536, 65536}, {true, 0x2FF00, 100, 256},  // the file ends 256 bytes on
    };
    for (const Case &c : cases) {
        const auto &file = c.dataFile ? data : status;
        std::vector<uint8_t> destination(c.length + 16, 0xA5);
        const int got = c.dataFile ? read_data(session, c.offset, destination.data(), c.length)
                                   : read_status(session, c.offset, destination.data(), c.length);
        SCOPED_TRACE(testing::Message() << (c.dataFile ? "data" : "status") << " @" << c.offset << " x" << c.length);
        EXPECT_EQ(got, c.result);
        EXPECT_TRUE(std::equal(destination.begin(), destination.begin() + c.length, file.begin() + c.offset));
        EXPECT_TRUE(std::all_of(destination.begin() + c.length, destination.end(), [](uint8_t b) { return b == 0xA5; }))
            << "nothing beyond length is written";
        if (c.length < 1024) {
            const uint8_t *reply = reply_buffer(session);
            EXPECT_TRUE(std::equal(reply, reply + std::min(c.result, 1024), file.begin() + c.offset))
                << "the whole reply landed in the reply buffer";
        }
    }
}

TEST_F(ShortReadRule, AFailedReadNeverHandsOnEarlierBytes)
{
    uint8_t warm[4];
    ASSERT_EQ(read_status(session, 0, warm, 4), 1024);  // the reply buffer now holds the status file's bytes
    fs::remove(dir / "K-DRIVER.DMP");
    for (int length : {2, 100, 8192}) {
        std::vector<uint8_t> destination(length, 0xA5);
        EXPECT_EQ(read_status(session, 0, destination.data(), length), 0) << length;
        EXPECT_TRUE(std::all_of(destination.begin(), destination.end(), [](uint8_t b) { return b == 0xA5; }))
            << "destination untouched for length " << length;
    }
}

TEST_F(ShortReadRule, AReplyShorterThanAskedCopiesOnlyWhatCame)
{
    write_bytes(dir / "K-DRIVER.DMP", {0x34});
    uint8_t destination[2] = {0xA5, 0xA5};
    EXPECT_EQ(read_status(session, 0, destination, 2), 1);
    EXPECT_EQ(destination[0], 0x34);
    EXPECT_EQ(destination[1], 0xA5);
}

using UserFiles = TempDirTest;

TEST_F(UserFiles, AHeldInputReadsAtOffsetsWhateverHappensToItsName)
{
    const auto image = pattern(3 * 65536 + 100, 9);
    const std::string path = (dir / "in.ws").string();
    write_bytes(path, image);
    platform::File *input = platform::open_file(path.c_str());
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(platform::file_size(input), 3 * 65536 + 100);
#ifndef _WIN32
    // (Windows refuses to replace a file that is open.)
    write_bytes((dir / "other.ws").string(), pattern(100, 10));
    fs::rename(dir / "other.ws", path);  // replaced by name
#endif
    std::vector<uint8_t> bank(65536);
    EXPECT_EQ(platform::read_file_handle_at(input, bank.data(), 65536, 65536), 65536);
    EXPECT_TRUE(std::equal(bank.begin(), bank.end(), image.begin() + 65536));
    EXPECT_EQ(platform::read_file_handle_at(input, bank.data(), 65536, 3 * 65536), 100) << "the short tail";
    platform::close_file(input);
    EXPECT_EQ(platform::open_file((dir / "none.ws").string().c_str()), nullptr);
}

using DevicePath = TempDirTest;  // the root belongs to a held lock

TEST_F(DevicePath, JoinsRootAndNameOnce)
{
    set_device_root(session, "/media/WSC");
    const std::string joined = device_path(session, "CMD.CMD");
    EXPECT_EQ(joined.size(), std::string("/media/WSC/CMD.CMD").size());
    EXPECT_EQ(joined.substr(0, 10) + joined.substr(11), "/media/WSCCMD.CMD");
    set_device_root(session, "/media/WSC/");
    EXPECT_EQ(device_path(session, "CMD.CMD"), "/media/WSC/CMD.CMD");
}

}  // namespace
