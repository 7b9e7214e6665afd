// Every access the back end makes to a device file is whole, aligned sectors,
// whatever offsets, lengths and destinations the callers bring; and the bytes
// that come out are the file's.

#include "device_fixture.h"

#include "platform/platform.h"
#include "platform/platform_shared.h"

#include "device/bus.h"

#include <algorithm>

namespace {

class Alignment : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        status = pattern(0x9000, 21);
        data = pattern(0x30000 + 777, 22);  // a length no sector boundary ends on
        write_bytes(dir / "K-DRIVER.DMP", status);
        write_bytes(dir / "DUMP.ROM", data);
        platform::reset_device_access_audit();
    }
    void expect_all_aligned()
    {
        const auto audit = platform::device_access_audit();
        EXPECT_GT(audit.accesses, 0) << "the audit saw the accesses";
        EXPECT_EQ(audit.misaligned, 0);
    }
    std::vector<uint8_t> status, data;
};

TEST_F(Alignment, AwkwardReadsAreBouncedAndExact)
{
    // An aligned base so that the skews below are exact.
    std::vector<uint8_t> memory(0x20000 + 8192);
    uint8_t *base = memory.data() + (4096 - reinterpret_cast<uintptr_t>(memory.data()) % 4096);
    for (int skew : {0, 1, 3, 511})
        for (int offset : {0, 1, 511, 513, 0x8001, 0x2FFF0})
            for (int length : {1, 2, 511, 512, 513, 1023, 1025, 8191, 10000, 65536}) {
                SCOPED_TRACE(testing::Message() << "skew " << skew << " offset " << offset << " length " << length);
                uint8_t *destination = base + skew;
                std::fill(destination, destination + length + 1, 0xA5);
                const int got = read_data(session, offset, destination, length);
                const int available = static_cast<int>(data.size()) - offset;
                const int copied = std::min(length, available);
                ASSERT_EQ(got, length < 1024 ? std::min(1024, available) : copied);
                ASSERT_TRUE(std::equal(destination, destination + copied, data.begin() + offset));
                ASSERT_EQ(destination[copied], 0xA5) << "nothing written past the delivered bytes";
            }
    expect_all_aligned();
}

TEST_F(Alignment, ChannelOperationsStayAligned)
{
    std::vector<uint8_t> memory(70000);
    uint8_t *odd = memory.data() + 1;
    EXPECT_EQ(read_block(session, 0x10000, odd, 10000), 10000);
    EXPECT_TRUE(std::equal(odd + 8192, odd + 10000, status.begin()));
    EXPECT_EQ(read_status(session, 0x8000, odd + 3, 16), 1024);
    EXPECT_EQ(read_word(session, 0x20000), status[0] | status[1] << 8);
    EXPECT_EQ(write_sram_frames(session, 0x10000, odd, 1234), 3 * 512);
    std::vector<uint8_t> sectors(2 * 512 + 1);
    EXPECT_EQ(send_sectors(session, sectors.data() + 1, 1024), 1024) << "an unaligned command buffer";
    EXPECT_EQ(read_bytes(dir / "CMD.CMD"), std::vector<uint8_t>(sectors.begin() + 1, sectors.end()));
    expect_all_aligned();
}

// A system may deliver fewer whole sectors than asked before the file ends
// (a FUSE server answering in pieces, a network drive): the read goes on to
// the end, where the Windows back end once took the first short read for it.
TEST(SectorReads, ShortReadsGoOnToTheEndOfTheFile)
{
    const std::vector<uint8_t> file = pattern(9 * 512 + 100, 23);
    std::vector<uint8_t> memory(16384);
    uint8_t *base = memory.data() + (4096 - reinterpret_cast<uintptr_t>(memory.data()) % 4096);
    for (size_t piece : {size_t(512), size_t(1024), size_t(1536)}) {
        const platform::SectorRead inPieces = [&](uint8_t *at, size_t length, long long offset) -> size_t {
            if (offset >= static_cast<long long>(file.size()))
                return 0;
            const size_t n = std::min({length, piece, file.size() - size_t(offset)});
            std::copy_n(file.begin() + offset, n, at);
            return n;
        };
        for (int skew : {0, 1})
            for (int offset : {0, 100, 1024})
                for (int length : {512, 4096, 8192}) {
                    SCOPED_TRACE(testing::Message() << "piece " << piece << " skew " << skew << " offset " << offset
                                                    << " length " << length);
                    platform::reset_device_access_audit();
                    uint8_t *destination = base + skew;
                    std::fill(destination, destination + length, 0xA5);
                    const int expected = std::min(length, static_cast<int>(file.size()) - offset);
                    ASSERT_EQ(platform::read_through_sectors(inPieces, destination, length, offset), expected);
                    ASSERT_TRUE(std::equal(destination, destination + expected, file.begin() + offset));
                    ASSERT_EQ(platform::device_access_audit().misaligned, 0);
                }
    }
}

#ifndef _WIN32
// tmpfs refuses O_DIRECT at open: the back end falls back to an ordinary open
// and still keeps its own accesses aligned.
TEST(AlignmentFallback, WorksWhereODirectIsRefused)
{
    const fs::path shm = "/dev/shm";
    if (!fs::is_directory(shm))
        GTEST_SKIP() << "no /dev/shm here";
    const fs::path dir = shm / ("cartkit-device-" + std::to_string(std::random_device()()));
    fs::create_directories(dir);
    const auto status = pattern(4096, 5);
    write_bytes(dir / "K-DRIVER.DMP", status);
    DeviceSession session;
    ASSERT_TRUE(session.take(dir.string()));
    set_device_root(session, dir.string());
    platform::reset_device_access_audit();
    std::vector<uint8_t> destination(100);
    EXPECT_EQ(read_status(session, 7, destination.data() + 1, 99), 1024);
    EXPECT_TRUE(std::equal(destination.begin() + 1, destination.end(), status.begin() + 7));
    uint8_t sector[512] = {};
    EXPECT_EQ(send_sectors(session, sector, 512), 512);
    EXPECT_EQ(platform::device_access_audit().misaligned, 0);
    EXPECT_GT(platform::device_access_audit().accesses, 0);
    fs::remove_all(dir);
}
#endif

}  // namespace
