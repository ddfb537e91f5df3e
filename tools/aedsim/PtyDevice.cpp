/*
 * Runs an XmodemDevice on the master side of a pseudo-terminal. The device's output goes through
 * Queue, which gives each byte the time it would leave a serial line. Run polls the master and a
 * wake pipe, writes out bytes once they are due, and passes host input to the device with a
 * computed arrival time. Completed exchanges are counted under a mutex so WaitForExchanges can
 * block on them. Stop sets a flag and writes to the pipe to end the poll.
 */
#include "tools/aedsim/PtyDevice.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace aedsim {
namespace {

// A monotonic clock keeps pacing unaffected by changes to the wall clock.
TimePoint Now() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return TimePoint(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
}

[[noreturn]] void Throw(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

// model, faults, out_ and lineFree_ are declared before device_, so they exist when device_ is
// built around them and its callbacks run.
PtyDevice::PtyDevice(std::uint32_t baud)
    : device_(
          model, faults, [this](std::span<const std::uint8_t> bytes, TimePoint at) { Queue(bytes, at); },
          [this](TimePoint at) { Withdraw(at); }) {
    baud_ = baud;
    // Ten bits per character: 19200 baud gives 10^10 / 19200 = 520833 ns per byte.
    if (baud) charTime_ = std::chrono::nanoseconds(10'000'000'000LL / baud);
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) Throw("posix_openpt");
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) Throw("unlockpt");
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) Throw("ptsname");
    slavePath_ = name;
    slaveHold_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveHold_ < 0) Throw("open slave");
    termios t{};
    if (::tcgetattr(slaveHold_, &t) == 0) {
        ::cfmakeraw(&t);  // no echo or line editing before the host configures the line
        ::tcsetattr(slaveHold_, TCSANOW, &t);
    }
    // A non-blocking pipe means Stop's one-byte write cannot block even when the pipe is full.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) Throw("pipe");
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyDevice::~PtyDevice() {
    // The thread is joined before the descriptors it polls are closed.
    Stop();
    if (thread_.joinable()) thread_.join();
    for (int fd : {master_, slaveHold_, wake_[0], wake_[1]})
        if (fd >= 0) ::close(fd);
}

void PtyDevice::Start() {
    thread_ = std::thread([this] { Run(); });
}

void PtyDevice::Stop() {
    stop_ = true;
    if (wake_[1] >= 0) {
        char c = 1;
        [[maybe_unused]] auto n = ::write(wake_[1], &c, 1);
    }
}

// Each byte leaves one character time after the later of `at` and the previous byte. For example,
// three bytes at t on a free 19200-baud line are due at t+0.52, t+1.04 and t+1.56 ms.
void PtyDevice::Queue(std::span<const std::uint8_t> bytes, TimePoint at) {
    for (auto b : bytes) {
        TimePoint when = std::max(at, lineFree_) + charTime_;
        out_.push_back({b, when});
        lineFree_ = when;
    }
}

void PtyDevice::Withdraw(TimePoint at) {
    while (!out_.empty() && out_.back().at > at) out_.pop_back();
    // The next queued byte then follows the last one kept, or `at` itself if none are left.
    lineFree_ = out_.empty() ? at : out_.back().at;
}

void PtyDevice::Flush(TimePoint now) {
    std::vector<std::uint8_t> ready;
    while (!out_.empty() && out_.front().at <= now) {
        ready.push_back(out_.front().byte);
        out_.pop_front();
    }
    std::size_t done = 0;
    // The loop writes until every due byte is out. When the master accepts nothing, it waits up to
    // 10 ms for room, so Run stalls while the host is not reading.
    while (done < ready.size()) {
        ssize_t n = ::write(master_, ready.data() + done, ready.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 10);
        }
    }
}

bool PtyDevice::HostAtOurRate() const {
    termios t{};
    // If the settings cannot be read, the host counts as matching.
    if (::tcgetattr(master_, &t) != 0) return true;
    // Rates other than these three map to B0, so with baud 0 only a host line set to B0 matches.
    speed_t want = baud_ == 115200 ? B115200 : baud_ == 19200 ? B19200 : baud_ == 9600 ? B9600 : B0;
    return ::cfgetospeed(&t) == want;
}

bool PtyDevice::WaitForExchanges(int count, std::chrono::milliseconds limit) {
    std::unique_lock lock(exchangesMutex_);
    // The count is checked under the mutex that Run holds when it adds and notifies, so a
    // notification cannot be missed.
    return exchangesDone_.wait_for(lock, limit, [&] { return exchanges_.load() >= count; });
}

void PtyDevice::Run() {
    std::uint8_t buffer[4096];
    while (!stop_) {
        const TimePoint now = Now();
        Flush(now);
        // With nothing queued, poll waits without limit. Otherwise the timeout is rounded up so
        // poll does not wake before the first byte is due.
        int timeout = -1;
        if (!out_.empty()) {
            auto left = out_.front().at - now;
            timeout = static_cast<int>(std::max<long long>(
                0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
        }
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        int r = ::poll(fds, 2, timeout);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Any event on the wake pipe ends the loop before the master is read.
        if (fds[1].revents) break;
        if (fds[0].revents & POLLIN) {
            ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0 && strictRate && !HostAtOurRate()) continue;  // garbled at another rate
            if (n > 0) {
                // The bytes needed their wire time to reach us.
                TimePoint arrived = std::max(Now(), inputFree_) + charTime_ * n;
                inputFree_ = arrived;
                int before = device_.Exchanges();
                device_.Receive(std::span(buffer, static_cast<std::size_t>(n)), arrived);
                if (int done = device_.Exchanges() - before; done > 0) {
                    std::lock_guard lock(exchangesMutex_);
                    exchanges_ += done;
                    exchangesDone_.notify_all();
                }
            }
        }
    }
}

}  // namespace aedsim
