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

DeviceTaken take_device(DeviceLock &lock, const DeviceLock *held)
{
    if (!find_device("WSC"))
        return DeviceTaken::NoDevice;
    if (!held || !held->held() || held->root() != device_root()) {
        if (!lock.take(device_root()))
            return lock.busy() ? DeviceTaken::Busy : DeviceTaken::InitFailed;
    }
    return device_init() == SECTOR_SIZE ? DeviceTaken::Ready : DeviceTaken::InitFailed;
}
