// The drive list: the process's mount table read into drives with their kinds (the removable
// flag from a sysfs tree the test builds), volume sizes, the file search, and the fake of folders.
#include "platform/drives/FakeDrives.h"
#include "platform/drives/MountedDrives.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using namespace platform::drives;

// Creates the missing parent folders first, so one call can write a file deep in the tree, such as
// sys/devices/pci/block/sda/sda1/partition; an existing file is overwritten.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A sysfs tree as the kernel lays it out: /dev/block/major:minor links to the device's folder,
// a partition's folder lies in its disk's and has a "partition" file, a disk has "removable".
class SysfsTree {
public:
    // The root stands for /sys; nothing is created until Disk or Partition is called.
    explicit SysfsTree(const fs::path& root) : root_(root) {}
    // Writes "removable" as 1 or 0 and links the device number to the disk's folder;
    // Disk("usb/block", "sdb", "8:16", true) makes dev/block/8:16 point at devices/usb/block/sdb.
    void Disk(const std::string& devices, const std::string& name, const std::string& number, bool removable) {
        const fs::path folder = root_ / "devices" / devices / name;
        WriteFile(folder / "removable", removable ? "1\n" : "0\n");
        Link(number, folder);
    }
    // The devices and disk arguments must match an earlier Disk call, so that the partition's
    // folder lies inside its disk's folder; a partition gets only a "partition" file and no
    // "removable" of its own.
    void Partition(const std::string& devices, const std::string& disk, const std::string& name,
                   const std::string& number) {
        const fs::path folder = root_ / "devices" / devices / disk / name;
        WriteFile(folder / "partition", "1\n");
        Link(number, folder);
    }

private:
    // The link target is relative to dev/block, so it resolves inside the temporary tree wherever
    // that lies: devices/pci/block/sda gives ../../devices/pci/block/sda. create_symlink throws if
    // a number is linked twice.
    void Link(const std::string& number, const fs::path& folder) {
        fs::create_directories(root_ / "dev" / "block");
        fs::create_symlink(fs::relative(folder, root_ / "dev" / "block"), root_ / "dev" / "block" / number);
    }
    fs::path root_;
};

// Each test gets a fresh temporary folder with its own sys tree, whose device numbers match the
// major:minor fields of kMountInfo.
class MountTable : public ::testing::Test {
protected:
    MountTable() {
        SysfsTree sys(dir.Path() / "sys");
        sys.Disk("pci/block", "sda", "8:0", false);
        sys.Partition("pci/block", "sda", "sda1", "8:1");
        sys.Disk("usb/block", "sdb", "8:16", true);
        sys.Partition("usb/block", "sdb", "sdb1", "8:17");
        // sr0 is flagged removable, yet the expected kinds list its mounts as Optical.
        sys.Disk("scsi/block", "sr0", "11:0", true);
        sys.Disk("virtual/block", "loop0", "7:0", false);
        // zram0 is flagged fixed, yet its ext4 mount is expected as RamDisk, so the removable flag
        // alone does not decide the kind.
        sys.Disk("virtual/block", "zram0", "252:0", false);
    }
    qvtest::TempDir dir;
};

// Each line follows the mountinfo layout: ID, parent ID, major:minor, root, mount point, options,
// optional fields up to "-", then file system type, source and super options. The source text
// "\\040" is the octal escape for a space. The line without fields and the one with device "x:y"
// are malformed, and mount 35 mounts sda1 over the card's mount point.
constexpr const char* kMountInfo =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "23 22 0:21 / /proc rw,nosuid - proc proc rw\n"
    "24 22 8:17 / /media/user/CARD\\0401 rw,nosuid shared:7 master:3 - vfat /dev/sdb1 rw\n"
    "25 22 11:0 / /media/cd ro - iso9660 /dev/sr0 ro\n"
    "26 22 0:45 / /mnt/share rw - nfs4 server:/export rw\n"
    "27 22 0:30 / /run rw - tmpfs tmpfs rw\n"
    "28 22 8:16 / /media/whole rw - vfat /dev/sdb rw\n"
    "29 22 7:0 / /snap/tool ro - squashfs /dev/loop0 ro\n"
    "30 22 0:50 / /mnt/pool rw - btrfs /dev/no-such-device rw\n"
    "31 22 11:0 / /mnt/disc ro - hfsplus /dev/sr0 ro\n"
    "32 22 252:0 / /mnt/zram rw - ext4 /dev/zram0 rw\n"
    "33 22 0:51 / /mnt/files rw - fuse.sshfs user@host:/ rw\n"
    "this line is no mount\n"
    "34 22 x:y / /mnt/bad rw - ext4 /dev/sda1 rw\n"
    "35 22 8:1 / /media/user/CARD\\0401 rw - ext4 /dev/sda1 rw\n";

TEST_F(MountTable, ParsesItsLinesAndUndoesTheEscapes) {
    const std::vector<MountEntry> entries = ParseMountInfo(kMountInfo);
    // Fifteen lines less the two malformed ones; entries[12] is therefore mount 35, the second
    // mount on the card's point.
    ASSERT_EQ(entries.size(), 13u);  // the two malformed lines are left out
    EXPECT_EQ(entries[0].mountPoint, "/");
    EXPECT_EQ(entries[0].fsType, "ext4");
    EXPECT_EQ(entries[0].source, "/dev/sda1");
    EXPECT_EQ(entries[0].major, 8u);
    EXPECT_EQ(entries[0].minor, 1u);
    // Two optional fields before the separator.
    EXPECT_EQ(entries[2].mountPoint, "/media/user/CARD 1");
    EXPECT_EQ(entries[2].fsType, "vfat");
    EXPECT_EQ(entries[2].major, 8u);
    EXPECT_EQ(entries[2].minor, 17u);
    EXPECT_EQ(entries[4].source, "server:/export");
    EXPECT_EQ(entries[12].mountPoint, "/media/user/CARD 1");
}

// The thirteen entries give twelve drives: both mounts on "/media/user/CARD 1" become one drive
// that keeps the first one's position and takes the kind of mount 35 (8:1 is sda1, a fixed
// partition).
TEST_F(MountTable, EachMountPointIsOneDriveOfTheKindOnTop) {
    WriteFile(dir.Path() / "mountinfo", kMountInfo);
    // The mount table and the sysfs root are both passed in, so the test never reads the real
    // machine's tables.
    MountedDrives drives(dir.Path() / "mountinfo", dir.Path() / "sys");
    const std::vector<std::pair<fs::path, DriveKind>> expected = {
        {"/", DriveKind::Fixed},                    // a partition of a fixed disk
        {"/proc", DriveKind::Unknown},              // no device behind it
        {"/media/user/CARD 1", DriveKind::Fixed},   // removable, then mounted over by the fixed one
        {"/media/cd", DriveKind::Optical},          // by its file system
        {"/mnt/share", DriveKind::Remote},
        {"/run", DriveKind::RamDisk},
        {"/media/whole", DriveKind::Removable},     // a removable disk without partitions
        {"/snap/tool", DriveKind::Fixed},
        {"/mnt/pool", DriveKind::Unknown},          // its device cannot be found
        {"/mnt/disc", DriveKind::Optical},          // by its device
        {"/mnt/zram", DriveKind::RamDisk},
        {"/mnt/files", DriveKind::Remote},
    };
    // Comparing the vectors of pairs checks the order of the drives as well as their kinds.
    std::vector<std::pair<fs::path, DriveKind>> got;
    for (const Drive& d : drives.Drives()) got.emplace_back(d.root, d.kind);
    EXPECT_EQ(got, expected);
}

TEST_F(MountTable, APartitionOfARemovableDiskIsRemovable) {
    MountEntry entry;
    // 8:17 is sdb1, a partition of the removable disk sdb; changing the minor to 1 gives sda1 on
    // the fixed disk sda.
    entry.major = 8;
    entry.minor = 17;
    entry.fsType = "vfat";
    entry.source = "/dev/sdb1";
    EXPECT_EQ(ClassifyMount(entry, dir.Path() / "sys"), DriveKind::Removable);
    entry.minor = 1;
    EXPECT_EQ(ClassifyMount(entry, dir.Path() / "sys"), DriveKind::Fixed);
    // The same device read over the network or from memory is what its file system says.
    entry.fsType = "cifs";
    EXPECT_EQ(ClassifyMount(entry, dir.Path() / "sys"), DriveKind::Remote);
    entry.fsType = "ramfs";
    EXPECT_EQ(ClassifyMount(entry, dir.Path() / "sys"), DriveKind::RamDisk);
}

TEST_F(MountTable, AMissingTableListsNoDrives) {
    // A mount table that cannot be read gives an empty list rather than an error.
    MountedDrives drives(dir.Path() / "no-mountinfo", dir.Path() / "sys");
    EXPECT_TRUE(drives.Drives().empty());
}

TEST(SystemDrives, ListTheRootAndNoPseudoFileSystemAsADisk) {
    bool root = false;
    // Reads the running machine's mounts, so only the root is required; /proc is checked only if
    // it shows up.
    for (const Drive& d : SystemDrives().Drives()) {
        if (d.root == "/") root = true;
        if (d.root == "/proc") {
            EXPECT_EQ(d.kind, DriveKind::Unknown);
        }
    }
    EXPECT_TRUE(root);
}

TEST(SystemDrives, VolumeSizeIsTheFileSystemsCapacityInSixtyFourBits) {
    qvtest::TempDir dir;
    const std::optional<std::uint64_t> size = SystemDrives().VolumeSize(dir.Path());
    ASSERT_TRUE(size.has_value());
    // Compared with std::filesystem's own capacity figure; a path that does not exist gives no
    // size.
    EXPECT_EQ(*size, fs::space(dir.Path()).capacity);
    EXPECT_FALSE(SystemDrives().VolumeSize(dir.Path() / "missing").has_value());
}

TEST(FileSearch, FindsRegularFilesAlsoThroughALinkAndNothingElse) {
    qvtest::TempDir dir;
    dir.Write("file", "x");
    fs::create_symlink(dir.Path() / "file", dir.Path() / "link");
    fs::create_symlink(dir.Path() / "gone", dir.Path() / "dangling");
    fs::create_directory(dir.Path() / "folder");
    // 0600 lets only the owner read and write the FIFO.
    ASSERT_EQ(::mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
    // FindFile follows links and accepts only regular files: the dangling link, the folder, the
    // FIFO and the missing name all fail.
    EXPECT_TRUE(FindFile(dir.Path() / "file"));
    EXPECT_TRUE(FindFile(dir.Path() / "link"));
    EXPECT_FALSE(FindFile(dir.Path() / "dangling"));
    EXPECT_FALSE(FindFile(dir.Path() / "folder"));
    EXPECT_FALSE(FindFile(dir.Path() / "fifo"));
    EXPECT_FALSE(FindFile(dir.Path() / "missing"));
}

TEST(FakeDrives, ListsItsFoldersInOrderWithTheirSizes) {
    FakeDrives drives;
    drives.Add("/tmp/b", DriveKind::Removable, 4096);
    // Added without a size, so VolumeSize for this folder gives no value.
    drives.Add("/tmp/a", DriveKind::Remote);
    // 2^32 + 512 = 4294967808; a size cut to 32 bits would read back as 512.
    drives.Add("/tmp/c", DriveKind::Fixed, (std::uint64_t{1} << 32) + 512);
    const std::vector<Drive> list = drives.Drives();
    ASSERT_EQ(list.size(), 3u);
    // Drives come back in the order they were added (b, a, c), not sorted by path.
    EXPECT_EQ(list[0].root, "/tmp/b");
    EXPECT_EQ(list[0].kind, DriveKind::Removable);
    EXPECT_EQ(list[1].root, "/tmp/a");
    EXPECT_EQ(list[1].kind, DriveKind::Remote);
    EXPECT_EQ(drives.VolumeSize("/tmp/b"), 4096u);
    EXPECT_FALSE(drives.VolumeSize("/tmp/a").has_value());
    EXPECT_EQ(drives.VolumeSize("/tmp/c"), (std::uint64_t{1} << 32) + 512);
    // A folder that was never added has no size.
    EXPECT_FALSE(drives.VolumeSize("/tmp/d").has_value());
}

}  // namespace
