// The Windows back end's file calls against small files in a temporary
// directory: unbuffered reads at every kind of misalignment, the command file
// write, and the user's own files (names in any script).

#include "platform/output_file.h"
#include "platform/platform.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A byte pattern that differs at every offset of a small file, so that a
// read from the wrong place cannot match by chance.
std::vector<uint8_t> pattern(int size)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[size_t(i)] = uint8_t(i * 7 + i / 251);
    return bytes;
}

std::vector<uint8_t> read_whole(const std::string &path)
{
    std::vector<uint8_t> bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD got = 0;
    if (!bytes.empty())
        ReadFile(file, bytes.data(), DWORD(bytes.size()), &got, nullptr);
    bytes.resize(got);
    CloseHandle(file);
    return bytes;
}

class WindowsFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
        dir_ = std::string(temp) + "cartkit-" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryA(dir_.c_str(), nullptr)) << dir_;
    }
    void TearDown() override
    {
        for (const std::string &name : created_)
            DeleteFileA(name.c_str());
        RemoveDirectoryA(dir_.c_str());
    }
    std::string path(const char *name)
    {
        created_.push_back(dir_ + "\\" + name);
        return created_.back();
    }
    std::string withFile(const char *name, const std::vector<uint8_t> &bytes)
    {
        const std::string p = path(name);
        platform::File *file = platform::create_file(p.c_str());
        EXPECT_NE(file, nullptr);
        EXPECT_EQ(platform::write_file(file, bytes.data(), int(bytes.size())), int(bytes.size()));
        platform::close_file(file);
        return p;
    }

    std::string dir_;
    std::vector<std::string> created_;
};

TEST_F(WindowsFiles, UnbufferedReadsDeliverExactBytesAndStayAligned)
{
    const int fileSize = 70000;  // not a whole number of sectors: the last one is short
    const std::vector<uint8_t> contents = pattern(fileSize);
    const std::string file = withFile("DUMP.ROM", contents);

    struct Case {
        int offset, count, misalign, expected;
    };
    const Case cases[] = {
        {0, 1024, 0, 1024},       // the reply read: straight into aligned memory
        {0x8000, 8192, 0, 8192},  // a block piece
        {0, 1808, 0, 1808},       // the short last piece of a 10,000-byte save
        {3, 10, 0, 10},           // inside one sector
        {510, 4, 0, 4},           // across a sector boundary
        {0, 1024, 1, 1024},       // aligned request, odd destination
        {1000, 5000, 3, 5000},    // nothing aligned
        {69888, 1024, 0, 112},    // the short last sector of the file
        {69990, 100, 0, 10},      // past the end from inside it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "offset " << c.offset << " count " << c.count << " misalign " << c.misalign);
        // Page-aligned storage, so that the misalignment is exactly what the case says.
        uint8_t *memory = static_cast<uint8_t *>(
            VirtualAlloc(nullptr, 16384, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        ASSERT_NE(memory, nullptr);
        uint8_t *destination = memory + c.misalign;
        std::memset(memory, 0xA5, 16384);
        platform::reset_device_access_audit();

        EXPECT_EQ(platform::read_device_file(file.c_str(), destination, c.count, c.offset), c.expected);
        EXPECT_EQ(0, std::memcmp(destination, contents.data() + c.offset, size_t(c.expected)));
        // Nothing beyond the bytes delivered is touched.
        for (int i = c.expected; i < c.count + 16; ++i)
            ASSERT_EQ(destination[i], 0xA5) << "byte " << i;
        const platform::DeviceAccessAudit audit = platform::device_access_audit();
        EXPECT_GT(audit.accesses, 0);
        EXPECT_EQ(audit.misaligned, 0);
        VirtualFree(memory, 0, MEM_RELEASE);
    }
}

TEST_F(WindowsFiles, FailedDeviceReadLeavesDestinationUntouched)
{
    const std::string file = withFile("K-DRIVER.DMP", pattern(2048));
    const std::string missing = path("MISSING.DMP");
    struct Case {
        const char *what;
        std::string path;
        int offset, count;
    };
    const Case cases[] = {
        {"missing file", missing, 0, 1024},
        {"missing file, odd length", missing, 0, 100},
        {"offset past the end", file, 4096, 1024},
        {"odd offset past the end", file, 4099, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> destination(2048, 0x3C);
        EXPECT_EQ(platform::read_device_file(c.path.c_str(), destination.data(), c.count, c.offset), 0);
        EXPECT_EQ(destination, std::vector<uint8_t>(2048, 0x3C));
    }
}

TEST_F(WindowsFiles, CommandFileIsReplacedWhole)
{
    const std::string command = withFile("CMD.CMD", pattern(4096));
    const std::vector<uint8_t> sectors = pattern(1536);
    EXPECT_EQ(platform::write_device_file(command.c_str(), sectors.data(), 1536), 1536);
    EXPECT_EQ(read_whole(command), sectors);  // truncated, not overwritten in place

    EXPECT_EQ(platform::write_device_file(command.c_str(), sectors.data(), 0), 0);
    EXPECT_TRUE(read_whole(command).empty());

    const std::string nowhere = dir_ + "\\no such dir\\CMD.CMD";
    EXPECT_EQ(platform::write_device_file(nowhere.c_str(), sectors.data(), 512), 0);
}

TEST_F(WindowsFiles, UserFilesAreWrittenInPiecesAndReadAtOffsets)
{
    const std::vector<uint8_t> image = pattern(3 * 65536 + 100);
    const std::string name = path("game.ws");
    platform::File *file = platform::create_file(name.c_str());
    ASSERT_NE(file, nullptr);
    for (size_t at = 0; at < image.size(); at += 65536) {
        const int piece = int(std::min<size_t>(65536, image.size() - at));
        EXPECT_EQ(platform::write_file(file, image.data() + at, piece), piece);
    }
    platform::close_file(file);
    EXPECT_EQ(read_whole(name), image);

    std::vector<uint8_t> bank(65536);
    EXPECT_EQ(platform::read_file_at(name.c_str(), bank.data(), 65536, 65536), 65536);
    EXPECT_TRUE(std::equal(bank.begin(), bank.end(), image.begin() + 65536));
    EXPECT_EQ(platform::read_file_at(name.c_str(), bank.data(), 65536, 3 * 65536), 100);
    EXPECT_EQ(platform::read_file_at(path("absent.ws").c_str(), bank.data(), 65536, 0), 0);

    const std::string nowhere = dir_ + "\\no such dir\\out.sav";
    EXPECT_EQ(platform::create_file(nowhere.c_str()), nullptr);
}

// "e:", "E:\\" and "E:/" are one drive, so one lock; the lock is the system's,
// shared with every other process.
TEST(WindowsDeviceLock, OneLockPerDriveWhateverItsSpelling)
{
    bool busy = true;
    platform::DeviceLockHandle *held = platform::lock_device("e:", busy);
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(busy);
    for (const char *spelling : {"E:", "E:\\", "e:/"}) {
        EXPECT_EQ(platform::lock_device(spelling, busy), nullptr) << spelling;
        EXPECT_TRUE(busy) << spelling;
    }
    platform::DeviceLockHandle *other = platform::lock_device("F:", busy);
    EXPECT_NE(other, nullptr);
    platform::unlock_device(other);
    platform::unlock_device(held);
    held = platform::lock_device("E:\\", busy);
    EXPECT_NE(held, nullptr);
    platform::unlock_device(held);
}

TEST_F(WindowsFiles, ReplaceTakesThePlaceOfTheOldFile)
{
    const std::string target = path("game.ws");
    const std::string fresh = path("game.ws.tmp0");
    for (const std::string &name : {target, fresh}) {
        platform::File *file = platform::create_file(name.c_str());
        ASSERT_NE(file, nullptr);
        const std::vector<uint8_t> bytes = pattern(name == target ? 100 : 700);
        EXPECT_EQ(platform::write_file(file, bytes.data(), int(bytes.size())), int(bytes.size()));
        EXPECT_TRUE(platform::sync_file(file));
        platform::close_file(file);
    }
    EXPECT_TRUE(platform::replace_file(fresh.c_str(), target.c_str()));
    EXPECT_EQ(read_whole(target), pattern(700));
    EXPECT_EQ(GetFileAttributesA(fresh.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(platform::create_new_file(target.c_str()), nullptr) << "never over an existing file";
}

// A Japanese or Chinese name has no form in a Western ANSI code page: the
// user's names arrive as UTF-8 and must reach the system as UTF-16, through
// the temporary file and the replace of OutputFile as well.
TEST_F(WindowsFiles, UserFileNamesInAnyScriptKeepTheirCharacters)
{
    const std::string utf8Name = "\xe3\x82\xbb\xe3\x83\xbc\xe3\x83\x96\xe5\xad\x98\xe6\xa1\xa3.sav";
    const std::wstring wideDir(dir_.begin(), dir_.end());
    const std::wstring wideName = L"\u30bb\u30fc\u30d6\u5b58\u6863.sav";
    const std::wstring widePath = wideDir + L"\\" + wideName;
    const std::string name = dir_ + "\\" + utf8Name;

    HANDLE old = CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(old, INVALID_HANDLE_VALUE);
    CloseHandle(old);
    EXPECT_TRUE(platform::is_replaceable(name.c_str()));

    const std::vector<uint8_t> save = pattern(65536 + 10);
    {
        OutputFile output(name);
        ASSERT_TRUE(output.isOpen());
        EXPECT_TRUE(output.write(save.data(), int(save.size())));
        EXPECT_TRUE(output.commit());
    }

    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((wideDir + L"\\*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    std::vector<std::wstring> names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    EXPECT_EQ(names, std::vector<std::wstring>{wideName}) << "no temporary file left, no mangled name";

    std::vector<uint8_t> back(save.size());
    EXPECT_EQ(platform::read_file_at(name.c_str(), back.data(), int(back.size()), 0), int(save.size()));
    EXPECT_EQ(back, save);
    EXPECT_TRUE(platform::remove_file(name.c_str()));
    EXPECT_EQ(GetFileAttributesW(widePath.c_str()), INVALID_FILE_ATTRIBUTES);

    const std::string notUtf8 = dir_ + "\\\xff\xfe.sav";
    EXPECT_EQ(platform::create_file(notUtf8.c_str()), nullptr);
    EXPECT_FALSE(platform::is_replaceable(notUtf8.c_str()));
}

}  // namespace
