// One user of a device at a time: the lock on a device root, within one
// process and across processes.

#include "device_fixture.h"

#include "device_lock.h"

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using DeviceLockTest = TempDirTest;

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
