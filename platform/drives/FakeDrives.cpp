/*
 * Keeps the added drives in a vector in the order of Add. Drives copies them out, and VolumeSize
 * takes the size of the first entry whose root equals the given path.
 */
#include "platform/drives/FakeDrives.h"

namespace platform::drives {

void FakeDrives::Add(std::filesystem::path root, DriveKind kind, std::optional<std::uint64_t> volumeSize) {
    entries_.push_back({{std::move(root), kind}, volumeSize});
}

std::vector<Drive> FakeDrives::Drives() const {
    std::vector<Drive> drives;
    for (const Entry& e : entries_) drives.push_back(e.drive);
    return drives;
}

std::optional<std::uint64_t> FakeDrives::VolumeSize(const std::filesystem::path& root) const {
    for (const Entry& e : entries_)
        if (e.drive.root == root) return e.volumeSize;
    return std::nullopt;
}

}  // namespace platform::drives
