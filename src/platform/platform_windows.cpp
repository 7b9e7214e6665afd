// Windows back end of the platform seam: drive letters for volumes, unbuffered
// reads of the device's files, write-through for its command file.

#include "platform/platform.h"
#include "platform/platform_shared.h"

#include <windows.h>
#include <shlobj.h>

#include <cctype>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>

namespace platform {

struct File {
    HANDLE handle;
};

namespace {

class Handle
{
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle()
    {
        if (valid())
            CloseHandle(handle_);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

bool seek_to(HANDLE handle, long long offset)
{
    LARGE_INTEGER position;
    position.QuadPart = offset;
    return SetFilePointerEx(handle, position, nullptr, FILE_BEGIN) != 0;
}

// Only a file on a disk: a pipe or a character device under a device file's
// name (or a user's) would block a read, or take none of its bytes.
bool disk_file(HANDLE handle)
{
    return GetFileType(handle) == FILE_TYPE_DISK;
}

}  // namespace

int read_device_file(const char *path, uint8_t *destination, int count, int offset)
{
    if (count <= 0 || offset < 0)
        return 0;
    // FILE_FLAG_NO_BUFFERING wants sector-aligned offsets, lengths and memory;
    // wine does not enforce that, so the shared reader audits every call.
    Handle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_NO_BUFFERING, nullptr));
    if (!file.valid() || !disk_file(file.get()))
        return 0;
    const auto read_sectors = [&file](uint8_t *memory, size_t length, long long at) -> size_t {
        DWORD delivered = 0;
        if (!seek_to(file.get(), at) || !ReadFile(file.get(), memory, DWORD(length), &delivered, nullptr))
            return 0;
        return delivered;
    };
    return read_through_sectors(read_sectors, destination, count, offset);
}

int write_device_file(const char *path, const uint8_t *buffer, int count, const VolumeIdentity *volume)
{
    if (count < 0)
        return 0;
    const HANDLE created = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (created == INVALID_HANDLE_VALUE)
        return 0;
    // A pipe or a device under the name is not the device's file; it is not
    // ours to remove either.
    if (!disk_file(created)) {
        CloseHandle(created);
        return 0;
    }
    // The drive may have gone between the caller's check and the create: a
    // file made on whatever now answers to the letter must not stay there.
    BY_HANDLE_FILE_INFORMATION info;
    if (volume && (!GetFileInformationByHandle(created, &info) || info.dwVolumeSerialNumber != volume->volume)) {
        CloseHandle(created);
        DeleteFileA(path);
        return 0;
    }
    Handle file(created);
    DWORD written = 0;
    if (!WriteFile(file.get(), buffer, DWORD(count), &written, nullptr))
        return 0;
    // The device acts on the command once it holds the bytes; a flush that
    // fails means it may never see them, which must not pass for success.
    if (!FlushFileBuffers(file.get()))
        return 0;
    return int(written);
}

namespace {

// The user's file names arrive as UTF-8 and go to the system as UTF-16, so
// that a name in any script opens whatever the system's ANSI code page is.
// Invalid UTF-8 gives an empty name, which no file has.
std::wstring wide_name(const char *path)
{
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (length <= 1)
        return std::wstring();
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, &wide[0], length);
    wide.resize(size_t(length - 1));
    return wide;
}

File *wrap_handle(HANDLE handle)
{
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    File *file = new (std::nothrow) File{handle};
    if (!file)
        CloseHandle(handle);
    return file;
}

}  // namespace

File *create_file(const char *path)
{
    const std::wstring name = wide_name(path);
    if (name.empty())
        return nullptr;
    return wrap_handle(
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

File *create_new_file(const char *path)
{
    const std::wstring name = wide_name(path);
    if (name.empty())
        return nullptr;
    return wrap_handle(
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

int write_file(File *file, const uint8_t *buffer, int count)
{
    if (!file || count <= 0)
        return 0;
    DWORD written = 0;
    if (!WriteFile(file->handle, buffer, DWORD(count), &written, nullptr))
        return 0;
    return int(written);
}

bool sync_file(File *file)
{
    return file && FlushFileBuffers(file->handle);
}

bool truncate_file(File *file, long long size)
{
    return file && seek_to(file->handle, size) && SetEndOfFile(file->handle);
}

void close_file(File *file)
{
    if (!file)
        return;
    CloseHandle(file->handle);
    delete file;
}

int read_file_at(const char *path, uint8_t *destination, int count, int offset)
{
    const std::wstring name = wide_name(path);
    if (count <= 0 || offset < 0 || name.empty())
        return 0;
    Handle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    if (!file.valid() || !seek_to(file.get(), offset))
        return 0;
    int total = 0;
    while (total < count) {
        DWORD delivered = 0;
        if (!ReadFile(file.get(), destination + total, DWORD(count - total), &delivered, nullptr) || delivered == 0)
            break;
        total += int(delivered);
    }
    return total;
}

File *open_file(const char *path)
{
    const std::wstring name = wide_name(path);
    if (name.empty())
        return nullptr;
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE && !disk_file(handle)) {
        CloseHandle(handle);
        return nullptr;
    }
    return wrap_handle(handle);
}

long long file_size(File *file)
{
    LARGE_INTEGER size;
    if (!file || !GetFileSizeEx(file->handle, &size))
        return -1;
    return size.QuadPart;
}

int read_file_handle_at(File *file, uint8_t *destination, int count, long long offset)
{
    if (!file || count <= 0 || offset < 0 || !seek_to(file->handle, offset))
        return 0;
    int total = 0;
    while (total < count) {
        DWORD delivered = 0;
        if (!ReadFile(file->handle, destination + total, DWORD(count - total), &delivered, nullptr) || delivered == 0)
            break;
        total += int(delivered);
    }
    return total;
}

bool replace_file(const char *from, const char *to)
{
    const std::wstring source = wide_name(from);
    const std::wstring target = wide_name(to);
    return !source.empty() && !target.empty()
           && MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool remove_file(const char *path)
{
    const std::wstring name = wide_name(path);
    return !name.empty() && DeleteFileW(name.c_str()) != 0;
}

bool access_denied(const char *path)
{
    const std::wstring name = wide_name(path);
    return !name.empty() && GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES
           && GetLastError() == ERROR_ACCESS_DENIED;
}

bool name_too_long(const char *path)
{
    const std::wstring name = wide_name(path);
    if (name.empty())
        return false;
    return GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES
           && (GetLastError() == ERROR_FILENAME_EXCED_RANGE || GetLastError() == ERROR_INVALID_NAME);
}

std::vector<std::string> directory_entries(const char *path)
{
    std::vector<std::string> names;
    const std::wstring directory = wide_name(path);
    if (directory.empty())
        return names;
    const wchar_t last = directory.back();
    const std::wstring pattern = directory + (last == L'\\' || last == L'/' || last == L':' ? L"*" : L"\\*");
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring wide = found.cFileName;
        if (wide == L"." || wide == L"..")
            continue;
        const int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), int(wide.size()), nullptr, 0, nullptr,
                                               nullptr);
        std::string name(size_t(length), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), int(wide.size()), &name[0], length, nullptr, nullptr);
        names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

long long process_id()
{
    return GetCurrentProcessId();
}

bool process_running(long long id)
{
    if (id <= 0 || id > 0xFFFFFFFFLL)
        return true;
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(id));
    if (!process)
        return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

bool is_replaceable(const char *path)
{
    const std::wstring name = wide_name(path);
    if (name.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    return !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

PathKind path_kind(const char *path)
{
    const std::wstring name = wide_name(path);
    const DWORD attributes = name.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::Missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return PathKind::Directory;
    return attributes & FILE_ATTRIBUTE_DEVICE ? PathKind::Special : PathKind::Regular;
}

namespace {

// The longest name the wide-character calls take, terminator included.
constexpr DWORD kLongestName = 32768;

// What names a file or directory wherever it is reached from: its volume's
// serial number and its file index, from a handle opened for its
// attributes. found is false when it could not be opened.
VolumeIdentity identity_of(const Handle &handle)
{
    VolumeIdentity identity;
    BY_HANDLE_FILE_INFORMATION info;
    if (!handle.valid() || !GetFileInformationByHandle(handle.get(), &info))
        return identity;
    identity.found = true;
    identity.volume = info.dwVolumeSerialNumber;
    identity.node = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return identity;
}

VolumeIdentity file_identity(const std::wstring &name)
{
    return identity_of(
        Handle(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
}

// name with links and junctions resolved, as the system reaches it.
std::wstring final_name(const std::wstring &name)
{
    Handle handle(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.valid())
        return std::wstring();
    std::wstring resolved(kLongestName, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(handle.get(), &resolved[0], kLongestName, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= kLongestName)
        return std::wstring();
    resolved.resize(length);
    return resolved;
}

// "E:" and "E:\" as the directory the system opens.
std::wstring directory_name(const char *root)
{
    std::wstring name = wide_name(root);
    if (name.size() == 2 && name[1] == L':')
        name += L'\\';
    return name;
}

}  // namespace

bool is_on_volume(const char *path, const char *root)
{
    const VolumeIdentity top = file_identity(directory_name(root));
    std::wstring at = final_name(wide_name(path));
    if (!top.found || at.empty())
        return false;
    // Up from the name the system resolved (links, junctions, subst drives
    // followed) to the top of its drive, looking for root's directory by its
    // volume's serial number and file index, under whatever name it is
    // reached. A drive's root is the top of every name on it.
    for (;;) {
        const VolumeIdentity here = file_identity(at);
        if (here.found && here.volume == top.volume && here.node == top.node)
            return true;
        if (at.size() >= 2 && at[at.size() - 2] == L':' && at.back() == L'\\')
            return false;  // the top of a drive
        const size_t separator = at.find_last_of(L"\\/");
        if (separator == std::wstring::npos || separator < 4)
            return false;  // nothing left beyond the "\\?\" prefix
        at = at.substr(0, separator);
        if (at.back() == L':')
            at += L'\\';
    }
}

namespace {

bool absolute_name(const std::wstring &name)
{
    return (name.size() >= 3 && name[1] == L':' && (name[2] == L'\\' || name[2] == L'/'))
           || (name.size() >= 2 && (name[0] == L'\\' || name[0] == L'/') && (name[1] == L'\\' || name[1] == L'/'));
}

std::string utf8_name(const std::wstring &wide)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string name(size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), int(wide.size()), &name[0], length, nullptr, nullptr);
    return name;
}

// %LOCALAPPDATA% when it names a folder absolutely, else the system's own
// Local AppData folder.
std::string local_app_data()
{
    std::wstring chosen(kLongestName, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", &chosen[0], kLongestName);
    chosen.resize(length < kLongestName ? length : 0);
    if (absolute_name(chosen))
        return utf8_name(chosen);
    PWSTR known = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known) == S_OK && known)
        folder = utf8_name(known);
    CoTaskMemFree(known);
    return folder;
}

}  // namespace

std::string user_data_folder()
{
    return local_app_data();
}

std::string user_config_folder()
{
    return local_app_data();
}

// A named mutex in the global namespace, one per device root, so that users
// in other sessions see it too. The system abandons it when its owner ends.
// A mutex belongs to the thread that took it: the lock is taken and dropped
// on the same thread, as every device use does. A thread may take its own
// mutex again, so this process keeps its own list of what it holds.
struct DeviceLockHandle {
    HANDLE mutex;
    std::string name;
};

namespace {

// "e:\" and "E:" name the same device; a mutex name cannot hold a backslash.
std::string lock_name(const char *root)
{
    std::string name = "Global\\cartkit-device-";
    std::string normal(root);
    while (!normal.empty() && (normal.back() == '\\' || normal.back() == '/'))
        normal.pop_back();
    for (char c : normal)
        name += c == '\\' ? '/' : char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::mutex g_heldGuard;
std::set<std::string> g_held;

}  // namespace

DeviceLockHandle *lock_device(const char *root, bool &busy)
{
    busy = false;
    const std::string name = lock_name(root);
    std::lock_guard<std::mutex> guard(g_heldGuard);
    if (g_held.count(name)) {
        busy = true;
        return nullptr;
    }
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    if (!mutex)
        return nullptr;
    const DWORD waited = WaitForSingleObject(mutex, 0);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        busy = waited == WAIT_TIMEOUT;
        CloseHandle(mutex);
        return nullptr;
    }
    DeviceLockHandle *lock = new (std::nothrow) DeviceLockHandle{mutex, name};
    if (!lock) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
        return nullptr;
    }
    g_held.insert(name);
    return lock;
}

void unlock_device(DeviceLockHandle *lock)
{
    if (!lock)
        return;
    {
        std::lock_guard<std::mutex> guard(g_heldGuard);
        g_held.erase(lock->name);
    }
    ReleaseMutex(lock->mutex);
    CloseHandle(lock->mutex);
    delete lock;
}

// The volume serial number and file index of the root directory.
VolumeIdentity volume_identity(const char *root)
{
    std::string directory(root);
    if (directory.size() == 2 && directory[1] == ':')
        directory += '\\';
    return identity_of(Handle(CreateFileA(directory.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
}

std::vector<Volume> list_volumes()
{
    std::vector<Volume> volumes;
    const DWORD drives = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(drives & (DWORD(1) << i)))
            continue;
        Volume volume;
        volume.root = std::string(1, char('A' + i)) + ":";
        const std::string rootDir = volume.root + "\\";
        volume.removable = GetDriveTypeA(rootDir.c_str()) == DRIVE_REMOVABLE;
        // Only removable drives can be the device; asking others for a label
        // costs time (network drives) and is noisy under wine.
        if (volume.removable) {
            char label[100] = {};
            // An empty card reader slot must fail quietly, not pop up a
            // "no disk in drive" box.
            DWORD oldMode = 0;
            SetThreadErrorMode(SEM_FAILCRITICALERRORS, &oldMode);
            GetVolumeInformationA(rootDir.c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0);
            SetThreadErrorMode(oldMode, nullptr);
            label[sizeof label - 1] = '\0';
            volume.label = label;
        }
        volumes.push_back(volume);
    }
    return volumes;
}

}  // namespace platform
