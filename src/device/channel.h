#pragma once
// Command channel: 512-byte command sectors written to CMD.CMD, replies read
// from the status file K-DRIVER.DMP, cartridge memory read from DUMP.ROM.

#include <cstdint>
#include <string>

#include "platform/platform.h"

constexpr int SECTOR_SIZE = 512;
constexpr int REPLY_SIZE = 1024;
constexpr uint8_t SECTOR_MAGIC = 0x5A;

extern const char *const COMMAND_FILE;  // "CMD.CMD"
extern const char *const STATUS_FILE;   // "K-DRIVER.DMP"
extern const char *const DATA_FILE;     // "DUMP.ROM"

class DeviceSession;

// Device root: the mount point (or drive) of the device, set by use_device,
// which also notes the volume found there. Like all the link's state it
// belongs to the session (device_session.h): while the session holds no
// device, setting it does nothing, the root is empty, the device is never
// there and no command or reply goes anywhere.
void set_device_root(DeviceSession &session, const std::string &root);
// True while the root still shows the volume noted when it was set.
bool device_still_there(const DeviceSession &session);
const std::string &device_root(const DeviceSession &session);
// True when path, which must exist, lies on the device's own volume (see
// platform::is_on_volume): no file of the user's may be read from there or
// written there. False while the session holds no device.
bool is_on_device(const DeviceSession &session, const std::string &path);
std::string device_path(const DeviceSession &session, const char *fileName);
// root, a path separator (unless root ends with one) and fileName.
std::string join_path(const std::string &root, const char *fileName);

// CRC-16/XMODEM of the first length - 2 bytes; 0 for length <= 2.
uint16_t sector_crc(const uint8_t *data, int length);
// The same by the table-driven path that every processor can run; sector_crc
// takes a faster one where the processor has it. Open so that the tests run
// this path on every build.
uint16_t sector_crc_portable(const uint8_t *data, int length);

// Puts the magic into byte 0 of every 512-byte sector of buffer, then its check
// (high byte at 510, low byte at 511).
void stamp_sectors(uint8_t *buffer, int length);

// Stamps every sector of buffer and writes them all to CMD.CMD in one write.
// Returns the bytes written; 0 when CMD.CMD cannot be created, and 0 without
// writing anything when length is not a whole number of sectors or the device
// root no longer shows the volume found there (also when that shows only once
// CMD.CMD has been created: it is then removed).
int send_sectors(DeviceSession &session, uint8_t *buffer, int length);

// Short-read rule: below 1024 bytes the read goes through the reply buffer and
// the result is the count of that 1024-byte read. Only bytes that this read
// delivered reach the destination: a failed read leaves it untouched.
int read_status(DeviceSession &session, int offset, uint8_t *destination, int length);
int read_data(DeviceSession &session, int offset, uint8_t *destination, int length);

// The 1024-byte reply buffer (device-link state; valid until the next short
// read); nullptr while the session holds no device.
uint8_t *reply_buffer(DeviceSession &session);

// Reads a file on the device past the cache (used for the three device files).
int read_device_file_at(const char *path, uint8_t *destination, int count, int offset);
