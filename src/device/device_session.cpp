#include "device/device_session.h"

#include "device/channel.h"
#include "device/device_link.h"
#include "platform/platform.h"

#include <utility>

DeviceSession::DeviceSession() : DeviceSession(print_firmware_line) {}

DeviceSession::DeviceSession(FirmwareLineSink firmwareLine, Seams seams)
    : firmwareLine_(std::move(firmwareLine)), seams_(std::move(seams))
{
}

DeviceSession::~DeviceSession()
{
    release();
}

void DeviceSession::release()
{
    link_.reset();
    platform::unlock_device(handle_);
    handle_ = nullptr;
}

bool DeviceSession::take(const std::string &root)
{
    release();
    lockedRoot_ = root;
    handle_ = platform::lock_device(root.c_str(), busy_);
    if (held())
        link_ = std::make_unique<DeviceLink>();
    return held();
}

DeviceTaken DeviceSession::open(ScanMiss *miss)
{
    // The link is pointed at the device only once the lock is held: a use
    // refused here has sent nothing.
    const std::vector<ScanEntry> entries = scan_devices("WSC", firmwareLine_);
    if (entries.empty() || entries.back().verdict != ScanVerdict::Taken) {
        if (miss)
            *miss = scan_miss(entries);
        return DeviceTaken::NoDevice;
    }
    const ScanEntry &found = entries.back();
    if (!take(found.volume.root))
        return busy() ? DeviceTaken::Busy : DeviceTaken::InitFailed;
    use_device(*this, found);
    return device_init(*this) == SECTOR_SIZE ? DeviceTaken::Ready : DeviceTaken::InitFailed;
}
