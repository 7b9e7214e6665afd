// The emulator as a child process of the test, on a folder in the system's
// temporary directory.

#include "emu_process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace emu_process {

const char kSeparator = '/';
const std::chrono::seconds kMountTimeout(10);
const std::chrono::milliseconds kPoll(5);

namespace {

bool executable_on_path(const char *name)
{
    const char *path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Mount points in /proc/self/mountinfo escape spaces and the like as \ooo.
std::string unescape_mount_field(const std::string &field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            out += char(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::vector<char *> argv_of(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &arg : command)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

int run_quietly(const std::vector<std::string> &command)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execvp(command[0].c_str(), argv_of(command).data());
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool reap_within(int pid, std::chrono::steady_clock::duration limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        int status;
        const pid_t got = ::waitpid(pid, &status, WNOHANG);
        if (got == pid || (got < 0 && errno == ECHILD))
            return true;
        std::this_thread::sleep_for(kPoll);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

}  // namespace

std::string create_base_dir(std::string *why)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "cartkit-emu.XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        return pattern;
    *why = "cannot create a temporary directory for the emulator";
    return std::string();
}

std::string why_unusable(const std::string &)
{
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return "FUSE is not usable here: /dev/fuse is missing or not accessible "
               "(install the fuse3 package, load the fuse module, run with access to /dev/fuse)";
    if (!executable_on_path("fusermount3"))
        return "fusermount3 was not found: install the fuse3 package";
    return std::string();
}

int launch(const std::vector<std::string> &args, const std::string &errorPath, const std::string &, std::string *why)
{
    std::vector<std::string> command = {CARTKIT_EMU_PATH};
    command.insert(command.end(), args.begin(), args.end());
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        *why = std::string("fork failed: ") + std::strerror(errno);
        return -1;
    }
    if (pid == 0) {
        // Should the test process die, the emulator unmounts itself.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
        const int err = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) {
            ::dup2(err, 1);
            ::dup2(err, 2);
        }
        ::execv(command[0].c_str(), argv_of(command).data());
        ::_exit(127);
    }
    return pid;
}

bool has_ended(int pid, const std::string &)
{
    int status;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

bool is_mounted(const std::string &mountPoint)
{
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        fields >> id >> parent >> device >> root >> point;
        if (unescape_mount_field(point) == mountPoint)
            return true;
    }
    return false;
}

void stop(int pid, const std::string &mountPoint, const std::string &)
{
    // Unmounting ends the emulator's loop. With a file still open the plain
    // unmount fails, and the lazy one detaches but leaves the emulator serving
    // the open file: a stop signal then ends it.
    if (is_mounted(mountPoint) && (pid <= 0 || run_quietly({"fusermount3", "-u", mountPoint}) != 0)) {
        run_quietly({"fusermount3", "-u", "-z", mountPoint});
        if (pid > 0)
            ::kill(pid, SIGTERM);
    }
    if (pid > 0 && !reap_within(pid, kExitTimeout)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    if (is_mounted(mountPoint))
        run_quietly({"fusermount3", "-u", "-z", mountPoint});
}

void set_device_variable(const std::string &mountPoint)
{
    ::setenv("CARTKIT_DEVICE", mountPoint.c_str(), 1);
}

}  // namespace emu_process
