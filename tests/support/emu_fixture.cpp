#include "emu_fixture.h"

#include <cerrno>
#include <chrono>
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

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kMountTimeout = std::chrono::seconds(10);
constexpr auto kExitTimeout = std::chrono::seconds(5);
constexpr auto kPoll = std::chrono::milliseconds(5);

std::string read_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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

bool mounted_at(const std::string &mountPoint)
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

int run_quietly(const std::vector<std::string> &command)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        std::vector<char *> argv;
        for (const std::string &arg : command)
            argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool reap_within(int pid, Clock::duration limit)
{
    const auto end = Clock::now() + limit;
    do {
        int status;
        const pid_t got = ::waitpid(pid, &status, WNOHANG);
        if (got == pid || (got < 0 && errno == ECHILD))
            return true;
        std::this_thread::sleep_for(kPoll);
    } while (Clock::now() < end);
    return false;
}

} // namespace

EmuFixture::EmuFixture(std::vector<std::string> options) : options_(std::move(options))
{
    const fs::path temp = fs::temp_directory_path();
    std::string pattern = (temp / "cartkit-emu.XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return;
    baseDir_ = pattern;
    // The mount's name begins "WSC" like the real drive's label.
    mountPoint_ = baseDir_ + "/WSC-EMU";
    scratchDir_ = baseDir_ + "/scratch";
    logPath_ = baseDir_ + "/emu.log";
    errorPath_ = baseDir_ + "/emu.stderr";
    fs::create_directory(mountPoint_);
    fs::create_directory(scratchDir_);
}

EmuFixture::~EmuFixture() { stop(); }

void EmuFixture::addOptions(const std::vector<std::string> &options)
{
    options_.insert(options_.end(), options.begin(), options.end());
}

bool EmuFixture::start(std::string *error)
{
    auto fail = [&](const std::string &why) {
        if (error)
            *error = why;
        return false;
    };
    if (baseDir_.empty())
        return fail("cannot create a temporary directory for the emulator");
    if (pid_ > 0)
        return fail("the emulator is already running");
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return fail("FUSE is not usable here: /dev/fuse is missing or not accessible "
                    "(install the fuse3 package, load the fuse module, run with access to /dev/fuse)");
    if (!executable_on_path("fusermount3"))
        return fail("fusermount3 was not found: install the fuse3 package");

    std::vector<std::string> command = {CARTKIT_EMU_PATH};
    command.insert(command.end(), options_.begin(), options_.end());
    command.insert(command.end(), {"--log", logPath_, mountPoint_});

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        return fail(std::string("fork failed: ") + std::strerror(errno));
    if (pid == 0) {
        // Should the test process die, the emulator unmounts itself.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
        const int err = ::open(errorPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) {
            ::dup2(err, 1);
            ::dup2(err, 2);
        }
        std::vector<char *> argv;
        for (const std::string &arg : command)
            argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    pid_ = pid;

    const auto end = Clock::now() + kMountTimeout;
    while (!mounted_at(mountPoint_)) {
        int status;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            std::string why = read_text(errorPath_);
            if (why.empty())
                why = "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            return fail("the emulator did not start: " + why);
        }
        if (Clock::now() >= end) {
            stopEmulator();
            return fail("the emulator did not mount " + mountPoint_ + " within 10 s");
        }
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

void EmuFixture::stopEmulator()
{
    if (pid_ <= 0) {
        if (!mountPoint_.empty() && mounted_at(mountPoint_))
            run_quietly({"fusermount3", "-u", "-z", mountPoint_});
        return;
    }
    // Unmounting ends the emulator's loop. With a file still open the plain
    // unmount fails, and the lazy one detaches but leaves the emulator serving
    // the open file: a stop signal then ends it.
    if (mounted_at(mountPoint_) && run_quietly({"fusermount3", "-u", mountPoint_}) != 0) {
        run_quietly({"fusermount3", "-u", "-z", mountPoint_});
        ::kill(pid_, SIGTERM);
    }
    if (!reap_within(pid_, kExitTimeout)) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    if (mounted_at(mountPoint_))
        run_quietly({"fusermount3", "-u", "-z", mountPoint_});
}

void EmuFixture::stop()
{
    stopEmulator();
    if (baseDir_.empty())
        return;
    // Never descend into a mount that is still attached.
    if (!mounted_at(mountPoint_)) {
        std::error_code ignored;
        fs::remove_all(baseDir_, ignored);
    }
    baseDir_.clear();
}

bool EmuFixture::isMounted() const { return mounted_at(mountPoint_); }

const std::string &EmuFixture::mountPoint() const { return mountPoint_; }

const std::string &EmuFixture::scratchDir() const { return scratchDir_; }

std::string EmuFixture::writeScratchFile(const std::string &name, const std::vector<uint8_t> &bytes) const
{
    const std::string path = scratchDir_ + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    return out ? path : std::string();
}

const std::string &EmuFixture::logPath() const { return logPath_; }

std::string EmuFixture::readLog() const { return read_text(logPath_); }

void EmuFixture::exportDevice() const { ::setenv("CARTKIT_DEVICE", mountPoint_.c_str(), 1); }
