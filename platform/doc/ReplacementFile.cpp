#include "platform/doc/ReplacementFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// A hidden name beside the target, its last six characters for mkostemp to fill in.
std::string TemplateBeside(const std::filesystem::path& target) {
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    return (target.parent_path() / name).string();
}

}  // namespace

ReplacementFile::ReplacementFile(const std::filesystem::path& target) : path_(TemplateBeside(target)) {
    // mkostemp creates the name exclusively: it never opens a file or link that is already there.
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    created_ = fd_ >= 0;
}

ReplacementFile::~ReplacementFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !committed_) ::unlink(path_.c_str());
}

bool ReplacementFile::WriteAll(std::string_view text, mode_t mode) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::fchmod(fd_, mode) == 0 && ::fsync(fd_) == 0;
}

bool ReplacementFile::CommitAs(const std::filesystem::path& target) {
    int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) return false;
    if (::rename(path_.c_str(), target.c_str()) != 0) return false;
    committed_ = true;
    return true;
}

}  // namespace platform
