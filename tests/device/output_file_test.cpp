// Outputs that take the chosen name only when complete, in a temporary directory.

#include "device_fixture.h"

#include "platform/output_file.h"

#include <algorithm>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using OutputFileTest = TempDirTest;

// The directory's entries, so that a temporary file left behind shows.
std::vector<std::string> entries(const fs::path &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(OutputFileTest, CommitReplacesTheOldFileWhole)
{
    const std::string path = (dir / "game.ws").string();
    write_bytes(path, pattern(5000, 1));
    const auto image = pattern(3 * 65536, 2);
    {
        OutputFile output(path);
        ASSERT_TRUE(output.isOpen());
        for (size_t at = 0; at < image.size(); at += 65536) {
            ASSERT_TRUE(output.write(image.data() + at, 65536));
            EXPECT_EQ(read_bytes(path), pattern(5000, 1)) << "the old file stays until the commit";
        }
        EXPECT_TRUE(output.commit());
    }
    EXPECT_EQ(read_bytes(path), image);
    EXPECT_EQ(entries(dir), std::vector<std::string>{"game.ws"});
}

TEST_F(OutputFileTest, CommitRemovesAStalePartFileButNeverADirectory)
{
    const auto bank = pattern(65536, 6);
    for (const bool directory : {false, true}) {
        const std::string path = (dir / (directory ? "d.ws" : "f.ws")).string();
        if (directory)
            fs::create_directories(path + ".part");
        else
            write_bytes(path + ".part", pattern(10, 3));  // from an earlier run
        OutputFile output(path);
        ASSERT_TRUE(output.write(bank.data(), 65536));
        ASSERT_TRUE(output.commit());
        EXPECT_EQ(output.removedPartial(), !directory);
        EXPECT_EQ(fs::exists(path + ".part"), directory);
    }
}

TEST_F(OutputFileTest, WithoutCommitTheOldFileStaysAndTheBanksGoToPart)
{
    const std::string path = (dir / "game.ws").string();
    const auto old = pattern(5000, 1);
    write_bytes(path, old);
    write_bytes(path + ".part", pattern(10, 3));  // from an earlier run
    const auto bank = pattern(65536, 4);
    {
        OutputFile output(path);
        ASSERT_TRUE(output.write(bank.data(), 65536));
        EXPECT_EQ(output.keepPartial(), path + ".part");
    }
    EXPECT_EQ(read_bytes(path), old);
    EXPECT_EQ(read_bytes(path + ".part"), bank);
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"game.ws", "game.ws.part"}));
}

TEST_F(OutputFileTest, NothingWrittenLeavesNothing)
{
    const std::string path = (dir / "save.sav").string();
    {
        OutputFile output(path);
        ASSERT_TRUE(output.isOpen());
        EXPECT_EQ(output.keepPartial(), "");
    }
    {
        OutputFile output(path);  // dropped without a word: the same
        const auto bytes = pattern(100, 5);
        ASSERT_TRUE(output.write(bytes.data(), 100));
    }
    EXPECT_TRUE(entries(dir).empty());
}

TEST_F(OutputFileTest, OnlyARegularFileOrNothingCanBeReplaced)
{
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(OutputFile((dir / "folder").string()).isOpen());
    EXPECT_FALSE(OutputFile((dir / "no" / "such.ws").string()).isOpen());
#ifndef _WIN32
    EXPECT_FALSE(OutputFile("/dev/null").isOpen());
#endif
    EXPECT_EQ(entries(dir), std::vector<std::string>{"folder"});
}

#ifndef _WIN32
// What a killed writer left is removed by the next output to the same name,
// and said; a live writer's file, or another name's, is left alone.
TEST_F(OutputFileTest, LeftoversOfDeadWritersOnlyGo)
{
    const std::string path = (dir / "game.ws").string();
    std::string mine;
    {
        OutputFile output(path);
        ASSERT_TRUE(output.isOpen());
        ASSERT_EQ(entries(dir).size(), 1u);
        mine = entries(dir).front();  // cartkit-HASH-PID-0.tmp
    }
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    ASSERT_GT(dead, 0);
    waitpid(dead, nullptr, 0);
    const std::string self = "-" + std::to_string(getpid()) + "-";
    const size_t at = mine.find(self);
    ASSERT_NE(at, std::string::npos);
    const auto named = [&](long long pid) {
        return std::string(mine).replace(at, self.size(), "-" + std::to_string(pid) + "-");
    };
    write_bytes((dir / named(dead)).string(), pattern(10, 1));
    write_bytes((dir / named(getppid())).string(), pattern(10, 2));
    write_bytes((dir / "cartkit-00000000-1-0.tmp").string(), pattern(10, 3));  // another name's
    {
        OutputFile output(path);
        ASSERT_TRUE(output.isOpen());
        EXPECT_EQ(output.removedLeftovers(), std::vector<std::string>{(dir / named(dead)).string()});
    }
    auto expected = std::vector<std::string>{named(getppid()), "cartkit-00000000-1-0.tmp"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(dir), expected);
}
#endif

}  // namespace
