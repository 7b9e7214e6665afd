// Discovery over fixture volume lists: each volume a temporary directory with
// its own status file.

#include "device_fixture.h"

#include "device/discovery.h"

#include <algorithm>
#include <cstring>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

class Discovery : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        set_environment(DEVICE_ENVIRONMENT, nullptr);
    }
    void TearDown() override
    {
        set_environment(DEVICE_ENVIRONMENT, nullptr);
        TempDirTest::TearDown();
    }

    // A volume directory whose status file holds id at offset 0x8000 (no
    // status file when id is empty).
    platform::Volume volume(const std::string &name, bool removable, const std::string &label, const std::string &id)
    {
        const fs::path root = dir / name;
        fs::create_directories(root);
        if (!id.empty()) {
            std::vector<uint8_t> status(0x8000 + 1024, 0);
            std::copy(id.begin(), id.end(), status.begin() + 0x8000);
            write_bytes(root / "K-DRIVER.DMP", status);
        }
        platform::Volume v;
        v.root = root.string();
        v.removable = removable;
        v.label = label;
        return v;
    }

    std::vector<ScanEntry> scan(const std::vector<platform::Volume> &volumes, std::string *out, bool check = true)
    {
        testing::internal::CaptureStdout();
        auto entries = scan_volumes(volumes, "WSC", check, print_firmware_line);
        *out = testing::internal::GetCapturedStdout();
        return entries;
    }
};

TEST_F(Discovery, FirstVolumePassingAllThreeTestsWins)
{
    const std::vector<platform::Volume> volumes = {
        volume("fixed", false, "WSC", "WSC-FIXED"),  volume("lower", true, "wsc", "WSC-LOWER"),
        volume("short", true, "WS", "WSC-SHORT"),    volume("other", true, "WSC2", "XYZ firmware"),
        volume("nofile", true, "WSC", ""),           volume("first", true, "WSC-DEV", "WSC FW 1.0"),
        volume("second", true, "WSC", "WSC FW 2.0"),
    };
    std::string out;
    const auto entries = scan(volumes, &out);
    const std::vector<ScanVerdict> expected = {
        ScanVerdict::NotRemovable,     ScanVerdict::LabelMismatch,      ScanVerdict::LabelMismatch,
        ScanVerdict::FirmwareMismatch, ScanVerdict::FirmwareUnreadable, ScanVerdict::Taken,
    };
    ASSERT_EQ(entries.size(), expected.size()) << "the scan stops at the first device";
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(entries[i].verdict, expected[i]) << volumes[i].root;
    EXPECT_EQ(out, "FW:XYZ firmware\nFW:WSC FW 1.0\n") << "one line per id read from a volume whose label matched";
    EXPECT_EQ(entries[5].firmwareText, "WSC FW 1.0");
    EXPECT_EQ(entries[5].volume.root, volumes[5].root);
}

TEST_F(Discovery, FindDeviceSetsTheRootAndKeepsAll16IdBytes)
{
    std::string id("WSC\0\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\xFF", 16);
    const auto device = volume("dev", false, "not even a label", id);
    set_environment(DEVICE_ENVIRONMENT, device.root.c_str());
    set_device_root(session, "elsewhere");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(find_device(session, "WSC")) << "CARTKIT_DEVICE skips the removable and label tests";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FW:WSC\n");
    EXPECT_EQ(device_root(session), device.root);
    EXPECT_EQ(std::memcmp(firmware_id(session), id.data(), 16), 0);
}

// A session given its own sink shows the lines there, and one given an
// empty sink shows none: nothing reaches standard output in either.
TEST_F(Discovery, FirmwareLinesGoToTheSessionsSinkInsteadOfStandardOutput)
{
    const auto device = volume("dev", true, "WSC", "WSC\nFW:fake");
    set_environment(DEVICE_ENVIRONMENT, device.root.c_str());
    std::vector<std::string> lines;
    DeviceSession collected([&lines](const std::string &line) { lines.push_back(line); });
    ASSERT_TRUE(collected.take(device.root));  // the fixture's session holds dir
    testing::internal::CaptureStdout();
    EXPECT_TRUE(find_device(collected, "WSC"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(lines, std::vector<std::string>{"FW:WSC\\x0aFW:fake"});

    DeviceSession silent{FirmwareLineSink()};
    fs::create_directories(dir / "silent");
    ASSERT_TRUE(silent.take((dir / "silent").string()));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(find_device(silent, "WSC"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(Discovery, TheFirmwareTestStaysUnderTheEnvironmentVariable)
{
    const auto device = volume("dev", true, "WSC", "ABC");
    set_environment(DEVICE_ENVIRONMENT, device.root.c_str());
    set_device_root(session, "before");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(find_device(session, "WSC"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FW:ABC\n");
    EXPECT_EQ(device_root(session), "before") << "a failed scan leaves the root alone";
}

TEST_F(Discovery, AnUnreadableIdNeverPassesOnAnEarlierReply)
{
    // The first volume leaves "WSC..." in the reply buffer; the second has no
    // status file and must not be taken for the device on those bytes.
    const auto real = volume("real", true, "WSC", "WSC FW");
    const auto empty = volume("empty", true, "WSC", "");
    std::string out;
    scan({real}, &out);
    const auto entries = scan({empty}, &out);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].verdict, ScanVerdict::FirmwareUnreadable);
    EXPECT_EQ(entries[0].firmwareBytesRead, 0);
    EXPECT_EQ(out, "") << "no empty FW line for an id that could not be read";
}

TEST_F(Discovery, AMissSaysHowNearTheBestCandidateCame)
{
    const auto fixed = volume("fixed", false, "WSC", "WSC-FIXED");
    const auto unreadable = volume("nofile", true, "WSC", "");
    const auto foreign = volume("other", true, "WSC2", "XYZ firmware");
    struct Case {
        std::vector<platform::Volume> volumes;
        ScanMiss miss;
    };
    const Case cases[] = {
        {{}, ScanMiss::NoCandidate},
        {{fixed}, ScanMiss::NoCandidate},
        {{fixed, unreadable}, ScanMiss::FirmwareUnreadable},
        {{foreign, unreadable}, ScanMiss::FirmwareMismatch},
        {{unreadable, foreign}, ScanMiss::FirmwareMismatch},
    };
    for (const Case &c : cases) {
        std::string out;
        EXPECT_EQ(scan_miss(scan(c.volumes, &out)), c.miss) << c.volumes.size();
    }
}

#ifndef _WIN32
// A FIFO, a socket or a device node in a device file's place: not the device,
// found without opening it (the open of a FIFO would wait for a writer), and
// the next candidate is still looked at.
TEST_F(Discovery, AVolumeWithASpecialDeviceFileIsSkippedUnopened)
{
    for (const char *name : {STATUS_FILE, DATA_FILE, COMMAND_FILE}) {
        const auto odd = volume(std::string("odd-") + name, true, "WSC", "WSC FW");
        const fs::path file = fs::path(odd.root) / name;
        fs::remove(file);
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        const auto real = volume(std::string("real-") + name, true, "WSC", "WSC REAL");
        std::string out;
        const auto entries = scan({odd, real}, &out);
        ASSERT_EQ(entries.size(), 2u) << name;
        EXPECT_EQ(entries[0].verdict, ScanVerdict::DeviceFileSpecial) << name;
        ASSERT_NE(entries[0].irregularFile, nullptr) << name;
        EXPECT_STREQ(entries[0].irregularFile, name);
        EXPECT_EQ(entries[0].firmwareBytesRead, 0) << "its status file is not read";
        EXPECT_EQ(entries[1].verdict, ScanVerdict::Taken) << name;
        EXPECT_EQ(out, "FW:WSC REAL\n");
        EXPECT_EQ(scan_miss({entries[0]}), ScanMiss::DeviceFileSpecial) << name;
    }
}
#endif

TEST_F(Discovery, DeviceBytesAreEscapedOnTheFwLine)
{
    struct Case {
        std::string id, line;
    };
    const Case cases[] = {
        {"WSC\x1b[2J", "FW:WSC\\x1b[2J\n"},
        {"WSC\xff\x80\x7f\\", "FW:WSC\\xff\\x80\\x7f\\\n"},
        {"WSC\r\nFW:fake", "FW:WSC\\x0d\\x0aFW:fake\n"},
        {"WSC0123456789ABCDEF", "FW:WSC0123456789ABC\n"},  // at most 16 bytes
    };
    for (const Case &c : cases) {
        std::string out;
        const auto entries = scan({volume("v", true, "WSC", c.id)}, &out);
        EXPECT_EQ(out, c.line);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].verdict, ScanVerdict::Taken);
    }
}

TEST_F(Discovery, NoDeviceMeansFalse)
{
    std::string out;
    EXPECT_TRUE(scan({}, &out).empty());
    EXPECT_EQ(out, "");
}

using DeviceInit = TempDirTest;

TEST_F(DeviceInit, WritesTheInitialiseSector)
{
    EXPECT_EQ(device_init(session), 512);
    const auto sent = read_bytes(dir / "CMD.CMD");
    ASSERT_EQ(sent.size(), 512u);
    std::vector<uint8_t> expected(512, 0);
    expected[0] = 0x5A;
    expected[1] = 0x0A;
    expected[2] = 0x01;
    expected[510] = 0x63;
    expected[511] = 0x1C;
    EXPECT_EQ(sent, expected);

    set_device_root(session, (dir / "unplugged").string());
    EXPECT_EQ(device_init(session), 0);
}

}  // namespace
