// One user of a device at a time: the lock on a device root, within one
// process and across processes.

#include "device_fixture.h"

#include "cipher.h"
#include "device_lock.h"

#include <algorithm>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

class DeviceLockTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        link.reset();  // these tests take their own
    }
};

TEST_F(DeviceLockTest, ASecondUseIsRefusedUntilTheFirstEnds)
{
    {
        DeviceLock first(dir.string());
        ASSERT_TRUE(first.held());
        DeviceLock second(dir.string());
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.busy());
        DeviceLock other((dir / "..").string());  // another root is another device
        EXPECT_TRUE(other.held());
    }
    DeviceLock again(dir.string());
    EXPECT_TRUE(again.held());
}

// The link's state (root, volume, reply buffer, cipher context) belongs to
// the lock that took the device, on the thread that took it: a use without a
// lock can neither read it nor send through it, and a lock taken later starts
// afresh.
TEST_F(DeviceLockTest, TheLinkStateBelongsToTheLockHeld)
{
    const std::vector<uint8_t> status = pattern(1024, 3);
    write_bytes(dir / "K-DRIVER.DMP", status);
    const uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t sector[SECTOR_SIZE] = {};
    uint8_t byte = 0;
    {
        DeviceLock first(dir.string());
        ASSERT_TRUE(first.held());
        set_device_root(dir.string());
        set_cipher_key(key);
        ASSERT_EQ(read_status(0, &byte, 1), 1024);
        ASSERT_EQ(device_root(), dir.string());

        std::thread other([&] {
            EXPECT_EQ(device_root(), "") << "another thread holds no lock";
            EXPECT_EQ(reply_buffer(), nullptr);
            EXPECT_EQ(send_sectors(sector, SECTOR_SIZE), 0);
        });
        other.join();
        EXPECT_FALSE(fs::exists(dir / "CMD.CMD"));
    }

    EXPECT_EQ(device_root(), "");
    EXPECT_EQ(reply_buffer(), nullptr);
    EXPECT_EQ(send_sectors(sector, SECTOR_SIZE), 0);
    EXPECT_FALSE(fs::exists(dir / "CMD.CMD")) << "nothing sent without a lock, not even to the last root";
    EXPECT_EQ(read_status(0, &byte, 1), 0);
    set_device_root(dir.string());  // changes nothing: there is no state to change
    std::vector<uint8_t> block(8, 0x3C);
    encipher_buffer(block.data(), 8);
    EXPECT_EQ(block, std::vector<uint8_t>(8, 0x3C));

    DeviceLock second(dir.string());
    ASSERT_TRUE(second.held());
    EXPECT_EQ(device_root(), "") << "neither the last lock's root nor the one set without a lock";
    EXPECT_FALSE(device_still_there());
    EXPECT_TRUE(std::all_of(reply_buffer(), reply_buffer() + REPLY_SIZE, [](uint8_t b) { return b == 0; }))
        << "the last lock's reply is not this one's";
    std::vector<uint8_t> underSecond(8, 0);
    encipher_buffer(underSecond.data(), 8);
    BlowfishContext keyed;
    expand_key(keyed, key, 8);
    uint32_t left = 0, right = 0;
    encipher_block(keyed, left, right);
    std::vector<uint8_t> underKey(8);
    for (int i = 0; i < 4; ++i) {
        underKey[i] = static_cast<uint8_t>(left >> (8 * i));
        underKey[4 + i] = static_cast<uint8_t>(right >> (8 * i));
    }
    EXPECT_NE(underSecond, underKey) << "the last lock's key is not this one's";
}

#ifndef _WIN32
// The lock lives on the root directory itself: a root that is gone cannot be
// held, and that is not "in use".
TEST_F(DeviceLockTest, ARootThatCannotBeLockedIsNotBusy)
{
    DeviceLock lock((dir / "missing").string());
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(lock.busy());
}

// The lock dies with its holder, however it ends.
TEST_F(DeviceLockTest, AKilledHolderLeavesNoLock)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DeviceLock held(dir.string());
        const char answer = held.held() ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    EXPECT_TRUE(DeviceLock(dir.string()).busy());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(DeviceLock(dir.string()).held());
    ::close(ready[0]);
    ::close(ready[1]);
}
#endif

} // namespace
