#include "device_lock.h"

#include "channel.h"
#include "device_link.h"
#include "discovery.h"
#include "platform.h"

namespace {

// The links this thread's locks hold, as a stack through DeviceLink::below,
// last taken on top. Kept per thread: a job on its own thread and a check on
// the window's thread each work on the state of the lock they took. A plain
// pointer, so that nothing of it is left to destroy when a thread ends (a
// job's thread may still be ending while the program exits).
thread_local DeviceLink *t_top = nullptr;

} // namespace

DeviceLink *held_link()
{
    return t_top;
}

DeviceLock::DeviceLock() = default;

DeviceLock::DeviceLock(const std::string &root)
{
    take(root);
}

bool DeviceLock::take(const std::string &root)
{
    unbind();
    platform::unlock_device(handle_);
    root_ = root;
    handle_ = platform::lock_device(root.c_str(), busy_);
    if (held())
        bind();
    return held();
}

DeviceLock::~DeviceLock()
{
    unbind();
    platform::unlock_device(handle_);
}

void DeviceLock::bind()
{
    unbind();
    link_ = std::make_unique<DeviceLink>();
    link_->below = t_top;
    t_top = link_.get();
}

void DeviceLock::unbind()
{
    if (!link_)
        return;
    // Locks may be let go in any order: take this link out wherever it is.
    for (DeviceLink **at = &t_top; *at; at = &(*at)->below) {
        if (*at == link_.get()) {
            *at = link_->below;
            break;
        }
    }
    link_.reset();
}

DeviceTaken take_device(DeviceLock &lock, const DeviceLock *held, ScanMiss *miss)
{
    // The link is pointed at the device only once the lock is held, and only
    // in this lock's own state: a use refused here touches no other use's.
    const std::vector<ScanEntry> entries = scan_devices("WSC");
    if (entries.empty() || entries.back().verdict != ScanVerdict::Taken) {
        if (miss)
            *miss = scan_miss(entries);
        return DeviceTaken::NoDevice;
    }
    const ScanEntry &found = entries.back();
    if (held && held->held() && held->root() == found.volume.root) {
        lock.bind();
    } else if (!lock.take(found.volume.root)) {
        return lock.busy() ? DeviceTaken::Busy : DeviceTaken::InitFailed;
    }
    use_device(found);
    return device_init() == SECTOR_SIZE ? DeviceTaken::Ready : DeviceTaken::InitFailed;
}
