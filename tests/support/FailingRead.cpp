/*
 * Makes reads of one file fail past a byte limit. The constructor records the file's device, inode
 * and limit under the mutex. __wrap_read matches each descriptor to that record by fstat, so any
 * path to the file counts. The destructor clears the record.
 */
#include "tests/support/FailingRead.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

extern "C" ssize_t __real_read(int fd, void* buffer, size_t count);
extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t count);

namespace {

struct Failing {
    dev_t device;
    ino_t inode;
    off_t readable;
};

std::mutex failingMutex;
std::optional<Failing> failing;

}  // namespace

// Every read of the code linked into the test program comes here.
extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t count) {
    std::optional<Failing> f;
    {
        const std::lock_guard guard(failingMutex);
        f = failing;
    }
    struct stat st{};
    if (f && ::fstat(fd, &st) == 0 && st.st_dev == f->device && st.st_ino == f->inode) {
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        // Reading at the limit fails with EIO instead of returning end of file.
        if (at < 0 || at >= f->readable) {
            errno = EIO;
            return -1;
        }
        // Clamps the read to the limit: with 100 readable and the offset at 60, a 4096-byte read
        // gets 40.
        count = std::min(count, static_cast<size_t>(f->readable - at));
    }
    return __real_read(fd, buffer, count);
}

namespace qvtest {

FailingRead::FailingRead(const std::filesystem::path& path, std::size_t readable) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("no file to fail: " + path.string());
    const std::lock_guard guard(failingMutex);
    failing = Failing{st.st_dev, st.st_ino, static_cast<off_t>(readable)};
}

FailingRead::~FailingRead() {
    const std::lock_guard guard(failingMutex);
    failing.reset();
}

}  // namespace qvtest
