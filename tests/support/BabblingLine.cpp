/*
 * Presents a pseudo-terminal behind a symbolic link whose master side, driven by a background
 * thread, writes one byte every interval and discards whatever the program writes. Setup stops at
 * the first failing step and leaves ready_ false, and the destructor closes only the descriptors
 * that were opened. The thread and the destructor share a wake pipe: a byte written to it ends the
 * thread's poll loop before the join. The sent_ counter is atomic because the thread raises it
 * while tests read it.
 */
#include "tests/support/BabblingLine.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace qvtest {

BabblingLine::BabblingLine(std::filesystem::path link, std::uint8_t byte, std::chrono::milliseconds interval)
    : link_(std::move(link)), byte_(byte), interval_(interval) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Each early return leaves ready_ false and no thread, and the destructor then closes whatever
    // descriptors were opened.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) return;
    slaveHold_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveHold_ < 0) return;
    termios t{};
    if (::tcgetattr(slaveHold_, &t) == 0) {
        ::cfmakeraw(&t);  // no echo of the program's bytes back to it before it sets the line up
        ::tcsetattr(slaveHold_, TCSANOW, &t);
    }
    // The wake pipe lets the destructor end the thread's poll without a timeout. The master is
    // made non-blocking so a full queue fails the write instead of stalling the thread.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    std::error_code ec;
    std::filesystem::remove(link_, ec);
    // Any stale link from an earlier run is removed first, so the new link points at this
    // terminal's slave name.
    std::filesystem::create_symlink(name, link_, ec);
    if (ec) return;
    thread_ = std::thread([this] { Run(); });
    ready_ = true;
}

BabblingLine::~BabblingLine() {
    // Only a thread that was started is woken through the pipe and joined.
    if (thread_.joinable()) {
        char c = 1;
        [[maybe_unused]] auto n = ::write(wake_[1], &c, 1);
        thread_.join();
    }
    if (ready_) {
        std::error_code ec;
        std::filesystem::remove(link_, ec);
    }
    for (int fd : {master_, slaveHold_, wake_[0], wake_[1]})
        if (fd >= 0) ::close(fd);
}

void BabblingLine::Run() {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    std::uint8_t sink[4096];
    for (;;) {
        const auto now = Clock::now();
        if (now >= next) {
            // A full queue (nobody reads the line) loses the byte, as a wire would.
            if (::write(master_, &byte_, 1) == 1) ++sent_;
            // Adding to next keeps a fixed schedule: a thread woken 25 ms late on a 10 ms interval
            // sends 3 bytes back to back before it waits again.
            next += interval_;
            continue;
        }
        // Rounding up keeps a wait of 0.4 ms from becoming a zero timeout that would spin; it
        // becomes 1 ms.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // An interrupted poll goes round the loop again, and any other poll error ends the thread.
        if (::poll(fds, 2, static_cast<int>(wait.count())) < 0 && errno != EINTR) return;
        if (fds[1].revents) return;
        if (fds[0].revents & POLLIN) {
            // Draining what the program wrote keeps its writes from filling the terminal and
            // blocking it.
            [[maybe_unused]] auto n = ::read(master_, sink, sizeof sink);
        }
    }
}

}  // namespace qvtest
