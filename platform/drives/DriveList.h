#pragma once
// The drives of the system as the modules see them: each mounted file system is a drive whose
// root is its mount point, with its kind and the size of its volume.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform::drives {

enum class DriveKind {
    Unknown,    // pseudo and virtual file systems: no device behind them
    Removable,  // a block device whose removable flag is set
    Fixed,      // any other local block device
    Remote,     // a network file system
    Optical,    // a CD or DVD file system
    RamDisk,    // a file system in memory
};

struct Drive {
    std::filesystem::path root;
    DriveKind kind = DriveKind::Unknown;
};

class DriveList {
public:
    virtual ~DriveList() = default;
    // Every drive, in the order the system lists them.
    virtual std::vector<Drive> Drives() const = 0;
    // The total size in bytes of the volume mounted at root; empty when it cannot be had.
    virtual std::optional<std::uint64_t> VolumeSize(const std::filesystem::path& root) const = 0;
};

// The mounted file systems of this system.
DriveList& SystemDrives();

// Whether a file search finds an entry at path: a regular file, also one reached through a
// symbolic link. Directories and special files are not found.
bool FindFile(const std::filesystem::path& path);

}  // namespace platform::drives
