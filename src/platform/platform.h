#pragma once
// The one seam between the program and the operating system. Each back end
// (platform_linux.cpp, platform_windows.cpp) implements all of it, with what
// both do alike in platform_shared.cpp; nothing else in the program calls the
// system for files or volumes.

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

struct VolumeIdentity;
// Creates or truncates a file on the device and writes count bytes in one
// write; the bytes have reached the device when this returns. Returns the
// bytes written; 0 when the file cannot be created. With volume given, a file
// that the create put on any other volume (the bare mount directory after an
// unmount, another drive under the same letter) is removed unwritten, and the
// result is 0.
int write_device_file(const char *path, const uint8_t *buffer, int count, const VolumeIdentity *volume = nullptr);

// The user's own files on the computer: ordinary buffered I/O. Their names are
// UTF-8 on Windows (opened through the wide-character calls, so that any script
// works whatever the system's code page), the file system's own bytes elsewhere.
struct File;
File *create_file(const char *path);  // null on failure
// Creates path only when nothing is there yet; null when it exists or cannot be made.
File *create_new_file(const char *path);
int write_file(File *file, const uint8_t *buffer, int count);  // bytes written
// Everything written so far is on the disk when this returns true.
bool sync_file(File *file);
// Cuts the file to size bytes and goes on writing from there (drops the
// piece of a write that did not fit).
bool truncate_file(File *file, long long size);
void close_file(File *file);
int read_file_at(const char *path, uint8_t *destination, int count, int offset);  // 0 when not openable
// An input held open for a whole run: what it reads stays the file that was
// opened, whatever later happens to its name. Null when it cannot be opened.
File *open_file(const char *path);
long long file_size(File *file);                                                         // -1 when unknown
int read_file_handle_at(File *file, uint8_t *destination, int count, long long offset);  // bytes read
// Moves from onto to in one step, replacing a file already there: to holds
// either its old bytes or from's, never a mixture or nothing. The move itself
// is on the disk when this returns true.
bool replace_file(const char *from, const char *to);
bool remove_file(const char *path);
// True when path cannot be looked at by this user (permission denied).
bool access_denied(const char *path);
// True when the system refuses path because a name in it is too long.
bool name_too_long(const char *path);
// The names in a directory (no "." or ".."); empty when it cannot be read.
std::vector<std::string> directory_entries(const char *path);
// This process's id, and whether a process of that id is running (on doubt,
// true: a file of a live writer must never be taken for a leftover).
long long process_id();
bool process_running(long long id);
// True when nothing is at path, or a regular file that a replace may take the
// place of (never a device, a pipe or a directory).
bool is_replaceable(const char *path);

// What is at a path, links followed. Special is anything else (a FIFO, a
// socket, a device): opening one can block, and it neither holds an image nor
// takes one, so no transfer uses it.
enum class PathKind { Missing, Regular, Directory, Special };
PathKind path_kind(const char *path);

// True when path, which must exist, lies on the volume of the directory root:
// anywhere on that volume when root is its top (a mount point, a drive), else
// in root's own tree. Links, ".." and other mounts of the same volume (bind
// mounts, subst drives) count where they lead: Linux compares the device and
// inode numbers, Windows the volume serial number and file index. False when
// either cannot be examined.
bool is_on_volume(const char *path, const char *root);

// The per-user folders: data (the save vault, the DATs) and configuration
// (the window's settings). On Linux $XDG_DATA_HOME and $XDG_CONFIG_HOME when
// absolute (a relative one is ignored, as the XDG rules say), else
// ~/.local/share and ~/.config, the home being $HOME when absolute, else the
// user database's; on Windows both are %LOCALAPPDATA% when absolute, else the
// system's Local AppData folder. Empty when none can be found.
std::string user_data_folder();
std::string user_config_folder();

// One user of a device at a time, across processes and users: an exclusive
// lock named by the device root, taken at once or not at all. The system
// drops it when its holder ends, however it ends.
struct DeviceLockHandle;
// Null when the lock is not had: busy tells another holder from a root that
// cannot be locked at all.
DeviceLockHandle *lock_device(const char *root, bool &busy);
void unlock_device(DeviceLockHandle *lock);

// What tells the volume at a device root apart from whatever later sits at the
// same path (the bare mount directory after an unmount, another drive under
// the same letter). found is false when the root cannot be examined.
struct VolumeIdentity {
    bool found = false;
    unsigned long long volume = 0;
    unsigned long long node = 0;
    bool mountPoint = false;
    bool operator==(const VolumeIdentity &other) const
    {
        return found == other.found && volume == other.volume && node == other.node && mountPoint == other.mountPoint;
    }
};
VolumeIdentity volume_identity(const char *root);

// A mounted volume that may be the device.
struct Volume {
    std::string root;  // mount point, or "E:" on Windows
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

}  // namespace platform
