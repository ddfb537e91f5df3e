#include "platform/doc/File.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// A regular file always; a character device only where a user named it for writing alone.
bool Opens(mode_t type, unsigned mode) {
    if (S_ISREG(type)) return true;
    const bool writeOnly = (mode & File::ModeReadWrite) == File::ModeWrite;
    return S_ISCHR(type) && (mode & File::ModeNamed) && writeOnly;
}

// What a path of the type is, said as the system's error texts say things.
std::string KindText(unsigned type) {
    switch (type & S_IFMT) {
    case S_IFDIR: return std::strerror(EISDIR);
    case S_IFIFO: return "Is a named pipe (FIFO), not a file";
    case S_IFCHR:
    case S_IFBLK: return "Is a device, not a file";
    case S_IFSOCK: return "Is a socket, not a file";
    default: return "Is not a file";
    }
}

// The type of what the path names, when it names something: a user's name through its links,
// our own names as they stand (a link is then refused by the open itself).
std::optional<mode_t> TypeAt(const std::filesystem::path& path, unsigned mode) {
    struct stat st{};
    const int looked = (mode & File::ModeNamed) ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (looked != 0 || S_ISLNK(st.st_mode)) return std::nullopt;
    return st.st_mode & S_IFMT;
}

}  // namespace

File::~File() { Close(); }

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_), refusedType_(other.refusedType_) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        error_ = other.error_;
        refusedType_ = other.refusedType_;
    }
    return *this;
}

bool File::Open(const std::filesystem::path& path, unsigned mode) {
    Close();
    refusedType_ = 0;
    const auto refuse = [this](unsigned type) {
        refusedType_ = type & S_IFMT;
        error_ = S_ISDIR(type) ? EISDIR : ENODEV;
        return false;
    };
    // Looked at before it is opened: opening a FIFO or a device may block, or act on the device.
    if (const auto type = TypeAt(path, mode); type && !Opens(*type, mode)) return refuse(*type);

    // Never waits: a FIFO without a writer, or a device, that took the place of the file since.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (!(mode & ModeNamed)) flags |= O_NOFOLLOW;
    if ((mode & ModeReadWrite) == ModeReadWrite) flags |= O_RDWR;
    else if (mode & ModeWrite) flags |= O_WRONLY;
    else flags |= O_RDONLY;
    if (mode & ModeCreate) flags |= O_CREAT | O_TRUNC;
    do {
        fd_ = ::open(path.c_str(), flags, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        error_ = errno;
        return false;
    }
    // What was opened is judged again: the path may name something else by now.
    struct stat st{};
    if (::fstat(fd_, &st) != 0) {
        error_ = errno;
        ::close(std::exchange(fd_, -1));
        return false;
    }
    if (!Opens(st.st_mode, mode)) {
        ::close(std::exchange(fd_, -1));
        return refuse(st.st_mode);
    }
    error_ = 0;
    return true;
}

bool File::Close() {
    if (fd_ < 0) return true;
    // Whatever close answers, the descriptor is gone; an interrupted close reports nothing
    // about the writes.
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) {
        error_ = errno;
        return false;
    }
    return true;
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
    if (fd_ < 0) { error_ = EBADF; return false; }
    if (::fdatasync(fd_) == 0 || errno == EINVAL) return true;  // devices cannot sync
    error_ = errno;
    return false;
}

std::int64_t File::Length() const {
    struct stat st{};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return st.st_size;
}

bool File::SeekToBegin() { return fd_ >= 0 && ::lseek(fd_, 0, SEEK_SET) == 0; }

std::string File::ErrorText() const {
    if (refusedType_ != 0) return KindText(refusedType_);
    return std::strerror(error_);
}

std::optional<std::string> File::RefusedKind(const std::filesystem::path& path, unsigned mode) {
    const auto type = TypeAt(path, mode);
    if (!type || Opens(*type, mode)) return std::nullopt;
    return KindText(*type);
}

std::filesystem::path JoinPath(const std::filesystem::path& dir, std::string_view name) {
    if (dir.empty()) return std::filesystem::path(name);
    return dir / std::filesystem::path(name);
}

}  // namespace platform
