#include "tests/support/ProgramCopies.h"

#include <stdexcept>

namespace qvtest {

namespace {

namespace fs = std::filesystem;

constexpr fs::perms kReadAndRun = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;

// The first folder from the root down to the given one that a user who is neither its owner
// nor in its group may not enter, or an empty path.
fs::path FirstClosedFolder(const fs::path& folder) {
    fs::path walked;
    for (const auto& part : folder) {
        walked /= part;
        if ((fs::status(walked).permissions() & fs::perms::others_exec) == fs::perms::none) return walked;
    }
    return {};
}

}  // namespace

ProgramCopies::ProgramCopies(std::initializer_list<fs::path> files) {
    fs::permissions(dir_.Path(), kReadAndRun);
    if (const auto closed = FirstClosedFolder(dir_.Path()); !closed.empty())
        throw std::runtime_error("other users cannot enter " + closed.string() + ", so they cannot run the copies in " +
                                 dir_.Path().string() + "; let TMPDIR name a folder they may enter");
    for (const auto& file : files) {
        const auto copy = dir_ / file.filename().string();
        fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
        fs::permissions(copy, kReadAndRun);
    }
}

std::string ProgramCopies::operator[](const fs::path& original) const {
    return (dir_ / original.filename().string()).string();
}

}  // namespace qvtest
