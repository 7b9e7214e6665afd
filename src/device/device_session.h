#pragma once
// One use of the device: a command-line command, a window action, or a job
// run that was given none. Opening it scans for "WSC", locks the device the
// scan chose, points the link at it and initialises it; from then on the
// session holds the lock and owns the link's state (device_link.h) until it
// ends. Every function that talks to the device takes the session as its
// first argument. One user of the device at a time: while a session holds the
// device, any other, from this process or another, is refused before it sends
// a command. A session is used by one thread at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "device/discovery.h"

namespace platform {
struct DeviceLockHandle;
}
struct DeviceLink;

// How opening a session went.
enum class DeviceTaken {
    Ready,  // found, held, initialised
    NoDevice,
    Busy,        // another use holds it
    InitFailed,  // not initialised, or its root could not be locked at all
};

class DeviceSession
{
public:
    // Where the tests reach into a session's exchanges.
    struct Seams {
        // Runs inside send_sectors, with the stamped sectors, between the
        // device check and the create of CMD.CMD, so that a test can make the
        // device go at that moment.
        std::function<void(const uint8_t *sectors, int length)> beforeCommandFile;
    };

    // The scan's "FW:<id>" lines go to standard output.
    DeviceSession();
    // They go to firmwareLine instead (the line without its newline).
    explicit DeviceSession(FirmwareLineSink firmwareLine, Seams seams = {});
    ~DeviceSession();
    DeviceSession(const DeviceSession &) = delete;
    DeviceSession &operator=(const DeviceSession &) = delete;

    // The scan, the lock on the device it chose, then the link pointed at it
    // (use_device) and device_init(). On NoDevice, miss (when given) tells
    // how near the scan came.
    DeviceTaken open(ScanMiss *miss = nullptr);
    // Lets go of any device held before, then tries to lock root, once, at
    // once, with a fresh link state; true when held. The link points nowhere
    // until use_device or set_device_root.
    bool take(const std::string &root);

    bool held() const { return handle_ != nullptr; }
    // Not had because another use holds the device (rather than a root that
    // cannot be locked at all).
    bool busy() const { return busy_; }
    // The root the lock was taken on.
    const std::string &lockedRoot() const { return lockedRoot_; }

    // The link's state while the device is held; nullptr otherwise.
    DeviceLink *link() { return link_.get(); }
    const DeviceLink *link() const { return link_.get(); }
    const Seams &seams() const { return seams_; }
    const FirmwareLineSink &firmwareLine() const { return firmwareLine_; }

private:
    void release();

    FirmwareLineSink firmwareLine_;
    Seams seams_;
    platform::DeviceLockHandle *handle_ = nullptr;
    std::unique_ptr<DeviceLink> link_;
    bool busy_ = false;
    std::string lockedRoot_;
};
