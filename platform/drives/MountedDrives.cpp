/*
 * Builds the drive list from the process's mountinfo text and the sysfs tree. Drives reads the
 * table anew on each call and parses it into mount entries. It classifies each entry first by file
 * system type and then by the block device behind it, and folds repeated mount points into one
 * drive. VolumeSize asks statvfs directly and does not use the table. SystemDrives hands out one
 * shared instance with the default paths.
 */
#include "platform/drives/MountedDrives.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace platform::drives {

namespace {

namespace fs = std::filesystem;

// Network file system types are matched exactly against the type field, so a FUSE mount counts
// only under its full "fuse." name.
constexpr std::array<std::string_view, 17> kRemoteTypes{
    "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "ceph", "glusterfs", "lustre",
    "davfs", "fuse.sshfs", "fuse.glusterfs", "fuse.rclone", "fuse.s3fs", "fuse.davfs2",
};
constexpr std::array<std::string_view, 2> kOpticalTypes{"iso9660", "udf"};
constexpr std::array<std::string_view, 2> kRamTypes{"tmpfs", "ramfs"};

template <std::size_t N>
bool IsOneOf(std::string_view value, const std::array<std::string_view, N>& set) {
    for (std::string_view s : set)
        if (s == value) return true;
    return false;
}

// mountinfo writes a blank, a tab, a line feed and a backslash in a path as "\ooo".
std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape is a backslash and three octal digits, so "a\040b" gives "a b". Anything else
        // is copied as it stands, including a value of 256 or more such as "\777" or a backslash
        // too near the end.
        if (text[i] == '\\' && i + 3 < text.size()) {
            unsigned value = 0;
            bool octal = true;
            for (std::size_t k = 1; k <= 3; ++k) {
                const char c = text[i + k];
                if (c < '0' || c > '7') { octal = false; break; }
                value = value * 8 + static_cast<unsigned>(c - '0');
            }
            if (octal && value < 256) {
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Splits on single blanks only: runs of blanks give no empty fields, and tabs stay part of a
// field.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        if (end > start) fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

bool ParseDevice(std::string_view text, unsigned& major, unsigned& minor) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    const char* end = text.data() + text.size();
    auto a = std::from_chars(text.data(), text.data() + colon, major);
    auto b = std::from_chars(text.data() + colon + 1, end, minor);
    // Both numbers must fill their side of the colon exactly: "8:1" gives 8 and 1, while "8:",
    // ":1" or "8:1x" fail.
    return a.ec == std::errc{} && a.ptr == text.data() + colon && b.ec == std::errc{} && b.ptr == end;
}

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The sysfs folder of the block device major:minor, or empty.
fs::path BlockDeviceFolder(const fs::path& sysfsRoot, unsigned major, unsigned minor) {
    std::error_code ec;
    const fs::path link = sysfsRoot / "dev" / "block" / (std::to_string(major) + ":" + std::to_string(minor));
    // The dev/block entry is a link that canonical resolves to the device's own folder. A missing
    // entry or any error gives an empty path.
    fs::path folder = fs::canonical(link, ec);
    return ec ? fs::path() : folder;
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
    std::vector<MountEntry> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::vector<std::string_view> f = Fields(text.substr(start, end - start));
        start = end + 1;
        // id, parent, major:minor, root, mount point, options, optional fields, "-", type, source
        std::size_t dash = 6;
        while (dash < f.size() && f[dash] != "-") ++dash;
        // The optional fields start at index 6, so the "-" is searched for from there. A line
        // without it, without a type after it, or with fewer than eight fields is skipped, which
        // also keeps f[2] and f[4] in range.
        if (dash + 1 >= f.size()) continue;
        MountEntry entry;
        if (!ParseDevice(f[2], entry.major, entry.minor)) continue;
        entry.mountPoint = Unescape(f[4]);
        entry.fsType = std::string(f[dash + 1]);
        // The source field may be missing; the entry then has an empty source.
        entry.source = dash + 2 < f.size() ? Unescape(f[dash + 2]) : std::string();
        entries.push_back(std::move(entry));
    }
    return entries;
}

DriveKind ClassifyMount(const MountEntry& entry, const fs::path& sysfsRoot) {
    if (IsOneOf(entry.fsType, kRemoteTypes)) return DriveKind::Remote;
    if (IsOneOf(entry.fsType, kOpticalTypes)) return DriveKind::Optical;
    if (IsOneOf(entry.fsType, kRamTypes)) return DriveKind::RamDisk;

    fs::path device = BlockDeviceFolder(sysfsRoot, entry.major, entry.minor);
    // Some file systems (btrfs) report a device number of their own: the source names the device.
    if (device.empty() && entry.source.starts_with("/dev/")) {
        struct stat st{};
        // stat follows symbolic links, so a source that is a link under /dev still leads to its
        // block device.
        if (::stat(entry.source.c_str(), &st) == 0 && S_ISBLK(st.st_mode))
            device = BlockDeviceFolder(sysfsRoot, major(st.st_rdev), minor(st.st_rdev));
    }
    // A mount with no block device behind it, as for pseudo file systems, is Unknown.
    if (device.empty()) return DriveKind::Unknown;

    const std::string name = device.filename().string();
    // The device folder's name decides first: "sr0" is Optical, and "ram0" or "zram0" is RamDisk.
    if (name.starts_with("sr")) return DriveKind::Optical;
    if (name.starts_with("ram") || name.starts_with("zram")) return DriveKind::RamDisk;
    // A partition carries no flag of its own: its disk's counts.
    std::error_code ec;
    // A partition folder such as .../sda/sda1 holds a "partition" file and sits inside its disk's
    // folder, so the removable flag is read from the parent.
    const fs::path disk = fs::exists(device / "partition", ec) ? device.parent_path() : device;
    // Only a first line of exactly "1" means Removable; a missing or unreadable flag gives Fixed.
    return FirstLine(disk / "removable") == "1" ? DriveKind::Removable : DriveKind::Fixed;
}

MountedDrives::MountedDrives(fs::path mountInfo, fs::path sysfsRoot)
    : mountInfo_(std::move(mountInfo)), sysfsRoot_(std::move(sysfsRoot)) {}

std::vector<Drive> MountedDrives::Drives() const {
    std::ifstream in(mountInfo_);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<Drive> drives;
    for (const MountEntry& entry : ParseMountInfo(text.str())) {
        const DriveKind kind = ClassifyMount(entry, sysfsRoot_);
        // A mount point seen again keeps its first position in the list but takes the kind of the
        // later mount.
        auto same = std::find_if(drives.begin(), drives.end(),
                                 [&](const Drive& d) { return d.root == entry.mountPoint; });
        if (same != drives.end()) same->kind = kind;
        else drives.push_back({entry.mountPoint, kind});
    }
    return drives;
}

std::optional<std::uint64_t> MountedDrives::VolumeSize(const fs::path& root) const {
    struct statvfs st{};
    int r;
    do {
        r = ::statvfs(root.c_str(), &st);
    } while (r != 0 && errno == EINTR);
    if (r != 0) return std::nullopt;
    // f_frsize is the unit of f_blocks, and where it reads zero the block size stands in. For
    // example, 1000 blocks of 4096 bytes give 4096000.
    const std::uint64_t unit = st.f_frsize ? st.f_frsize : st.f_bsize;
    std::uint64_t bytes = 0;
    // A product that does not fit in 64 bits gives no size rather than a wrapped one.
    if (__builtin_mul_overflow(static_cast<std::uint64_t>(st.f_blocks), unit, &bytes)) return std::nullopt;
    return bytes;
}

DriveList& SystemDrives() {
    // Built on the first call with the default table paths, then shared by all later callers.
    static MountedDrives drives;
    return drives;
}

bool FindFile(const fs::path& path) {
    std::error_code ec;
    // fs::status follows links; a missing path or any error reading its status counts as not
    // found.
    const fs::file_status status = fs::status(path, ec);
    return !ec && fs::is_regular_file(status);
}

}  // namespace platform::drives
