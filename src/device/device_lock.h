#pragma once
// One user of the device at a time. A use (a job run, the Info report, a
// command-line command) holds a DeviceLock from the moment the scan has
// chosen the device until the use ends; meanwhile any other use, from this
// process or another, is refused before it sends a command. The lock owns the
// device link's state for its use: once taken, the link's functions called on
// the thread that took it work on that state, and on none other. A lock is
// taken, used and let go on one thread.

#include <memory>
#include <string>

namespace platform {
struct DeviceLockHandle;
}
struct DeviceLink;
class DeviceLock;
enum class DeviceTaken;
enum class ScanMiss;
DeviceTaken take_device(DeviceLock &lock, const DeviceLock *held, ScanMiss *miss);

class DeviceLock
{
public:
    DeviceLock();
    // Tries once, at once: held() tells whether it was had.
    explicit DeviceLock(const std::string &root);
    // Lets go of any device held before, then tries root; true when held.
    bool take(const std::string &root);
    ~DeviceLock();
    DeviceLock(const DeviceLock &) = delete;
    DeviceLock &operator=(const DeviceLock &) = delete;

    bool held() const { return handle_ != nullptr; }
    // Not had because another use holds the device (rather than a root that
    // cannot be locked at all).
    bool busy() const { return busy_; }
    const std::string &root() const { return root_; }

private:
    friend DeviceTaken take_device(DeviceLock &lock, const DeviceLock *held, ScanMiss *miss);
    // Gives this use a fresh link state and makes it this thread's.
    void bind();
    void unbind();

    platform::DeviceLockHandle *handle_ = nullptr;
    std::unique_ptr<DeviceLink> link_;
    bool busy_ = false;
    std::string root_;
};

// How taking the device for a use went.
enum class DeviceTaken {
    Ready,        // found, held, initialised
    NoDevice,
    Busy,         // another use holds it
    InitFailed,   // not initialised, or its root could not be locked at all
};

// The start of every device use: the scan for "WSC", the lock on the device
// it chose, then the link pointed at it (use_device) and device_init(). held, when given, is a lock that the caller
// already holds across several uses; a device under that root needs no other.
// On NoDevice, miss (when given) tells how near the scan came.
DeviceTaken take_device(DeviceLock &lock, const DeviceLock *held = nullptr, ScanMiss *miss = nullptr);
