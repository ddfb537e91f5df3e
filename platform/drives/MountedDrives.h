#pragma once
// The drive list of a Linux system: the mount table of the process (mountinfo), each mount
// classified by its file system type and, for block devices, by the removable flag in sysfs;
// volume sizes from statvfs. The tables' places are parameters so that tests can give their own.
#include "platform/drives/DriveList.h"

#include <string>
#include <string_view>

namespace platform::drives {

// One line of a mountinfo table, as far as the drive list needs it.
struct MountEntry {
    unsigned major = 0;
    unsigned minor = 0;
    std::filesystem::path mountPoint;
    std::string fsType;
    std::string source;
};

// The entries of a mountinfo text, in its order; malformed lines are left out. Mount points
// have their octal escapes ("\040" for a blank) undone.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// The kind of a mounted file system; sysfsRoot is where sysfs is mounted ("/sys").
DriveKind ClassifyMount(const MountEntry& entry, const std::filesystem::path& sysfsRoot);

class MountedDrives final : public DriveList {
public:
    explicit MountedDrives(std::filesystem::path mountInfo = "/proc/self/mountinfo",
                           std::filesystem::path sysfsRoot = "/sys");
    // One drive per mount point; a mount point mounted over again is the file system on top.
    std::vector<Drive> Drives() const override;
    // Blocks times fragment size of the file system, in 64 bits.
    std::optional<std::uint64_t> VolumeSize(const std::filesystem::path& root) const override;

private:
    std::filesystem::path mountInfo_;
    std::filesystem::path sysfsRoot_;
};

}  // namespace platform::drives
