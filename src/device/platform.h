#pragma once
// The one seam between the device link and the operating system. Each back end
// (platform_linux.cpp, platform_windows.cpp) implements all of it; nothing else
// in the program calls the system for files or volumes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Sector size of the device's unbuffered access.
constexpr int kDeviceSector = 512;

// Reads count bytes at offset from a file on the device, past the system's
// cache. Offsets, lengths and buffers that the unbuffered access cannot take
// go through an aligned bounce buffer. Returns the bytes delivered; 0 when the
// file cannot be opened, and then destination is left untouched.
int read_device_file(const char *path, uint8_t *destination, int count, int offset);

// Creates or truncates a file on the device and writes count bytes in one
// write; the bytes have reached the device when this returns. Returns the
// bytes written; 0 when the file cannot be created.
int write_device_file(const char *path, const uint8_t *buffer, int count);

// The user's own files on the computer: ordinary buffered I/O.
struct File;
File *create_file(const char *path);                          // null on failure
int write_file(File *file, const uint8_t *buffer, int count);  // bytes written
void close_file(File *file);
int read_file_at(const char *path, uint8_t *destination, int count, int offset);  // 0 when not openable

// A mounted volume that may be the device.
struct Volume {
    std::string root;   // mount point, or "E:" on Windows
    bool removable = false;
    std::string label;
};

// The candidate volumes in a stable order (drive letters A to Z; mount points).
std::vector<Volume> list_volumes();

// Every unbuffered access that a back end issues on a device file is checked
// for 512-byte alignment of offset, length and memory, whether or not the
// system enforces it (neither FUSE nor wine does). Tests read the tally.
struct DeviceAccessAudit {
    long accesses = 0;
    long misaligned = 0;
};
DeviceAccessAudit device_access_audit();
void reset_device_access_audit();

} // namespace platform
