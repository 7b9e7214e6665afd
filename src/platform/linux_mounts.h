#pragma once
// Pure parsers for the Linux texts behind the volume list.

#include <string>
#include <vector>

struct MountEntry {
    unsigned major = 0;
    unsigned minor = 0;
    std::string mountPoint;  // unescaped
    std::string fsType;
    std::string source;  // unescaped
};

// Undoes the kernel's octal escapes (\040 space, \011 tab, \012 newline, \134
// backslash) in a mountinfo field.
std::string unescape_mount_field(const std::string &field);

// The mounts of a /proc/self/mountinfo text, in mount-point order. A mount point
// that appears twice keeps only its last (topmost) mount. Malformed lines are skipped.
std::vector<MountEntry> parse_mountinfo(const std::string &text);

// udev writes unsafe label bytes as \xNN in /dev/disk/by-label names.
std::string decode_udev_label(const std::string &name);

// Text of a sysfs "removable" attribute: true for "1".
bool parse_removable_flag(const std::string &text);

// The last path component ("" for "/").
std::string base_name(const std::string &path);
