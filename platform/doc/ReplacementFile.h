#pragma once
// A new file that takes the place of another one whole: written under a name of its own in the
// target's folder (so that concurrent writers never share it and the rename stays within one
// file system), then renamed over the target. Readers see the old or the new text, never a mix.
// Removed again unless it was renamed into place.
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

class ReplacementFile {
public:
    explicit ReplacementFile(const std::filesystem::path& target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // False when the file could not be created; errno tells why.
    bool Valid() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

    // Writes the whole text, gives the file its mode and flushes it to the disk; false with
    // errno set when any of it failed.
    bool WriteAll(std::string_view text, mode_t mode);
    // Renames the file over the target; false with errno set when that failed.
    bool CommitAs(const std::filesystem::path& target);

private:
    std::string path_;
    int fd_ = -1;
    bool created_ = false;
    bool committed_ = false;
};

}  // namespace platform
