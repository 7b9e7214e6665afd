// The device scan through the real drive calls, on the drive letters that
// scripts/test-windows.sh maps into this wine prefix before its wineserver
// starts (wine reads drive types and labels only then):
//   D: fixed,     label "WSC-FIXED"
//   E: removable, label "wsc-lower"
//   F: removable, label "WSC-F"
//   G: removable, label "WSC-G"
//   H: removable, label "WSC-H"
// The firmware ids are laid out here, and removed again so that the device
// tests that follow find the emulated device on a later letter.

#include "device/channel.h"
#include "device/device_session.h"
#include "device/discovery.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const platform::Volume *find_root(const std::vector<platform::Volume> &volumes, const std::string &root)
{
    for (const platform::Volume &v : volumes)
        if (v.root == root)
            return &v;
    return nullptr;
}

std::vector<uint8_t> read_all(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WindowsDrives : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _putenv_s(DEVICE_ENVIRONMENT, "");
        const std::vector<platform::Volume> volumes = platform::list_volumes();
        const platform::Volume *e = find_root(volumes, "E:");
        ASSERT_TRUE(e && e->label == "wsc-lower")
            << "drive letters D: to H: are not prepared: run scripts/test-windows.sh";
    }
    void TearDown() override
    {
        for (const std::string &path : created_)
            std::remove(path.c_str());
    }

    // A status file on drive whose firmware id (16 bytes at 0x8000) is id.
    void lay_out_id(const char *drive, const std::string &id)
    {
        std::vector<char> status(0x8000 + 1024, 0);
        std::copy(id.begin(), id.end(), status.begin() + 0x8000);
        const std::string path = std::string(drive) + "\\K-DRIVER.DMP";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(status.data(), std::streamsize(status.size()));
        ASSERT_TRUE(out.good()) << path;
        created_.push_back(path);
    }
    void forget(const std::string &path) { created_.push_back(path); }

    std::vector<std::string> created_;
};

TEST_F(WindowsDrives, LettersComeInOrderWithTypeAndLabel)
{
    const std::vector<platform::Volume> volumes = platform::list_volumes();
    for (size_t i = 1; i < volumes.size(); ++i)
        EXPECT_LT(volumes[i - 1].root, volumes[i].root);

    struct Expected {
        const char *root;
        bool removable;
        const char *label;
    };
    // A fixed drive is never asked for its label.
    const Expected expected[] = {
        {"C:", false, ""},     {"D:", false, ""},     {"E:", true, "wsc-lower"},
        {"F:", true, "WSC-F"}, {"G:", true, "WSC-G"}, {"H:", true, "WSC-H"},
    };
    for (const Expected &x : expected) {
        const platform::Volume *v = find_root(volumes, x.root);
        ASSERT_NE(v, nullptr) << x.root;
        EXPECT_EQ(v->removable, x.removable) << x.root;
        EXPECT_EQ(v->label, x.label) << x.root;
    }
}

TEST_F(WindowsDrives, ScanTakesTheLowestLetterThatPassesEveryTest)
{
    const std::string deviceId("WSC\0\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\xFF", 16);
    lay_out_id("D:", "WSC fixed drive");
    lay_out_id("E:", "WSC lower label");
    lay_out_id("F:", "XSC other thing");
    lay_out_id("G:", deviceId);
    lay_out_id("H:", "WSC second dev");

    testing::internal::CaptureStdout();
    const std::vector<ScanEntry> entries = scan_devices("WSC", print_firmware_line);
    const std::string out = testing::internal::GetCapturedStdout();

    struct Step {
        const char *root;
        ScanVerdict verdict;
    };
    const Step steps[] = {
        {"C:", ScanVerdict::NotRemovable},     {"D:", ScanVerdict::NotRemovable}, {"E:", ScanVerdict::LabelMismatch},
        {"F:", ScanVerdict::FirmwareMismatch}, {"G:", ScanVerdict::Taken},
    };
    ASSERT_EQ(entries.size(), std::size(steps)) << "the scan stops at the first device";
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].volume.root, steps[i].root);
        EXPECT_EQ(entries[i].verdict, steps[i].verdict) << steps[i].root;
    }
    EXPECT_EQ(out, "FW:XSC other thing\nFW:WSC\n");

    DeviceSession held;  // the link's state belongs to a session that holds the device
    ASSERT_TRUE(held.take("G:"));
    ASSERT_TRUE(find_device(held, "WSC"));
    EXPECT_EQ(device_root(held), "G:");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(firmware_id(held)), 16), deviceId);

    // The initialise command reaches the drive found, as one whole sector.
    forget("G:\\CMD.CMD");
    EXPECT_EQ(device_init(held), 512);
    const std::vector<uint8_t> command = read_all("G:\\CMD.CMD");
    ASSERT_EQ(command.size(), 512u);
    EXPECT_EQ(command[0], 0x5A);
    EXPECT_EQ(command[1], 0x0A);
    EXPECT_EQ(command[2], 0x01);
    EXPECT_EQ(command[510], 0x63);
    EXPECT_EQ(command[511], 0x1C);
}

TEST_F(WindowsDrives, ADriveWithoutStatusFileIsPassedOver)
{
    lay_out_id("H:", "WSC second dev");
    DeviceSession held;
    ASSERT_TRUE(held.take("H:"));
    testing::internal::CaptureStdout();
    const bool found = find_device(held, "WSC");
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(found);
    EXPECT_EQ(device_root(held), "H:");
}

}  // namespace
