#include "platform/doc/FileLock.h"

#include "platform/time/Clock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// How often a waiting Lock tries again.
constexpr std::chrono::milliseconds kRetryInterval{50};

// The files whose lock this process holds, by device and inode: each flock belongs to the open
// file it was taken on, so the system itself would make a second one of ours wait.
using FileKey = std::pair<dev_t, ino_t>;
struct HeldFiles {
    std::mutex mutex;
    std::set<FileKey> keys;
};

HeldFiles& Held() {
    static HeldFiles held;
    return held;
}

FileKey KeyOf(int fd) {
    struct stat st{};
    if (::fstat(fd, &st) != 0) return {};
    return {st.st_dev, st.st_ino};
}

bool HeldHere(const FileKey& key) {
    const std::lock_guard guard(Held().mutex);
    return Held().keys.contains(key);
}

}  // namespace

FileLock::~FileLock() { Release(); }

bool FileLock::TryLock(const std::filesystem::path& path) { return Lock(path, std::chrono::milliseconds(0)); }

bool FileLock::Lock(const std::filesystem::path& path, std::chrono::milliseconds wait) {
    Release();
    // Non-blocking, so that a FIFO in the file's place cannot hold us up; it is refused below.
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    struct stat st{};
    const int looked = ::fstat(fd, &st);
    if (looked != 0 || !S_ISREG(st.st_mode)) {
        error_ = looked != 0 ? errno : ENODEV;
        ::close(fd);
        return false;
    }
    // Closing this second descriptor leaves the lock held through the first one in place.
    const FileKey key{st.st_dev, st.st_ino};
    if (HeldHere(key)) {
        error_ = EDEADLK;
        ::close(fd);
        return false;
    }
    time::Clock& clock = time::SystemClock();
    const time::TimePoint deadline = clock.Now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        const int error = errno;
        if (error == EINTR) continue;
        const time::TimePoint now = clock.Now();
        if (error != EWOULDBLOCK || now >= deadline) {
            error_ = error;
            ::close(fd);
            return false;
        }
        clock.SleepUntil(std::min(deadline, now + kRetryInterval));
    }
    {
        const std::lock_guard guard(Held().mutex);
        Held().keys.insert(key);
    }
    fd_ = fd;
    error_ = 0;
    return true;
}

void FileLock::Release() {
    if (fd_ < 0) return;
    {
        const std::lock_guard guard(Held().mutex);
        Held().keys.erase(KeyOf(fd_));
    }
    // Closing the only descriptor of this open file releases its lock.
    ::close(std::exchange(fd_, -1));
}

}  // namespace platform
