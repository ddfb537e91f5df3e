#pragma once
// A drive list for tests: folders (normally temporary ones) listed as drives of chosen kinds,
// each with a volume size of its own choosing or none.
#include "platform/drives/DriveList.h"

namespace platform::drives {

class FakeDrives final : public DriveList {
public:
    // Lists root after the drives added before; without a size its volume size cannot be had.
    void Add(std::filesystem::path root, DriveKind kind, std::optional<std::uint64_t> volumeSize = std::nullopt);
    std::vector<Drive> Drives() const override;
    std::optional<std::uint64_t> VolumeSize(const std::filesystem::path& root) const override;

private:
    struct Entry {
        Drive drive;
        std::optional<std::uint64_t> volumeSize;
    };
    std::vector<Entry> entries_;
};

}  // namespace platform::drives
