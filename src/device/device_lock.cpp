#include "device_lock.h"

#include "channel.h"
#include "discovery.h"
#include "platform.h"

bool DeviceLock::take(const std::string &root)
{
    platform::unlock_device(handle_);
    root_ = root;
    handle_ = platform::lock_device(root.c_str(), busy_);
    return held();
}

DeviceLock::~DeviceLock()
{
    platform::unlock_device(handle_);
}

DeviceTaken take_device(DeviceLock &lock, const DeviceLock *held, ScanMiss *miss)
{
    // The link is repointed only once the lock is held: a use refused here
    // must not touch the root that a transfer on another thread is using.
    const std::vector<ScanEntry> entries = scan_devices("WSC");
    if (entries.empty() || entries.back().verdict != ScanVerdict::Taken) {
        if (miss)
            *miss = scan_miss(entries);
        return DeviceTaken::NoDevice;
    }
    const ScanEntry &found = entries.back();
    if (!held || !held->held() || held->root() != found.volume.root) {
        if (!lock.take(found.volume.root))
            return lock.busy() ? DeviceTaken::Busy : DeviceTaken::InitFailed;
    }
    use_device(found);
    return device_init() == SECTOR_SIZE ? DeviceTaken::Ready : DeviceTaken::InitFailed;
}
