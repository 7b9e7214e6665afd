// The Linux volume list: mountinfo text, a fixture sysfs tree and a fixture
// /dev/disk/by-label directory.

#include "device_fixture.h"

#include "platform/linux_mounts.h"
#include "platform/platform_linux.h"

namespace {

TEST(Mountinfo, FieldsEscapesOrderAndOvermounts)
{
    const std::string text =
        "36 25 8:17 / /media/user/WSC\\040CART rw,nosuid shared:7 master:2 - vfat /dev/sdb1 rw,uid=1000\n"
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "not a mountinfo line\n"
        "40 22 8:33 / /mnt/tab\\011and\\134slash rw - vfat /dev/sdc1 rw\n"
        "41 22 8:49 /sub /mnt/x rw - ext4 /dev/sdd1 rw\n"
        "42 41 8:65 / /mnt/x rw - vfat /dev/sde1 rw\n"  // mounted over the one before
        "43 22 0:45 / /mnt/no-dash rw vfat /dev/sdf1 rw\n"
        "44 22 bad / /mnt/bad-number rw - vfat /dev/sdg1 rw\n";
    const auto mounts = parse_mountinfo(text);
    ASSERT_EQ(mounts.size(), 4u);
    EXPECT_EQ(mounts[0].mountPoint, "/");
    EXPECT_EQ(mounts[1].mountPoint, "/media/user/WSC CART");
    EXPECT_EQ(mounts[1].major, 8u);
    EXPECT_EQ(mounts[1].minor, 17u);
    EXPECT_EQ(mounts[1].fsType, "vfat");
    EXPECT_EQ(mounts[1].source, "/dev/sdb1");
    EXPECT_EQ(mounts[2].mountPoint, "/mnt/tab\tand\\slash");
    EXPECT_EQ(mounts[3].mountPoint, "/mnt/x");
    EXPECT_EQ(mounts[3].minor, 65u) << "the topmost mount hides the one beneath";
}

TEST(Mountinfo, SmallDecoders)
{
    EXPECT_EQ(unescape_mount_field("a\\040b\\012c\\"), "a b\nc\\");
    EXPECT_EQ(unescape_mount_field("\\04"), "\\04") << "a cut-off escape stays as it is";
    EXPECT_EQ(decode_udev_label("WSC\\x20CART\\x2fX"), "WSC CART/X");
    EXPECT_EQ(decode_udev_label("a\\x2"), "a\\x2");
    EXPECT_TRUE(parse_removable_flag("1\n"));
    EXPECT_FALSE(parse_removable_flag("0\n"));
    EXPECT_FALSE(parse_removable_flag(""));
    EXPECT_EQ(base_name("/media/user/WSC/"), "WSC");
    EXPECT_EQ(base_name("/"), "");
}

class VolumeList : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        sys = dir / "sys";
        byLabel = dir / "by-label";
        fs::create_directories(byLabel);
        disk("sda", "0", {"sda1"});
        disk("sdb", "1", {"sdb1"});
        disk("sdc", "1", {});
        link(sys / "dev/block/8:1", "../../devices/pci0/block/sda/sda1");
        link(sys / "dev/block/8:17", "../../devices/pci0/block/sdb/sdb1");
        link(sys / "dev/block/8:32", "../../devices/pci0/block/sdc");
        link(byLabel / "ROOT", "../../sda1");
        link(byLabel / "WSC\\x20CART", "../../sdb1");
    }

    void disk(const std::string &name, const std::string &removable, const std::vector<std::string> &parts)
    {
        const fs::path d = sys / "devices/pci0/block" / name;
        fs::create_directories(d);
        write_text(d / "removable", removable + "\n");
        link(sys / "class/block" / name, "../../devices/pci0/block/" + name);
        for (const auto &p : parts) {
            fs::create_directories(d / p);
            write_text(d / p / "partition", "1\n");
            link(sys / "class/block" / p, "../../devices/pci0/block/" + name + "/" + p);
        }
    }
    static void write_text(const fs::path &path, const std::string &text)
    {
        write_bytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    }
    static void link(const fs::path &at, const std::string &target)
    {
        fs::create_directories(at.parent_path());
        fs::create_symlink(target, at);
    }

    fs::path sys, byLabel;
};

TEST_F(VolumeList, RemovableFromTheDiskAndLabelFromUdevOrTheDirectory)
{
    const std::string mountinfo = "30 22 8:17 / /media/user/WSC\\040CART rw,nosuid - vfat /dev/sdb1 rw\n"
                                  "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                  "23 22 0:21 / /proc rw - proc proc rw\n"
                                  "31 22 8:32 / /media/user/WSC-NOUDEV rw - vfat /dev/sdc rw\n"
                                  "32 22 0:45 / /mnt/emu rw - fuse.cartkit-emu cartkit rw\n";
    const auto volumes = platform::volumes_from(mountinfo, sys.string(), byLabel.string());
    ASSERT_EQ(volumes.size(), 3u) << "only block-backed mounts";
    EXPECT_EQ(volumes[0].root, "/");
    EXPECT_FALSE(volumes[0].removable);
    EXPECT_EQ(volumes[0].label, "ROOT");
    EXPECT_EQ(volumes[1].root, "/media/user/WSC CART");
    EXPECT_TRUE(volumes[1].removable) << "a partition takes its disk's flag";
    EXPECT_EQ(volumes[1].label, "WSC CART");
    EXPECT_EQ(volumes[2].root, "/media/user/WSC-NOUDEV");
    EXPECT_TRUE(volumes[2].removable);
    EXPECT_EQ(volumes[2].label, "WSC-NOUDEV") << "no udev label: the directory's name";

    fs::remove_all(byLabel);
    const auto noUdev = platform::volumes_from(mountinfo, sys.string(), byLabel.string());
    ASSERT_EQ(noUdev.size(), 3u);
    EXPECT_EQ(noUdev[1].label, "WSC CART");
}

}  // namespace
