// The emulator fixture for the Windows build of the tests, which runs under
// wine: the emulator is the native Linux program (FUSE has no Windows form),
// started through wine's ability to run a Unix program, on a directory of the
// drive letter that CARTKIT_EMU_DRIVE names (the system's temporary folder when
// unset), so that the device is reached through a drive letter as on Windows.
// Paths that the emulator gets are translated to Unix paths by wine.

#include "emu_fixture.h"

#include <windows.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kMountTimeout = std::chrono::seconds(20);
constexpr auto kExitTimeout = std::chrono::seconds(5);
constexpr auto kPoll = std::chrono::milliseconds(10);

std::string read_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The Unix path wine gives a Windows path; empty outside wine.
std::string unix_path(const std::string &windowsPath)
{
    using Translate = char *(CDECL *)(const WCHAR *);
    static const auto translate = reinterpret_cast<Translate>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!translate)
        return std::string();
    const std::wstring wide(windowsPath.begin(), windowsPath.end());
    char *path = translate(wide.c_str());
    if (!path)
        return std::string();
    std::string result(path);
    HeapFree(GetProcessHeap(), 0, path);
    return result;
}

bool looks_like_windows_path(const std::string &text)
{
    return text.size() > 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' &&
           (text[2] == '/' || text[2] == '\\');
}

std::string shell_quoted(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool file_exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Waits for a file to appear; false when limit passes first.
bool wait_for_file(const std::string &path, Clock::duration limit)
{
    const auto end = Clock::now() + limit;
    while (!file_exists(path)) {
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

// Starts a shell script with /bin/sh. Wine gives no waitable handle and no
// exit status for a Unix program, so scripts report through files.
bool run_script(const std::string &windowsPath, const std::string &body)
{
    {
        // Wine hands a Unix program the Windows form of PATH.
        std::ofstream out(windowsPath, std::ios::binary | std::ios::trunc);
        out << "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin\n" << body;
        if (!out)
            return false;
    }
    // Windows' quoting, not the shell's: wine splits this line into arguments.
    std::string command = "Z:\\bin\\sh \"" + unix_path(windowsPath) + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    if (process.hThread)
        CloseHandle(process.hThread);
    if (process.hProcess)
        CloseHandle(process.hProcess);
    return true;
}

// Runs a script to its end (it ends by creating a marker file).
bool run_script_and_wait(const std::string &windowsPath, const std::string &body)
{
    const std::string done = windowsPath + ".done";
    DeleteFileA(done.c_str());
    return run_script(windowsPath, body + "touch " + shell_quoted(unix_path(done)) + "\n") &&
           wait_for_file(done, kExitTimeout * 3);
}


std::string base_folder()
{
    const char *drive = std::getenv("CARTKIT_EMU_DRIVE");
    if (drive && *drive)
        return std::string(drive) + "\\";
    char temp[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, temp);
    return length > 0 ? std::string(temp, length) : std::string("C:\\");
}

} // namespace

EmuFixture::EmuFixture(std::vector<std::string> options) : options_(std::move(options))
{
    static int serial = 0;
    const std::string base =
        base_folder() + "cartkit-emu." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial);
    std::error_code failed;
    fs::remove_all(base, failed);
    if (!CreateDirectoryA(base.c_str(), nullptr))
        return;
    baseDir_ = base;
    mountPoint_ = baseDir_ + "\\WSC-EMU";
    scratchDir_ = baseDir_ + "\\scratch";
    logPath_ = baseDir_ + "\\emu.log";
    errorPath_ = baseDir_ + "\\emu.stderr";
    CreateDirectoryA(mountPoint_.c_str(), nullptr);
    CreateDirectoryA(scratchDir_.c_str(), nullptr);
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
        return fail("cannot create a folder for the emulator in " + base_folder());
    if (pid_ > 0)
        return fail("the emulator is already running");
    if (unix_path(baseDir_).empty())
        return fail("the emulator runs only under wine (no Unix path for " + baseDir_ + ")");

    std::string command = shell_quoted(CARTKIT_EMU_PATH);
    for (const std::string &option : options_)
        command += " " + shell_quoted(looks_like_windows_path(option) ? unix_path(option) : option);
    command += " --log " + shell_quoted(unix_path(logPath_)) + " " + shell_quoted(unix_path(mountPoint_));
    const std::string pidFile = baseDir_ + "\\emu.pid";
    const std::string ended = baseDir_ + "\\emu.ended";
    DeleteFileA(ended.c_str());
    // The shell stays to leave a mark when the emulator ends.
    const std::string body = command + " >" + shell_quoted(unix_path(errorPath_)) + " 2>&1 &\n" +
                             "echo $! >" + shell_quoted(unix_path(pidFile)) + "\n" +
                             "wait $!\n" +
                             "touch " + shell_quoted(unix_path(ended)) + "\n";
    if (!run_script(baseDir_ + "\\start.sh", body))
        return fail("cannot start /bin/sh through wine");

    const auto end = Clock::now() + kMountTimeout;
    while (!isMounted() || !file_exists(pidFile)) {
        if (file_exists(ended)) {
            std::string why = read_text(errorPath_);
            return fail("the emulator did not start: " + (why.empty() ? std::string("no reason given") : why));
        }
        if (Clock::now() >= end) {
            pid_ = std::atoi(read_text(pidFile).c_str());
            stopEmulator();
            return fail("the emulator did not mount " + mountPoint_ + " in time");
        }
        std::this_thread::sleep_for(kPoll);
    }
    // The pid file may be seen before its line is complete.
    std::this_thread::sleep_for(kPoll);
    pid_ = std::atoi(read_text(pidFile).c_str());
    return true;
}

void EmuFixture::stopEmulator()
{
    if (baseDir_.empty())
        return;
    const std::string mount = shell_quoted(unix_path(mountPoint_));
    // Unmounting ends the emulator's loop; with a file still open only the
    // lazy unmount detaches, and a stop signal ends the emulator.
    std::string body = "fusermount3 -u " + mount + " 2>/dev/null || { fusermount3 -u -z " + mount + " 2>/dev/null";
    if (pid_ > 0)
        body += "; kill -TERM " + std::to_string(pid_) + " 2>/dev/null";
    body += "; }\n";
    run_script_and_wait(baseDir_ + "\\stop.sh", body);
    if (pid_ > 0 && !wait_for_file(baseDir_ + "\\emu.ended", kExitTimeout)) {
        run_script_and_wait(baseDir_ + "\\kill.sh", "kill -KILL " + std::to_string(pid_) + "\n");
        wait_for_file(baseDir_ + "\\emu.ended", kExitTimeout);
    }
    pid_ = -1;
}

void EmuFixture::stop()
{
    stopEmulator();
    if (baseDir_.empty())
        return;
    // Never descend into a mount that is still attached.
    if (!isMounted()) {
        std::error_code ignored;
        fs::remove_all(baseDir_, ignored);
    }
    baseDir_.clear();
}

bool EmuFixture::isMounted() const
{
    return !mountPoint_.empty() && file_exists(mountPoint_ + "\\K-DRIVER.DMP");
}

const std::string &EmuFixture::mountPoint() const { return mountPoint_; }

const std::string &EmuFixture::scratchDir() const { return scratchDir_; }

std::string EmuFixture::writeScratchFile(const std::string &name, const std::vector<uint8_t> &bytes) const
{
    const std::string path = scratchDir_ + "\\" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    return out ? path : std::string();
}

const std::string &EmuFixture::logPath() const { return logPath_; }

std::string EmuFixture::readLog() const { return read_text(logPath_); }

void EmuFixture::exportDevice() const { _putenv_s("CARTKIT_DEVICE", mountPoint_.c_str()); }
