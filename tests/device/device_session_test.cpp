// One user of a device at a time: the session's lock on a device root,
// within one process and across processes, and the link state it owns.

#include "device_fixture.h"

#include "device/cipher.h"
#include "device/device_session.h"

#include <algorithm>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

class DeviceSessionTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The fixture's session holds dir: these tests take a root of their own.
        fs::create_directories(dir / "device");
        fs::create_directories(dir / "other");
        root = (dir / "device").string();
    }

    std::string root;
};

TEST_F(DeviceSessionTest, ASecondUseIsRefusedUntilTheFirstEnds)
{
    {
        DeviceSession first;
        ASSERT_TRUE(first.take(root));
        DeviceSession second;
        EXPECT_FALSE(second.take(root));
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.busy());
        DeviceSession other;
        EXPECT_TRUE(other.take((dir / "other").string())) << "another root is another device";
    }
    DeviceSession again;
    EXPECT_TRUE(again.take(root));
}

// A session refused because another holds the device sends nothing, not even
// the initialisation: the scan reads the firmware id, no more.
TEST_F(DeviceSessionTest, ARefusedOpenSendsNothing)
{
    write_bytes(fs::path(root) / "K-DRIVER.DMP", std::vector<uint8_t>(0x8000, 0));
    std::ofstream(fs::path(root) / "K-DRIVER.DMP", std::ios::app) << "WSC FW";
    set_environment(DEVICE_ENVIRONMENT, root.c_str());
    DeviceSession first{FirmwareLineSink()};
    ASSERT_EQ(first.open(), DeviceTaken::Ready);
    ASSERT_TRUE(fs::exists(fs::path(root) / "CMD.CMD"));
    fs::remove(fs::path(root) / "CMD.CMD");
    DeviceSession second{FirmwareLineSink()};
    EXPECT_EQ(second.open(), DeviceTaken::Busy);
    EXPECT_FALSE(fs::exists(fs::path(root) / "CMD.CMD"));
    EXPECT_EQ(reply_buffer(second), nullptr);
    set_environment(DEVICE_ENVIRONMENT, nullptr);
}

// The link's state (root, volume, reply buffer, cipher context) belongs to
// the session that holds the device: a session without it can neither read
// it nor send through it, and a session that takes the device later starts
// afresh.
TEST_F(DeviceSessionTest, TheLinkStateBelongsToTheSessionHoldingTheDevice)
{
    const std::vector<uint8_t> status = pattern(1024, 3);
    write_bytes(fs::path(root) / "K-DRIVER.DMP", status);
    const uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t sector[SECTOR_SIZE] = {};
    uint8_t byte = 0;
    DeviceSession unheld;
    {
        DeviceSession first;
        ASSERT_TRUE(first.take(root));
        set_device_root(first, root);
        set_cipher_key(first, key);
        ASSERT_EQ(read_status(first, 0, &byte, 1), 1024);
        ASSERT_EQ(device_root(first), root);

        EXPECT_EQ(device_root(unheld), "") << "a session that holds no device has no root";
        EXPECT_EQ(reply_buffer(unheld), nullptr);
        EXPECT_EQ(send_sectors(unheld, sector, SECTOR_SIZE), 0);
        EXPECT_FALSE(fs::exists(fs::path(root) / "CMD.CMD"));
    }

    set_device_root(unheld, root);  // changes nothing: there is no state to change
    EXPECT_EQ(device_root(unheld), "");
    EXPECT_EQ(send_sectors(unheld, sector, SECTOR_SIZE), 0);
    EXPECT_FALSE(fs::exists(fs::path(root) / "CMD.CMD")) << "nothing sent without the device held";
    EXPECT_EQ(read_status(unheld, 0, &byte, 1), 0);
    std::vector<uint8_t> block(8, 0x3C);
    encipher_buffer(unheld, block.data(), 8);
    EXPECT_EQ(block, std::vector<uint8_t>(8, 0x3C));

    DeviceSession second;
    ASSERT_TRUE(second.take(root));
    EXPECT_EQ(device_root(second), "") << "the last session's root is not this one's";
    EXPECT_FALSE(device_still_there(second));
    EXPECT_TRUE(std::all_of(reply_buffer(second), reply_buffer(second) + REPLY_SIZE, [](uint8_t b) { return b == 0; }))
        << "the last session's reply is not this one's";
    std::vector<uint8_t> underSecond(8, 0);
    encipher_buffer(second, underSecond.data(), 8);
    BlowfishContext keyed;
    expand_key(keyed, key, 8);
    uint32_t left = 0, right = 0;
    encipher_block(keyed, left, right);
    std::vector<uint8_t> underKey(8);
    for (int i = 0; i < 4; ++i) {
        underKey[i] = static_cast<uint8_t>(left >> (8 * i));
        underKey[4 + i] = static_cast<uint8_t>(right >> (8 * i));
    }
    EXPECT_NE(underSecond, underKey) << "the last session's key is not this one's";
}

#ifndef _WIN32
// The lock lives on the root directory itself: a root that is gone cannot be
// held, and that is not "in use".
TEST_F(DeviceSessionTest, ARootThatCannotBeLockedIsNotBusy)
{
    DeviceSession lock;
    EXPECT_FALSE(lock.take((dir / "missing").string()));
    EXPECT_FALSE(lock.busy());
}

// The lock dies with its holder, however it ends.
TEST_F(DeviceSessionTest, AKilledHolderLeavesNoLock)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DeviceSession held;
        const char answer = held.take(root) ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    DeviceSession whileHeld;
    EXPECT_FALSE(whileHeld.take(root));
    EXPECT_TRUE(whileHeld.busy());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    DeviceSession afterwards;
    EXPECT_TRUE(afterwards.take(root));
    ::close(ready[0]);
    ::close(ready[1]);
}
#endif

}  // namespace
