#define FUSE_USE_VERSION 31
#include "file_system.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fuse.h>
#include <fuse_lowlevel.h>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "library_allocations.h"

namespace emu {
namespace {

enum class Node { None, Root, Command, Status, Data, Label };

const char *const kCommandName = "CMD.CMD";
const char *const kStatusName = "K-DRIVER.DMP";
const char *const kDataName = "DUMP.ROM";
const char *const kLabelName = ".windows-label";
constexpr size_t kAlignment = 512;
const time_t kStartTime = std::time(nullptr);

FileSystemState &state()
{
    return *static_cast<FileSystemState *>(fuse_get_context()->private_data);
}

Node lookup(const char *path)
{
    if (std::strcmp(path, "/") == 0)
        return Node::Root;
    if (path[0] != '/')
        return Node::None;
    const char *name = path + 1;
    if (std::strcmp(name, kCommandName) == 0)
        return Node::Command;
    if (std::strcmp(name, kStatusName) == 0)
        return Node::Status;
    if (std::strcmp(name, kDataName) == 0)
        return Node::Data;
    if (std::strcmp(name, kLabelName) == 0 && state().windowsLabel)
        return Node::Label;
    return Node::None;
}

// A removed drive: every access to its files fails.
bool unplugged()
{
    return state().device.unplugged();
}

size_t file_size(Node node)
{
    switch (node) {
    case Node::Command:
        return state().device.commandFile().size();
    case Node::Status:
        return kStatusFileSize;
    case Node::Data:
        return kDataFileSize;
    case Node::Label:
        return state().windowsLabel->size();
    default:
        return 0;
    }
}

void *fs_init(fuse_conn_info *, fuse_config *config)
{
    config->direct_io = 1;
    config->kernel_cache = 0;
    return fuse_get_context()->private_data;
}

int fs_getattr(const char *path, struct stat *st, fuse_file_info *)
{
    std::memset(st, 0, sizeof *st);
    const Node node = lookup(path);
    st->st_mtime = st->st_atime = st->st_ctime = kStartTime;
    if (node == Node::Root) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    if (node == Node::None)
        return -ENOENT;
    if (unplugged())
        return -EIO;
    st->st_mode = S_IFREG | (node == Node::Command ? 0666 : 0444);
    st->st_nlink = 1;
    st->st_size = off_t(file_size(node));
    st->st_blksize = kAlignment;
    st->st_blocks = (st->st_size + 511) / 512;
    return 0;
}

int fs_readdir(const char *path, void *buffer, fuse_fill_dir_t fill, off_t, fuse_file_info *, fuse_readdir_flags)
{
    if (lookup(path) != Node::Root)
        return -ENOTDIR;
    if (unplugged())
        return -EIO;
    for (const char *name : {".", "..", kCommandName, kStatusName, kDataName})
        fill(buffer, name, nullptr, 0, fuse_fill_dir_flags(0));
    if (state().windowsLabel)
        fill(buffer, kLabelName, nullptr, 0, fuse_fill_dir_flags(0));
    return 0;
}

int fs_open(const char *path, fuse_file_info *fi)
{
    const Node node = lookup(path);
    if (node == Node::None)
        return -ENOENT;
    if (node == Node::Root)
        return -EISDIR;
    if (unplugged())
        return -EIO;
    if (node != Node::Command && (fi->flags & O_ACCMODE) != O_RDONLY)
        return -EACCES;
    // A drive that went read-only: the status file keeps the last reply.
    if (node == Node::Command && (fi->flags & O_ACCMODE) != O_RDONLY && state().commandsWritable >= 0
        && long(state().device.counters().commands) >= state().commandsWritable)
        return -EACCES;
    if (node == Node::Command && (fi->flags & O_TRUNC)) {
        state().device.truncateCommandFile();
    }
    // Every read must reach the device: no page cache in between.
    fi->direct_io = 1;
    fi->fh = uint64_t(node);
    return 0;
}

int fs_create(const char *, mode_t, fuse_file_info *)
{
    return -EACCES;  // the device's root holds its own files only
}

int fs_truncate(const char *path, off_t size, fuse_file_info *)
{
    const Node node = lookup(path);
    if (node == Node::None)
        return -ENOENT;
    if (node != Node::Command)
        return -EACCES;
    if (unplugged())
        return -EIO;
    if (size != 0)
        return -EINVAL;
    state().device.truncateCommandFile();
    return 0;
}

int fs_read(const char *path, char *buffer, size_t size, off_t offset, fuse_file_info *fi)
{
    const Node node = fi ? Node(fi->fh) : lookup(path);
    if (unplugged())
        return -EIO;
    // The device is read unbuffered, in whole sectors only.
    if ((node == Node::Status || node == Node::Data) && (offset % kAlignment || size % kAlignment))
        return -EINVAL;
    const size_t total = file_size(node);
    if (offset < 0 || size_t(offset) >= total)
        return 0;
    const size_t count = std::min(size, total - size_t(offset));
    switch (node) {
    case Node::Command:
        std::memcpy(buffer, state().device.commandFile().data() + offset, count);
        break;
    case Node::Status:
        std::memcpy(buffer, state().device.statusFile().data() + offset, count);
        break;
    case Node::Data:
        state().device.readBus(uint32_t(offset), reinterpret_cast<uint8_t *>(buffer), count);
        break;
    case Node::Label:
        std::memcpy(buffer, state().windowsLabel->data() + offset, count);
        break;
    default:
        return -EIO;
    }
    return int(count);
}

// A test's gate: while it is shut, a command writer waits, as on a slow
// device, so that the test can act at exactly that point.
bool gate_closed()
{
    return state().holdWhile.shut() && state().device.log().reached();
}

int log_held()
{
    state().device.log().line("HELD until %s is removed", state().holdWhile.path().c_str());
    return 0;
}

int fs_write(const char *path, const char *buffer, size_t size, off_t offset, fuse_file_info *fi)
{
    const Node node = fi ? Node(fi->fh) : lookup(path);
    if (node != Node::Command)
        return -EACCES;
    if (unplugged())
        return -EIO;
    // Commands run here, not on release: close() returns before release comes.
    if (state().commandDelayMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(state().commandDelayMs));
    state().device.writeCommandFile(reinterpret_cast<const uint8_t *>(buffer), size, size_t(offset));
    return int(size);
}

int fs_flush(const char *path, fuse_file_info *fi)
{
    const Node node = fi ? Node(fi->fh) : lookup(path);
    if (node == Node::Command) {
        state().device.flushCommandFile();
    }
    return 0;
}

int fs_utimens(const char *path, const struct timespec *, fuse_file_info *)
{
    return lookup(path) == Node::None ? -ENOENT : 0;
}

int fs_statfs(const char *, struct statvfs *st)
{
    // Nonzero blocks: volume listings leave out file systems of size 0.
    std::memset(st, 0, sizeof *st);
    st->f_bsize = st->f_frsize = kAlignment;
    st->f_blocks = (kDataFileSize + kStatusFileSize) / kAlignment;
    st->f_namemax = 255;
    return 0;
}

// Requests reach the device one at a time, also when libfuse serves them on
// several threads (a gate holds one writer while the others go on).
std::mutex g_device;

template <auto Callback, typename... Args>
auto handled(Args... args) -> decltype(Callback(std::declval<Args>()...))
{
    OwnAllocations own;
    const std::lock_guard<std::mutex> one(g_device);
    return Callback(args...);
}

int gated_write(const char *path, const char *buffer, size_t size, off_t offset, fuse_file_info *fi)
{
    if (gate_closed()) {
        handled<log_held>();
        // A stop signal ends the wait too: a test that died never opens it.
        fuse_session *session = fuse_get_session(fuse_get_context()->fuse);
        while (gate_closed() && !fuse_session_exited(session))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return handled<fs_write>(path, buffer, size, offset, fi);
}

}  // namespace

int serve(const std::string &mountPoint, FileSystemState &fsState)
{
    fuse_operations ops{};
    ops.init = handled<fs_init>;
    ops.getattr = handled<fs_getattr>;
    ops.readdir = handled<fs_readdir>;
    ops.open = handled<fs_open>;
    ops.create = handled<fs_create>;
    ops.truncate = handled<fs_truncate>;
    ops.read = handled<fs_read>;
    ops.write = gated_write;
    ops.flush = handled<fs_flush>;
    ops.utimens = handled<fs_utimens>;
    ops.statfs = handled<fs_statfs>;

    LibraryAllocations library;
    char program[] = "cartkit-emu";
    char optionFlag[] = "-o";
    char mountOptions[] = "fsname=cartkit-emu,subtype=cartkit-emu";
    char *argv[] = {program, optionFlag, mountOptions, nullptr};
    fuse_args args = FUSE_ARGS_INIT(3, argv);
    fuse *f = fuse_new(&args, &ops, sizeof ops, &fsState);
    fuse_opt_free_args(&args);  // fuse_new may have copied the arguments into memory of its own
    if (!f)
        return 1;
    if (fuse_mount(f, mountPoint.c_str()) != 0) {
        fuse_destroy(f);
        return 1;
    }
    fuse_session *session = fuse_get_session(f);
    if (fuse_set_signal_handlers(session) != 0) {
        fuse_unmount(f);
        fuse_destroy(f);
        return 1;
    }
    // One thread: measured faster than the multi-threaded loop for the bank
    // select + read pattern. A gate needs more: while it holds a writer, the
    // others (a second program's device scan) must still be answered.
    const int result = fsState.holdWhile.inUse() ? fuse_loop_mt(f, 0) : fuse_loop(f);
    fuse_remove_signal_handlers(session);
    fuse_unmount(f);
    fuse_destroy(f);
    // A signal ends the loop with its number; that is a clean stop.
    return result < 0 ? 1 : 0;
}

}  // namespace emu
