// Linux back end. Device files are read with O_DIRECT so that every read reaches
// the device, and the command file is written through before its write returns.
// Neither FUSE nor every file system enforces O_DIRECT alignment, so the back end
// keeps every device access aligned itself and counts any that is not.

#include "platform/platform_linux.h"
#include "platform/aligned_buffer.h"
#include "platform/linux_mounts.h"
#include "platform/platform.h"
#include "platform/platform_shared.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>

namespace platform {

struct File {
    FILE *stream;
};

namespace {

constexpr size_t kSector = kDeviceSector;

bool aligned(uintptr_t value)
{
    return value % kSector == 0;
}

// Opens without waiting and keeps only a regular file: a FIFO in the device's
// place would otherwise block the open (and every signal with it) until some
// other program opened its far end. Both the device and its emulator serve
// regular files, which ignore O_NONBLOCK; it is cleared all the same.
int open_regular(const char *path, int flags, mode_t mode)
{
    int fd;
    do
        fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fd;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    return fd;
}

// Opens with O_DIRECT; a file system that refuses it at open (tmpfs: EINVAL)
// gets an ordinary open.
int open_device_file(const char *path, int flags, mode_t mode = 0)
{
    int fd = open_regular(path, flags | O_DIRECT, mode);
    if (fd < 0 && errno == EINVAL)
        fd = open_regular(path, flags, mode);
    return fd;
}

size_t write_aligned(int fd, const uint8_t *memory, size_t length)
{
    size_t done = 0;
    while (done < length) {
        audit_device_access(memory + done, static_cast<long long>(done), length - done);
        const ssize_t n = ::pwrite(fd, memory + done, length - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
        if (done % kSector != 0)
            break;  // cannot go on aligned; report the short write
    }
    return done;
}

std::string read_text_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string read_link(const std::string &path)
{
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

bool exists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// A partition has no "removable" of its own: its disk's, one level up, counts.
bool block_removable(const std::string &sysRoot, const std::string &name)
{
    const std::string dir = sysRoot + "/class/block/" + name;
    if (exists(dir + "/removable"))
        return parse_removable_flag(read_text_file(dir + "/removable"));
    if (exists(dir + "/partition"))
        return parse_removable_flag(read_text_file(dir + "/../removable"));
    return false;
}

std::string label_of(const std::string &byLabelDir, const std::string &name)
{
    DIR *dir = ::opendir(byLabelDir.c_str());
    if (!dir)
        return std::string();
    std::vector<std::string> entries;
    while (const dirent *e = ::readdir(dir))
        if (e->d_name[0] != '.')
            entries.push_back(e->d_name);
    ::closedir(dir);
    std::sort(entries.begin(), entries.end());
    for (const auto &entry : entries)
        if (base_name(read_link(byLabelDir + "/" + entry)) == name)
            return decode_udev_label(entry);
    return std::string();
}

}  // namespace

int read_device_file(const char *path, uint8_t *destination, int count, int offset)
{
    if (count < 0 || offset < 0)
        return 0;
    const int fd = open_device_file(path, O_RDONLY);
    if (fd < 0)
        return 0;
    const auto pread_sectors = [fd](uint8_t *memory, size_t length, long long at) -> size_t {
        ssize_t n;
        do
            n = ::pread(fd, memory, length, static_cast<off_t>(at));
        while (n < 0 && errno == EINTR);
        return n > 0 ? static_cast<size_t>(n) : 0;
    };
    const int delivered = read_through_sectors(pread_sectors, destination, count, offset);
    ::close(fd);
    return delivered;
}

int write_device_file(const char *path, const uint8_t *buffer, int count, const VolumeIdentity *volume)
{
    if (count < 0)
        return 0;
    const size_t length = static_cast<size_t>(count);
    // Whole sectors go out unbuffered; any other length is written the ordinary
    // way (the command channel only ever sends whole sectors).
    const bool unbuffered = length % kSector == 0;
    const int fd = unbuffered ? open_device_file(path, O_WRONLY | O_CREAT | O_TRUNC, 0666)
                              : open_regular(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return 0;
    // The device may have gone between the caller's check and the create: then
    // the file is on whatever lies under the path now, and must not stay there.
    struct stat created;
    if (volume && (::fstat(fd, &created) != 0 || created.st_dev != volume->volume)) {
        struct stat named;
        if (::stat(path, &named) == 0 && named.st_dev == created.st_dev && named.st_ino == created.st_ino)
            ::unlink(path);
        ::close(fd);
        return 0;
    }
    size_t written = 0;
    if (unbuffered) {
        if (length == 0 || aligned(reinterpret_cast<uintptr_t>(buffer))) {
            written = write_aligned(fd, buffer, length);
        } else {
            AlignedBuffer copy(length, std::nothrow);
            if (copy.data()) {
                std::memcpy(copy.data(), buffer, length);
                written = write_aligned(fd, copy.data(), length);
            }
        }
    } else {
        while (written < length) {
            const ssize_t n = ::write(fd, buffer + written, length - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            written += static_cast<size_t>(n);
        }
    }
    // The reply read that follows must see this command's effect. A file that
    // cannot be synced at all (no fsync in the file system) has nothing pending.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOSYS)
        written = 0;
    if (::close(fd) != 0 && errno != EINTR)
        written = 0;
    return static_cast<int>(written);
}

namespace {

File *wrap_stream(FILE *stream)
{
    if (!stream)
        return nullptr;
    File *file = new (std::nothrow) File{stream};
    if (!file)
        std::fclose(stream);
    return file;
}

int open_retrying(const char *path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

std::string parent_directory(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

File *create_file(const char *path)
{
    return wrap_stream(std::fopen(path, "wb"));
}

File *create_new_file(const char *path)
{
    const int fd = open_retrying(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        return nullptr;
    FILE *stream = ::fdopen(fd, "wb");
    if (!stream) {
        ::close(fd);
        return nullptr;
    }
    // Unbuffered: a write that fails leaves nothing behind in the stream to
    // land later, so the file can be cut back to what was whole.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return wrap_stream(stream);
}

int write_file(File *file, const uint8_t *buffer, int count)
{
    if (!file || count <= 0)
        return 0;
    const size_t n = std::fwrite(buffer, 1, static_cast<size_t>(count), file->stream);
    // Flushed at once, so that a full disk shows in this count and not at close.
    if (std::fflush(file->stream) != 0)
        return 0;
    return static_cast<int>(n);
}

bool sync_file(File *file)
{
    return file && std::fflush(file->stream) == 0 && ::fsync(::fileno(file->stream)) == 0;
}

bool truncate_file(File *file, long long size)
{
    return file && ::ftruncate(::fileno(file->stream), size) == 0 && fseeko(file->stream, size, SEEK_SET) == 0;
}

void close_file(File *file)
{
    if (!file)
        return;
    std::fclose(file->stream);
    delete file;
}

int read_file_at(const char *path, uint8_t *destination, int count, int offset)
{
    if (count <= 0 || offset < 0)
        return 0;
    FILE *stream = std::fopen(path, "rb");
    if (!stream)
        return 0;
    size_t n = 0;
    if (fseeko(stream, offset, SEEK_SET) == 0)
        n = std::fread(destination, 1, static_cast<size_t>(count), stream);
    std::fclose(stream);
    return static_cast<int>(n);
}

File *open_file(const char *path)
{
    const int fd = open_regular(path, O_RDONLY, 0);
    if (fd < 0)
        return nullptr;
    FILE *stream = ::fdopen(fd, "rb");
    if (!stream)
        ::close(fd);
    return wrap_stream(stream);
}

long long file_size(File *file)
{
    struct stat st;
    if (!file || ::fstat(::fileno(file->stream), &st) != 0)
        return -1;
    return st.st_size;
}

int read_file_handle_at(File *file, uint8_t *destination, int count, long long offset)
{
    if (!file || count <= 0 || offset < 0)
        return 0;
    if (fseeko(file->stream, offset, SEEK_SET) != 0)
        return 0;
    return static_cast<int>(std::fread(destination, 1, static_cast<size_t>(count), file->stream));
}

bool replace_file(const char *from, const char *to)
{
    if (::rename(from, to) != 0)
        return false;
    // The new name lives in the directory: it is on the disk once that is synced.
    const int dir = open_retrying(parent_directory(to).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir < 0)
        return false;
    const bool synced = ::fsync(dir) == 0 || errno == EINVAL;
    ::close(dir);
    return synced;
}

bool remove_file(const char *path)
{
    return ::unlink(path) == 0;
}

bool access_denied(const char *path)
{
    struct stat st;
    return ::stat(path, &st) != 0 && (errno == EACCES || errno == EPERM);
}

bool name_too_long(const char *path)
{
    struct stat st;
    return ::lstat(path, &st) != 0 && errno == ENAMETOOLONG;
}

std::vector<std::string> directory_entries(const char *path)
{
    std::vector<std::string> names;
    DIR *dir = ::opendir(path);
    if (!dir)
        return names;
    while (const dirent *e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

long long process_id()
{
    return ::getpid();
}

bool process_running(long long id)
{
    if (id <= 0 || id > 0x7FFFFFFF)
        return true;
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

bool is_replaceable(const char *path)
{
    struct stat st;
    if (::stat(path, &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

PathKind path_kind(const char *path)
{
    struct stat st;
    if (::stat(path, &st) != 0)
        return PathKind::Missing;
    if (S_ISREG(st.st_mode))
        return PathKind::Regular;
    return S_ISDIR(st.st_mode) ? PathKind::Directory : PathKind::Special;
}

bool is_on_volume(const char *path, const char *root)
{
    const VolumeIdentity top = volume_identity(root);
    char *resolved = ::realpath(path, nullptr);
    if (!top.found || !resolved) {
        std::free(resolved);
        return false;
    }
    std::string at = resolved;
    std::free(resolved);
    struct stat st;
    // Every mount of a volume, bind mounts too, shows its device number.
    if (top.mountPoint)
        return ::stat(at.c_str(), &st) == 0 && st.st_dev == top.volume;
    // A root inside a volume (a folder named by CARTKIT_DEVICE): only its own
    // tree, reached wherever it is mounted again, is the device's.
    for (;;) {
        if (::stat(at.c_str(), &st) == 0 && st.st_dev == top.volume && st.st_ino == top.node)
            return true;
        if (at == "/")
            return false;
        at = parent_directory(at);
    }
}

namespace {

bool absolute(const char *path)
{
    return path && path[0] == '/';
}

// $HOME when it is absolute, else the user database's home: without HOME (a
// service, "env -i") the folders must still be the user's own, not "/".
std::string home_folder()
{
    const char *home = std::getenv("HOME");
    if (absolute(home))
        return home;
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found
        || !absolute(found->pw_dir))
        return std::string();
    return found->pw_dir;
}

std::string xdg_folder(const char *variable, const char *underHome)
{
    const char *chosen = std::getenv(variable);
    if (absolute(chosen))
        return chosen;
    const std::string home = home_folder();
    if (home.empty())
        return std::string();
    return (home == "/" ? std::string() : home) + underHome;  // "/.config", never "//.config"
}

}  // namespace

std::string user_data_folder()
{
    return xdg_folder("XDG_DATA_HOME", "/.local/share");
}

std::string user_config_folder()
{
    return xdg_folder("XDG_CONFIG_HOME", "/.config");
}

// An advisory lock on the device root directory itself: every process, of any
// user, resolves the root to the same inode, and on FUSE and vfat the kernel
// keeps such locks itself. The open file description carries the lock, so it
// goes when the descriptor is closed, by us or by the process's end.
struct DeviceLockHandle {
    int fd;
};

DeviceLockHandle *lock_device(const char *root, bool &busy)
{
    busy = false;
    const int fd = open_retrying(root, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return nullptr;
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        busy = errno == EWOULDBLOCK;
        ::close(fd);
        return nullptr;
    }
    DeviceLockHandle *lock = new (std::nothrow) DeviceLockHandle{fd};
    if (!lock)
        ::close(fd);
    return lock;
}

void unlock_device(DeviceLockHandle *lock)
{
    if (!lock)
        return;
    ::close(lock->fd);
    delete lock;
}

VolumeIdentity volume_identity(const char *root)
{
    VolumeIdentity identity;
    struct stat self, parent;
    if (::stat(root, &self) != 0 || ::stat((std::string(root) + "/..").c_str(), &parent) != 0)
        return identity;
    identity.found = true;
    identity.volume = self.st_dev;
    identity.node = self.st_ino;
    identity.mountPoint = self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
    return identity;
}

std::vector<Volume> volumes_from(const std::string &mountinfoText, const std::string &sysRoot,
                                 const std::string &byLabelDir)
{
    std::vector<Volume> volumes;
    for (const MountEntry &m : parse_mountinfo(mountinfoText)) {
        // Only block-backed mounts can be a removable drive.
        const std::string name = base_name(
            read_link(sysRoot + "/dev/block/" + std::to_string(m.major) + ":" + std::to_string(m.minor)));
        if (name.empty())
            continue;
        Volume v;
        v.root = m.mountPoint;
        v.removable = block_removable(sysRoot, name);
        v.label = label_of(byLabelDir, name);
        if (v.label.empty())
            v.label = base_name(m.mountPoint);
        volumes.push_back(v);
    }
    return volumes;
}

std::vector<Volume> list_volumes()
{
    return volumes_from(read_text_file("/proc/self/mountinfo"), "/sys", "/dev/disk/by-label");
}

}  // namespace platform
