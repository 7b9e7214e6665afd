#pragma once
// The FUSE face of the device: the three files (and optionally the Windows
// label file) in the mount's root.

#include <optional>
#include <string>

#include "device.h"
#include "file_gate.h"

namespace emu {

struct FileSystemState {
    Device &device;
    std::optional<std::string> windowsLabel;
    unsigned commandDelayMs = 0;
    long commandsWritable = -1;  // after this many commands CMD.CMD cannot be opened for writing; < 0: never
    FileGate holdWhile;          // while shut, command writes wait (from the log line the log watches for on)
};

// Mounts, serves until unmounted or signalled (SIGINT, SIGTERM, SIGHUP), and
// unmounts. Returns the process exit status.
int serve(const std::string &mountPoint, FileSystemState &state);

}  // namespace emu
