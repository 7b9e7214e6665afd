// The platform's judgement of the user's paths: what is at a name, whether
// it lies on the device's volume, that no FIFO blocks an open, and where the
// per-user folders are.

#include "device_fixture.h"

#include "platform/platform.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using UserPathsTest = TempDirTest;

// A FIFO made at a path.
struct Fifo {
    explicit Fifo(const fs::path &at) : path(at.string()) { EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0); }
    std::string path;
};

TEST_F(UserPathsTest, PathKindsFollowLinks)
{
    write_bytes(dir / "game.ws", pattern(100));
    fs::create_directory(dir / "folder");
    const Fifo fifo(dir / "pipe");
    fs::create_symlink(dir / "game.ws", dir / "to-game");
    fs::create_symlink(dir / "pipe", dir / "to-pipe");
    fs::create_symlink(dir / "nothing", dir / "dangling");
    const struct {
        fs::path path;
        platform::PathKind kind;
    } cases[] = {
        {dir / "game.ws", platform::PathKind::Regular},       {dir / "to-game", platform::PathKind::Regular},
        {dir / "folder", platform::PathKind::Directory},      {dir / "pipe", platform::PathKind::Special},
        {dir / "to-pipe", platform::PathKind::Special},       {"/dev/null", platform::PathKind::Special},
        {dir / "nothing", platform::PathKind::Missing},       {dir / "dangling", platform::PathKind::Missing},
        {dir / "game.ws" / "x", platform::PathKind::Missing},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::path_kind(c.path.c_str()), c.kind) << c.path;
}

// A root that is a folder inside a volume (as CARTKIT_DEVICE may name): its
// own tree is the device's, however it is reached; its neighbours are not.
TEST_F(UserPathsTest, AFolderRootOwnsItsTreeOnly)
{
    const fs::path root = dir / "device";
    fs::create_directories(root / "sub");
    write_bytes(root / "DUMP.ROM", pattern(512));
    fs::create_directory(dir / "home");
    write_bytes(dir / "home" / "game.ws", pattern(512));
    fs::create_symlink(root / "DUMP.ROM", dir / "home" / "link.ws");
    fs::create_directory_symlink(root, dir / "home" / "reader");
    const struct {
        std::string path;
        bool onDevice;
    } cases[] = {
        {(root / "DUMP.ROM").string(), true},
        {root.string(), true},
        {(root / "sub").string(), true},
        {(root / "sub" / ".." / "DUMP.ROM").string(), true},
        {(dir / "home" / ".." / "device" / "DUMP.ROM").string(), true},
        {(dir / "home" / "link.ws").string(), true},
        {(dir / "home" / "reader" / "DUMP.ROM").string(), true},
        {(dir / "home" / "game.ws").string(), false},
        {(dir / "home").string(), false},
        {dir.string(), false},
        {(root / "missing").string(), false},  // nothing to examine: the caller names what is there
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::is_on_volume(c.path.c_str(), root.c_str()), c.onDevice) << c.path;
}

// A mount of the same folder elsewhere (a bind mount) is the same tree. Only
// where this process may mount.
TEST_F(UserPathsTest, ABindMountOfTheRootIsTheRoot)
{
    const fs::path root = dir / "device";
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(root);
    fs::create_directories(elsewhere);
    write_bytes(root / "DUMP.ROM", pattern(512));
    if (::mount(root.c_str(), elsewhere.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mount here: " << std::strerror(errno);
    const bool onDevice = platform::is_on_volume((elsewhere / "DUMP.ROM").c_str(), root.c_str());
    // As the device's mount point the root stands for its whole volume.
    const bool fromTheMount = platform::is_on_volume((root / "DUMP.ROM").c_str(), elsewhere.c_str());
    ::umount2(elsewhere.c_str(), MNT_DETACH);
    EXPECT_TRUE(onDevice);
    EXPECT_TRUE(fromTheMount);
}

// No open of a device file or of a user's input waits for a FIFO's far end.
// Before, each of these blocked for good; the test's time limit bounds it.
TEST_F(UserPathsTest, FifosAreRefusedWithoutWaiting)
{
    const Fifo fifo(dir / "pipe");
    alignas(4096) uint8_t buffer[1024] = {};
    EXPECT_EQ(platform::read_device_file(fifo.path.c_str(), buffer, 1024, 0), 0);
    EXPECT_EQ(platform::write_device_file(fifo.path.c_str(), buffer, 512), 0);
    EXPECT_EQ(platform::write_device_file(fifo.path.c_str(), buffer, 100), 0);
    EXPECT_EQ(platform::open_file(fifo.path.c_str()), nullptr);
    EXPECT_EQ(platform::path_kind(fifo.path.c_str()), platform::PathKind::Special) << "left in place";
    // A regular file still opens as before.
    write_bytes(dir / "game.ws", pattern(1024, 3));
    platform::File *file = platform::open_file((dir / "game.ws").c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(platform::read_file_handle_at(file, buffer, 1024, 0), 1024);
    platform::close_file(file);
    EXPECT_EQ(platform::read_device_file((dir / "game.ws").c_str(), buffer, 1024, 0), 1024);
}

// The environment a case sets, each variable null for unset.
struct FolderCase {
    const char *name;
    const char *dataHome;
    const char *configHome;
    const char *home;
    std::string data;  // expected; "@" stands for the user database's home
    std::string config;
};

class UserFolders : public ::testing::TestWithParam<FolderCase>
{
protected:
    void SetUp() override
    {
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME"}) {
            const char *value = std::getenv(name);
            saved_.push_back({name, value ? std::make_unique<std::string>(value) : nullptr});
        }
    }
    void TearDown() override
    {
        for (const auto &[name, value] : saved_)
            set_environment(name, value ? value->c_str() : nullptr);
    }

private:
    std::vector<std::pair<const char *, std::unique_ptr<std::string>>> saved_;
};

std::string database_home()
{
    const struct passwd *entry = ::getpwuid(::getuid());
    return entry ? entry->pw_dir : "";
}

std::string expected(std::string text)
{
    if (!text.empty() && text[0] == '@')
        text = database_home() + text.substr(1);
    return text;
}

TEST_P(UserFolders, FollowTheXdgRules)
{
    const FolderCase &c = GetParam();
    set_environment("XDG_DATA_HOME", c.dataHome);
    set_environment("XDG_CONFIG_HOME", c.configHome);
    set_environment("HOME", c.home);
    ASSERT_FALSE(database_home().empty());
    EXPECT_EQ(platform::user_data_folder(), expected(c.data));
    EXPECT_EQ(platform::user_config_folder(), expected(c.config));
}

INSTANTIATE_TEST_SUITE_P(
    Environments, UserFolders,
    ::testing::Values(FolderCase{"absolute", "/data/x", "/config/y", "/home/me", "/data/x", "/config/y"},
                      FolderCase{"unset", nullptr, nullptr, "/home/me", "/home/me/.local/share", "/home/me/.config"},
                      FolderCase{"empty", "", "", "/home/me", "/home/me/.local/share", "/home/me/.config"},
                      // The XDG rules: a relative path is invalid and is ignored.
                      FolderCase{"relative", "data", "./config", "/home/me", "/home/me/.local/share",
                                 "/home/me/.config"},
                      // Without a usable HOME, the user database's home, never "/" or the working directory.
                      FolderCase{"no home", nullptr, nullptr, nullptr, "@/.local/share", "@/.config"},
                      FolderCase{"empty home", nullptr, nullptr, "", "@/.local/share", "@/.config"},
                      FolderCase{"relative home", nullptr, nullptr, "me", "@/.local/share", "@/.config"},
                      FolderCase{"absolute without home", "/data/x", nullptr, nullptr, "/data/x", "@/.config"}),
    [](const ::testing::TestParamInfo<FolderCase> &info) {
        std::string name = info.param.name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

}  // namespace
