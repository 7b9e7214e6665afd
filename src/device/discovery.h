#pragma once
// Finding the device among the mounted volumes, and initialising it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

constexpr int FIRMWARE_ID_OFFSET = 0x8000;
constexpr int FIRMWARE_ID_SIZE = 16;

// Names one directory to use as the device root: the only candidate, taken
// without the removable and label tests (the firmware id test stays).
constexpr const char *DEVICE_ENVIRONMENT = "CARTKIT_DEVICE";

// Why the scan did or did not take a volume.
enum class ScanVerdict {
    Taken,  // the device: removable, label and firmware id all match
    NotRemovable,
    LabelMismatch,
    FirmwareUnreadable,  // label matched, the status file gave no id
    FirmwareMismatch,    // label matched, the id does not begin with the prefix
    DeviceFileSpecial,   // label matched, a device file there is a FIFO, a socket or a device (irregularFile)
};

struct ScanEntry {
    platform::Volume volume;
    bool volumeChecked = true;                  // false under CARTKIT_DEVICE
    uint8_t firmwareId[FIRMWARE_ID_SIZE] = {};  // zeros where nothing was read
    int firmwareBytesRead = 0;                  // of the 16
    std::string firmwareText;                   // as the FW line shows it (escaped)
    ScanVerdict verdict = ScanVerdict::NotRemovable;
    const char *irregularFile = nullptr;  // on DeviceFileSpecial: COMMAND_FILE, STATUS_FILE or DATA_FILE
};

// Where a scan's "FW:<id>" lines go (the line without its newline); an empty
// sink shows none.
using FirmwareLineSink = std::function<void(const std::string &line)>;
// Writes the line to standard output, followed by a newline.
void print_firmware_line(const std::string &line);

class DeviceSession;

// Looks at the candidates in order and stops at the first one taken: the
// volumes of the system, or CARTKIT_DEVICE's directory alone when it is set.
// Reports the line "FW:<id>" through firmwareLine for every candidate whose
// firmware id it read. DeviceSession::open and find_device run this scan; the
// "devices" report shows the same list.
std::vector<ScanEntry> scan_devices(const char *prefix, const FirmwareLineSink &firmwareLine);

// The same scan over a given list; checkVolume false skips the removable and
// label tests.
std::vector<ScanEntry> scan_volumes(const std::vector<platform::Volume> &volumes, const char *prefix, bool checkVolume,
                                    const FirmwareLineSink &firmwareLine);

// The first of the device's three files under root that is a FIFO, a socket
// or a device; null when there is none. It opens nothing: a FIFO's open waits
// for a writer. Such a root is never the device, which serves regular files
// only. (A directory in a file's place fails at once, as any unopenable file.)
const char *irregular_device_file(const std::string &root);

// Why a scan took no device: how near its best candidate came.
enum class ScanMiss {
    NoCandidate,         // no volume passed the removable and label tests
    FirmwareUnreadable,  // one did, but gave no firmware id
    FirmwareMismatch,    // one did, but its id does not begin with the prefix
    DeviceFileSpecial,   // one did, but a device file there is a FIFO, a socket or a device
};
ScanMiss scan_miss(const std::vector<ScanEntry> &entries);

// Points the session's link at a scanned candidate: the device root then
// names it and firmware_id() holds its id. Does nothing while the session
// holds no device.
void use_device(DeviceSession &session, const ScanEntry &entry);

// Scans (its lines through the session's firmware line) and, when a device
// was found, points the session's link at it (use_device). On false the
// device root is left as it was; always false, without a scan, while the
// session holds no device.
bool find_device(DeviceSession &session, const char *prefix);

// Sends the initialise command: 512 on success, 0 when CMD.CMD cannot be written.
int device_init(DeviceSession &session);

// The 16 bytes of the firmware id of the device the session last found;
// zeros while it holds none.
const uint8_t *firmware_id(const DeviceSession &session);
