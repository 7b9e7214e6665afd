// Bus operations: the sectors they send and what they make of the replies.

#include "device_fixture.h"

#include "device/bus.h"
#include "device/flash_frames.h"

#include <algorithm>

namespace {

using BusTest = TempDirTest;

std::vector<uint8_t> sector_with(uint8_t op, uint32_t address, unsigned length, std::vector<uint8_t> payload = {})
{
    std::vector<uint8_t> s(512, 0);
    s[0] = 0x5A;
    s[1] = 0x0A;
    s[2] = op;
    for (int i = 0; i < 4; ++i)
        s[3 + i] = static_cast<uint8_t>(address >> (8 * i));
    s[7] = static_cast<uint8_t>(length);
    s[8] = static_cast<uint8_t>(length >> 8);
    std::copy(payload.begin(), payload.end(), s.begin() + 9);
    const uint16_t check = sector_crc(s.data(), 512);
    s[510] = static_cast<uint8_t>(check >> 8);
    s[511] = static_cast<uint8_t>(check);
    return s;
}

TEST_F(BusTest, WritesSendOneSectorWithTheValueLittleEndian)
{
    EXPECT_EQ(write_io(session, 0xC0002, 255), 512);
    auto sent = read_bytes(dir / "CMD.CMD");
    EXPECT_EQ(sent, sector_with(0x09, 0xC0002, 2, {0xFF, 0x00}));
    // The literal bytes, as a reader of the wire would check them.
    const std::vector<uint8_t> head = {0x5A, 0x0A, 0x09, 0x02, 0x00, 0x0C, 0x00, 0x02, 0x00, 0xFF, 0x00};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), sent.begin()));

    EXPECT_EQ(write_bus(session, 0x20AAA, 0x12AA), 512);
    EXPECT_EQ(read_bytes(dir / "CMD.CMD"), sector_with(0x07, 0x20AAA, 2, {0xAA, 0x12}));

    set_device_root(session, (dir / "gone").string());
    EXPECT_EQ(write_io(session, 0xC0001, 1), 0);
}

TEST_F(BusTest, ReadWordAsksForTwoBytesAndJoinsThemLittleEndian)
{
    std::vector<uint8_t> status(1024, 0);
    status[0] = 0x34;
    status[1] = 0x12;
    write_bytes(dir / "K-DRIVER.DMP", status);
    EXPECT_EQ(read_word(session, 0x20000), 0x1234);
    EXPECT_EQ(read_bytes(dir / "CMD.CMD"), sector_with(0x05, 0x20000, 2));

    // With the reply gone, the word is 0, not the 0x34 0x12 still in the reply
    // buffer: the erase poll must not take stale bytes for "done".
    status[0] = 0xFF;
    write_bytes(dir / "K-DRIVER.DMP", status);
    EXPECT_EQ(read_word(session, 0x20000) & 0xFF, 0xFF);
    fs::remove(dir / "K-DRIVER.DMP");
    EXPECT_EQ(read_word(session, 0x20000), 0);
}

TEST_F(BusTest, ReadBlockSplitsIntoPiecesOfAtMost8192)
{
    const auto status = pattern(8192, 5);
    write_bytes(dir / "K-DRIVER.DMP", status);
    struct Case {
        int length;
        uint32_t lastAddress;
        unsigned lastLength;
    };
    // Every piece's reply is the status file from offset 0, so the destination
    // shows where each piece went; CMD.CMD shows the last request.
    for (const Case &c :
         {Case{100, 0x10000, 100}, Case{8192, 0x10000, 8192}, Case{10000, 0x12000, 1808}, Case{65536, 0x1E000, 8192}}) {
        SCOPED_TRACE(c.length);
        std::vector<uint8_t> destination(c.length + 8, 0xA5);
        EXPECT_EQ(read_block(session, 0x10000, destination.data(), c.length), c.length);
        EXPECT_EQ(read_bytes(dir / "CMD.CMD"), sector_with(0x04, c.lastAddress, c.lastLength));
        for (int at = 0; at < c.length; at += 8192) {
            const int piece = std::min(8192, c.length - at);
            ASSERT_TRUE(std::equal(destination.begin() + at, destination.begin() + at + piece, status.begin())) << at;
        }
        EXPECT_TRUE(std::all_of(destination.end() - 8, destination.end(), [](uint8_t b) { return b == 0xA5; }));
    }
}

TEST_F(BusTest, ReadBlockReportsAShortTransfer)
{
    write_bytes(dir / "K-DRIVER.DMP", pattern(5000, 5));
    std::vector<uint8_t> destination(10000);
    EXPECT_EQ(read_block(session, 0x10000, destination.data(), 10000), 5000);
    EXPECT_EQ(read_bytes(dir / "CMD.CMD"), sector_with(0x04, 0x10000, 8192)) << "stops after the failed piece";

    fs::remove(dir / "K-DRIVER.DMP");
    EXPECT_EQ(read_block(session, 0x10000, destination.data(), 100), 0);
    EXPECT_EQ(read_block(session, 0x10000, destination.data(), 65536), 0);
}

TEST_F(BusTest, SaveFramesCarry500BytesEach)
{
    const auto save = pattern(65536, 6);
    struct Case {
        int length;
        size_t sectors;
        unsigned lastCount;
    };
    for (const Case &c : {Case{500, 1, 500}, Case{501, 2, 1}, Case{32768, 66, 268}, Case{65536, 132, 36}}) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(write_sram_frames(session, 0x10000, save.data(), c.length), static_cast<int>(c.sectors * 512));
        const auto sent = read_bytes(dir / "CMD.CMD");
        ASSERT_EQ(sent.size(), c.sectors * 512);
        for (size_t k = 0; k < c.sectors; ++k) {
            const unsigned count = k + 1 == c.sectors ? c.lastCount : 500;
            std::vector<uint8_t> chunk(save.begin() + 500 * k, save.begin() + 500 * k + count);
            ASSERT_EQ(std::vector<uint8_t>(sent.begin() + 512 * k, sent.begin() + 512 * (k + 1)),
                      sector_with(0x06, static_cast<uint32_t>(0x10000 + 500 * k), count, chunk))
                << "sector " << k;
        }
    }
    EXPECT_EQ(write_sram_frames(session, 0x10000, save.data(), 0), 0);
    EXPECT_TRUE(fs::exists(dir / "CMD.CMD"));
    EXPECT_EQ(fs::file_size(dir / "CMD.CMD"), 0u);
}

// Every reply read follows a command; when the command could not be written the
// status file still holds the previous reply, which must never pass for this one.
TEST_F(BusTest, NoReplyIsReadWhenTheCommandWasNotWritten)
{
    const auto stale = pattern(8192, 13);
    write_bytes(dir / "K-DRIVER.DMP", stale);
    fs::create_directory(dir / "CMD.CMD");  // cannot be opened for writing

    int word = -1;
    EXPECT_FALSE(read_word(session, 0x20000, word));
    EXPECT_EQ(word, -1);
    EXPECT_EQ(read_word(session, 0x20000), 0);

    std::vector<uint8_t> destination(8192, 0xA5);
    EXPECT_EQ(read_block_piece(session, 0x10000, destination.data(), 100), 0);
    EXPECT_EQ(read_block(session, 0x10000, destination.data(), 8192), 0);
    EXPECT_TRUE(std::all_of(destination.begin(), destination.end(), [](uint8_t b) { return b == 0xA5; }));

    uint8_t key[16];
    EXPECT_EQ(fetch_key(session, key), 0);
    EXPECT_TRUE(std::all_of(std::begin(key), std::end(key), [](uint8_t b) { return b == 0; }));
}

// A device root that now shows another volume (here: the same path made
// anew, as the bare mount directory is after an unmount) takes no command,
// and nothing is created in it.
TEST_F(BusTest, CommandsStopWhenTheRootIsNoLongerTheVolumeFound)
{
    EXPECT_TRUE(device_still_there(session));
    EXPECT_EQ(write_io(session, 0xC0002, 1), 512);
    fs::rename(dir, dir.string() + "-gone");
    fs::create_directory(dir);

    EXPECT_FALSE(device_still_there(session));
    EXPECT_EQ(write_io(session, 0xC0002, 2), 0);
    int word = 0;
    EXPECT_FALSE(read_word(session, 0x20000, word));
    EXPECT_FALSE(fs::exists(dir / "CMD.CMD"));

    set_device_root(session, dir.string());  // found afresh
    EXPECT_EQ(write_io(session, 0xC0002, 3), 512);
    fs::remove_all(dir.string() + "-gone");
}

}  // namespace
