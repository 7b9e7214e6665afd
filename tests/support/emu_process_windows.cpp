// The emulator for the Windows build of the tests, which runs under wine: the
// emulator is the native Linux program (FUSE has no Windows form), started
// through wine's ability to run a Unix program, on a folder of the drive letter
// that CARTKIT_EMU_DRIVE names (the system's temporary folder when unset), so
// that the device is reached through a drive letter as on Windows. Paths that
// the emulator gets are translated to Unix paths by wine.

#include "emu_process.h"

#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace emu_process {

const char kSeparator = '\\';
const std::chrono::seconds kMountTimeout(20);
const std::chrono::milliseconds kPoll(10);

namespace {

using Clock = std::chrono::steady_clock;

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
    return text.size() > 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':'
           && (text[2] == '/' || text[2] == '\\');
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
    // For a Unix program wine returns no handle: it leaves hProcess null and
    // hThread as it found it in its own memory, which may be the number of a
    // handle of this process. Closing that closed one of ours (the test's
    // output, the pipe of a program it started next), so nothing is closed.
    return CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
}

// Runs a script to its end (it ends by creating a marker file).
bool run_script_and_wait(const std::string &windowsPath, const std::string &body)
{
    const std::string done = windowsPath + ".done";
    DeleteFileA(done.c_str());
    return run_script(windowsPath, body + "touch " + shell_quoted(unix_path(done)) + "\n")
           && wait_for_file(done, kExitTimeout * 3);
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

}  // namespace

std::string create_base_dir(std::string *why)
{
    static int serial = 0;
    const std::string base = base_folder() + "cartkit-emu." + std::to_string(GetCurrentProcessId()) + "-"
                             + std::to_string(++serial);
    std::error_code failed;
    std::filesystem::remove_all(base, failed);
    if (CreateDirectoryA(base.c_str(), nullptr))
        return base;
    *why = "cannot create a folder for the emulator in " + base_folder();
    return std::string();
}

std::string why_unusable(const std::string &baseDir)
{
    if (unix_path(baseDir).empty())
        return "the emulator runs only under wine (no Unix path for " + baseDir + ")";
    return std::string();
}

int launch(const std::vector<std::string> &args, const std::string &errorPath, const std::string &baseDir,
           std::string *why)
{
    std::string command = shell_quoted(CARTKIT_EMU_PATH);
    for (const std::string &arg : args)
        command += " " + shell_quoted(looks_like_windows_path(arg) ? unix_path(arg) : arg);
    const std::string pidFile = baseDir + "\\emu.pid";
    const std::string ended = baseDir + "\\emu.ended";
    DeleteFileA(ended.c_str());
    // The shell stays to leave a mark when the emulator ends.
    const std::string body = command + " >" + shell_quoted(unix_path(errorPath)) + " 2>&1 &\n" + "echo $! >"
                             + shell_quoted(unix_path(pidFile)) + "\n" + "wait $!\n" + "touch "
                             + shell_quoted(unix_path(ended)) + "\n";
    if (!run_script(baseDir + "\\start.sh", body)) {
        *why = "cannot start /bin/sh through wine";
        return -1;
    }
    if (!wait_for_file(pidFile, kMountTimeout)) {
        *why = "the emulator's shell did not start in time";
        return -1;
    }
    // The pid file may be seen before its line is complete.
    std::this_thread::sleep_for(kPoll);
    return std::atoi(read_text(pidFile).c_str());
}

bool has_ended(int, const std::string &baseDir)
{
    return file_exists(baseDir + "\\emu.ended");
}

bool is_mounted(const std::string &mountPoint)
{
    return file_exists(mountPoint + "\\K-DRIVER.DMP");
}

void stop(int pid, const std::string &mountPoint, const std::string &baseDir)
{
    const std::string mount = shell_quoted(unix_path(mountPoint));
    // Unmounting ends the emulator's loop; with a file still open only the
    // lazy unmount detaches, and a stop signal ends the emulator.
    std::string body = "fusermount3 -u " + mount + " 2>/dev/null || { fusermount3 -u -z " + mount + " 2>/dev/null";
    if (pid > 0)
        body += "; kill -TERM " + std::to_string(pid) + " 2>/dev/null";
    body += "; }\n";
    run_script_and_wait(baseDir + "\\stop.sh", body);
    if (pid > 0 && !wait_for_file(baseDir + "\\emu.ended", kExitTimeout)) {
        run_script_and_wait(baseDir + "\\kill.sh", "kill -KILL " + std::to_string(pid) + "\n");
        wait_for_file(baseDir + "\\emu.ended", kExitTimeout);
    }
}

void set_device_variable(const std::string &mountPoint)
{
    _putenv_s("CARTKIT_DEVICE", mountPoint.c_str());
}

}  // namespace emu_process
