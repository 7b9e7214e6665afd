/*
 * Turns text that Linux reports about mounts and drives into plain values, working on strings
 * alone and opening no file itself. The mount parser splits each line into fields, then relies on
 * the device-number and octal helpers for single fields. The label decoder, flag test and path
 * helper stand apart from it, and nothing is kept between calls.
 */
#include "platform/linux_mounts.h"

#include <algorithm>
#include <sstream>

namespace {

bool is_octal(char c)
{
    return c >= '0' && c <= '7';
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Both halves must be used up to their last character, so "8:1" gives 8 and 1 while "8:1x" fails.
// On failure major may already be overwritten.
bool parse_device_number(const std::string &text, unsigned &major, unsigned &minor)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return false;
    try {
        size_t used = 0;
        major = static_cast<unsigned>(std::stoul(text.substr(0, colon), &used));
        if (used != colon)
            return false;
        minor = static_cast<unsigned>(std::stoul(text.substr(colon + 1), &used));
        return used == text.size() - colon - 1;
    } catch (...) {
        // std::stoul throws when there are no digits or the number is too large; both count as a
        // malformed field.
        return false;
    }
}

}  // namespace

std::string unescape_mount_field(const std::string &field)
{
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && is_octal(field[i + 1]) && is_octal(field[i + 2])
            && is_octal(field[i + 3])) {
            // For \040 this is (0 << 6) | (4 << 3) | 0 = 32, a space. The result is not scanned
            // again, so an escaped backslash cannot begin a new escape.
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::vector<MountEntry> parse_mountinfo(const std::string &text)
{
    std::vector<MountEntry> mounts;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;)
            f.push_back(w);
        // id parent maj:min root mountpoint options [optional...] - fstype source superopts
        const auto dash = std::find(f.begin() + std::min<size_t>(f.size(), 6), f.end(), "-");
        // The search for the dash starts after the six fixed fields, so a mount point named "-" is
        // not taken for it. Two fields must follow it, since both are read below.
        if (f.size() < 6 || dash == f.end() || f.end() - dash < 3)
            continue;
        MountEntry m;
        if (!parse_device_number(f[2], m.major, m.minor))
            continue;
        m.mountPoint = unescape_mount_field(f[4]);
        m.fsType = *(dash + 1);
        m.source = unescape_mount_field(*(dash + 2));
        // Dropping the earlier entry before appending lets the later mount win.
        mounts.erase(std::remove_if(mounts.begin(), mounts.end(),
                                    [&](const MountEntry &e) { return e.mountPoint == m.mountPoint; }),
                     mounts.end());
        mounts.push_back(m);
    }
    std::stable_sort(mounts.begin(), mounts.end(),
                     [](const MountEntry &a, const MountEntry &b) { return a.mountPoint < b.mountPoint; });
    return mounts;
}

std::string decode_udev_label(const std::string &name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && hex_value(name[i + 2]) >= 0
            && hex_value(name[i + 3]) >= 0) {
            // \x20 gives 2 * 16 + 0 = 32; an incomplete escape is copied unchanged.
            out += static_cast<char>(hex_value(name[i + 2]) * 16 + hex_value(name[i + 3]));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

bool parse_removable_flag(const std::string &text)
{
    return !text.empty() && text[0] == '1';
}

std::string base_name(const std::string &path)
{
    auto end = path.find_last_not_of('/');
    if (end == std::string::npos)
        return std::string();
    // Searching back from end ignores trailing slashes: "/dev/sda1/" has end 8 and slash 4, giving
    // "sda1".
    const auto slash = path.rfind('/', end);
    return path.substr(slash == std::string::npos ? 0 : slash + 1,
                       end - (slash == std::string::npos ? 0 : slash + 1) + 1);
}
