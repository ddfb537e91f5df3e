#include "platform/doc/File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

File::~File() { Close(); }

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)), error_(other.error_) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        error_ = other.error_;
    }
    return *this;
}

bool File::Open(const std::filesystem::path& path, unsigned mode) {
    Close();
    int flags = O_CLOEXEC | O_NOFOLLOW;
    if ((mode & ModeReadWrite) == ModeReadWrite) flags |= O_RDWR;
    else if (mode & ModeWrite) flags |= O_WRONLY;
    else flags |= O_RDONLY;
    if (mode & ModeCreate) flags |= O_CREAT | O_TRUNC;
    do {
        fd_ = ::open(path.c_str(), flags, 0666);
    } while (fd_ < 0 && errno == EINTR);
    error_ = fd_ < 0 ? errno : 0;
    return fd_ >= 0;
}

void File::Close() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

std::size_t File::Read(std::span<std::uint8_t> bytes) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < bytes.size()) {
        ssize_t n = ::read(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) { error_ = errno; break; }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

bool File::Write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) { error_ = EBADF; return false; }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) { error_ = n < 0 ? errno : EIO; return false; }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool File::Write(std::string_view text) {
    return Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool File::Flush() {
    if (fd_ < 0) return false;
    return ::fdatasync(fd_) == 0 || errno == EINVAL;  // pipes and terminals cannot sync
}

std::int64_t File::Length() const {
    struct stat st{};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return st.st_size;
}

bool File::SeekToBegin() { return fd_ >= 0 && ::lseek(fd_, 0, SEEK_SET) == 0; }

std::filesystem::path JoinPath(const std::filesystem::path& dir, std::string_view name) {
    if (dir.empty()) return std::filesystem::path(name);
    return dir / std::filesystem::path(name);
}

}  // namespace platform
