/*
 * Holds an exclusive flock from a forked child. The child reports over one pipe whether it got the
 * lock, then blocks reading a second pipe until the parent closes its end, whereupon it exits and
 * the lock goes with it.
 */
#include "tests/support/HeldLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {

HeldLock::HeldLock(const std::filesystem::path& file) {
    int ready[2], release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    if (::pipe2(release, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        // Only calls that are safe after a fork of a threaded process.
        ::close(ready[0]);
        ::close(release[1]);
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // flock waits here while another process holds the lock, so the constructor waits too.
        const char locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
        if (::write(ready[1], &locked, 1) != 1) ::_exit(1);
        char c;
        while (::read(release[0], &c, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char locked = 0;
    ssize_t n;
    while ((n = ::read(ready[0], &locked, 1)) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
    held_ = pid_ > 0 && n == 1 && locked == 1;
}

HeldLock::~HeldLock() { Release(); }

void HeldLock::Release() {
    // Closing must come before waitpid: the child ends only once its read sees end of file.
    if (release_ >= 0) ::close(release_);
    release_ = -1;
    if (pid_ > 0) {
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
    held_ = false;
}

}  // namespace qvtest
