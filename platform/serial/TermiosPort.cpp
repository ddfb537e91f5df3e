#include "platform/serial/TermiosPort.h"

#include "platform/serial/TimedRead.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace platform::serial {
namespace {

struct BaudEntry {
    std::uint32_t rate;
    speed_t speed;
};
constexpr std::array kBauds{
    BaudEntry{1200, B1200},     BaudEntry{2400, B2400},     BaudEntry{4800, B4800},
    BaudEntry{9600, B9600},     BaudEntry{19200, B19200},   BaudEntry{38400, B38400},
    BaudEntry{57600, B57600},   BaudEntry{115200, B115200}, BaudEntry{230400, B230400},
};

// A pseudo-terminal or a plain file has no modem lines; those ioctls then fail with one of these.
bool NoModemLines(int error) { return error == ENOTTY || error == EINVAL; }

class SystemModemLines final : public ModemLines {
public:
    bool Get(int fd, int& bits) override { return ::ioctl(fd, TIOCMGET, &bits) == 0; }
    bool Change(int fd, int bits, bool raise) override {
        return ::ioctl(fd, raise ? TIOCMBIS : TIOCMBIC, &bits) == 0;
    }
};

class SystemOutputQueue final : public OutputQueue {
public:
    bool Queued(int fd, int& bytes) override { return ::ioctl(fd, TIOCOUTQ, &bytes) == 0; }
    bool Discard(int fd) override { return ::tcflush(fd, TCOFLUSH) == 0; }
};

// A pseudo-terminal keeps no queue of ours: a write hands the bytes to the other side at once.
// Flushing its output would reach into the other side's input and drop what that side has not
// taken in yet (the closing ACK of a reply), which a purge of a real port can never do.
class PseudoTerminalQueue final : public OutputQueue {
public:
    bool Queued(int, int& bytes) override {
        bytes = 0;
        return true;
    }
    bool Discard(int) override { return true; }
};

// The slave side of a Unix 98 pseudo-terminal (/dev/pts/N) has these major numbers.
constexpr unsigned kPtySlaveMajorFirst = 136;
constexpr unsigned kPtySlaveMajorLast = 143;

bool IsPseudoTerminal(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const unsigned m = major(st.st_rdev);
    return m >= kPtySlaveMajorFirst && m <= kPtySlaveMajorLast;
}

// How much longer than their time on the wire written bytes may take to leave before a close or
// a change of the line goes ahead anyway (an adapter that stopped sending must not hold it).
constexpr auto kDrainMargin = std::chrono::milliseconds(100);

// The time one character takes on the wire with these settings: start bit, data, parity, stop.
time::Duration CharacterTime(const termios& t) {
    std::uint32_t rate = 0;
    const speed_t speed = ::cfgetospeed(&t);
    for (auto b : kBauds)
        if (b.speed == speed) rate = b.rate;
    if (!rate) return time::Duration::zero();
    int dataBits = 8;
    switch (t.c_cflag & CSIZE) {
    case CS5: dataBits = 5; break;
    case CS6: dataBits = 6; break;
    case CS7: dataBits = 7; break;
    default: break;
    }
    const int bits = 1 + dataBits + ((t.c_cflag & PARENB) ? 1 : 0) + ((t.c_cflag & CSTOPB) ? 2 : 1);
    return std::chrono::nanoseconds(1'000'000'000LL * bits / rate);
}

int PollTimeoutMs(std::optional<time::TimePoint> deadline) {
    if (!deadline) return -1;
    auto left = *deadline - time::SystemClock().Now();
    if (left <= time::Duration::zero()) return 0;
    // Round up so that a wait never ends before its deadline.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// A tty that went away (a USB adapter unplugged, the far side of a pseudo-terminal closed) is
// hung up: read() then returns 0 as on a quiet line, and poll() reports POLLHUP, often together
// with POLLIN. Only the two together tell the cases apart: once poll said hang-up, a read that
// finds nothing is the end of the port, not a quiet line, so that no wait spins until its limit.
class FdSource final : public ByteSource {
public:
    explicit FdSource(int fd) : fd_(fd) {}
    long ReadAvailable(std::span<std::uint8_t> buffer) override {
        for (;;) {
            ssize_t n = ::read(fd_, buffer.data(), buffer.size());
            if (n == 0 && hungUp_) {
                errno = EIO;
                return -1;
            }
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
            return -1;
        }
    }
    bool WaitReadable(std::optional<time::TimePoint> deadline) override {
        pollfd p{fd_, POLLIN, 0};
        int r = ::poll(&p, 1, PollTimeoutMs(deadline));
        if (r < 0) return errno == EINTR;
        if (r > 0 && (p.revents & POLLNVAL)) {
            errno = EBADF;
            return false;
        }
        // What arrived before the hang-up is still read; the next empty read fails.
        if (r > 0 && (p.revents & (POLLHUP | POLLERR))) hungUp_ = true;
        return true;
    }

private:
    int fd_;
    bool hungUp_ = false;
};

}  // namespace

std::unique_ptr<TermiosPort> TermiosPort::Open(const std::string& path, int& error,
                                               std::unique_ptr<ModemLines> lines,
                                               std::unique_ptr<OutputQueue> queue) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    auto fail = [&](int e) {
        ::close(fd);
        error = e;
        return nullptr;
    };
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(errno == EWOULDBLOCK ? EBUSY : errno);
    termios original{};
    if (::tcgetattr(fd, &original) != 0) return fail(errno);
    if (::ioctl(fd, TIOCEXCL) != 0 && !NoModemLines(errno)) return fail(errno);
    termios raw = original;
    ::cfmakeraw(&raw);
    raw.c_cflag |= CLOCAL | CREAD;
    raw.c_cflag &= ~(CRTSCTS | CSTOPB | PARENB);
    raw.c_iflag &= ~(IXON | IXOFF | IXANY);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &raw) != 0) return fail(errno);
    auto port = std::unique_ptr<TermiosPort>(new TermiosPort(fd, original));
    port->characterTime_ = CharacterTime(raw);
    port->lines_ = lines ? std::move(lines) : std::make_unique<SystemModemLines>();
    if (queue) port->queue_ = std::move(queue);
    else if (IsPseudoTerminal(fd)) port->queue_ = std::make_unique<PseudoTerminalQueue>();
    else port->queue_ = std::make_unique<SystemOutputQueue>();
    return port;
}

TermiosPort::TermiosPort(int fd, const termios& original) : fd_(fd), original_(original) {}

void TermiosPort::WaitUntilSent() {
    auto& clock = time::SystemClock();
    const auto deadline = std::max(clock.Now(), lineFreeAt_) + kDrainMargin;
    for (;;) {
        int queued = 0;
        if (!queue_->Queued(fd_, queued)) {
            if (!NoModemLines(errno)) return;  // hung up: nothing will leave any more
            queued = 0;
        }
        const auto now = clock.Now();
        if (queued <= 0 && now >= lineFreeAt_) return;
        if (now >= deadline) return;
        // Sleep for what the queue still needs on the wire, or until the last byte is out.
        auto next = queued > 0 ? now + std::max<time::Duration>(characterTime_ * queued,
                                                                std::chrono::milliseconds(1))
                               : lineFreeAt_;
        clock.SleepUntil(std::min(next, deadline));
    }
}

TermiosPort::~TermiosPort() { Close(); }

bool TermiosPort::Close() {
    if (fd_ < 0) return true;
    // The last bytes (the final ACK of a transfer) leave at the rate they were written with.
    WaitUntilSent();
    int fd = std::exchange(fd_, -1);
    ::tcsetattr(fd, TCSANOW, &original_);
    ::ioctl(fd, TIOCNXCL);
    if (::close(fd) != 0 && errno != EINTR) return Fail(errno);
    return true;
}

bool TermiosPort::GetState(LineSettings& settings) {
    if (fd_ < 0) return Fail(EBADF);
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) return Fail(errno);
    speed_t speed = ::cfgetospeed(&t);
    settings.baudRate = 0;
    for (auto b : kBauds)
        if (b.speed == speed) settings.baudRate = b.rate;
    switch (t.c_cflag & CSIZE) {
    case CS5: settings.dataBits = 5; break;
    case CS6: settings.dataBits = 6; break;
    case CS7: settings.dataBits = 7; break;
    default: settings.dataBits = 8; break;
    }
    settings.parity = !(t.c_cflag & PARENB) ? Parity::None
                      : (t.c_cflag & PARODD) ? Parity::Odd
                                             : Parity::Even;
    settings.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    // RTS as the line really is: the driver raised it at the open, and a get-and-set of the
    // state must not drop it (an infrared adapter may draw its power from it).
    int bits = 0;
    if (lines_->Get(fd_, bits)) settings.rtsEnabled = (bits & TIOCM_RTS) != 0;
    else if (NoModemLines(errno)) settings.rtsEnabled = rts_;
    else return Fail(errno);
    return true;
}

bool TermiosPort::SetState(const LineSettings& settings) {
    if (fd_ < 0) return Fail(EBADF);
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) return Fail(errno);
    const BaudEntry* baud = nullptr;
    for (const auto& b : kBauds)
        if (b.rate == settings.baudRate) baud = &b;
    if (!baud) return Fail(EINVAL);
    ::cfsetispeed(&t, baud->speed);
    ::cfsetospeed(&t, baud->speed);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
    switch (settings.dataBits) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    case 8: t.c_cflag |= CS8; break;
    default: return Fail(EINVAL);
    }
    if (settings.parity != Parity::None) t.c_cflag |= PARENB;
    if (settings.parity == Parity::Odd) t.c_cflag |= PARODD;
    if (settings.stopBits == 2) t.c_cflag |= CSTOPB;
    else if (settings.stopBits != 1) return Fail(EINVAL);
    // Nothing already written may go out at the new rate, or be cut off by a dropped RTS.
    WaitUntilSent();
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) return Fail(errno);
    characterTime_ = CharacterTime(t);
    return SetRtsLine(settings.rtsEnabled);
}

bool TermiosPort::SetRtsLine(bool on) {
    if (!lines_->Change(fd_, TIOCM_RTS, on) && !NoModemLines(errno)) return Fail(errno);
    rts_ = on;
    return true;
}

bool TermiosPort::SetTimeouts(const Timeouts& timeouts) {
    if (fd_ < 0) return Fail(EBADF);
    timeouts_ = timeouts;
    return true;
}

bool TermiosPort::Read(std::span<std::uint8_t> buffer, std::size_t& got) {
    got = 0;
    if (fd_ < 0) return Fail(EBADF);
    FdSource source(fd_);
    int error = 0;
    if (!ReadWithTimeouts(source, time::SystemClock(), timeouts_, buffer, got, error))
        return Fail(error);
    return true;
}

bool TermiosPort::Write(std::span<const std::uint8_t> bytes, std::size_t& written) {
    written = 0;
    if (fd_ < 0) return Fail(EBADF);
    std::optional<time::TimePoint> deadline;
    if (timeouts_.writeTotalMultiplier || timeouts_.writeTotalConstant) {
        deadline = time::SystemClock().Now() +
                   std::chrono::milliseconds(std::uint64_t{timeouts_.writeTotalMultiplier} *
                                                 bytes.size() +
                                             timeouts_.writeTotalConstant);
    }
    while (written < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            lineFreeAt_ = std::max(time::SystemClock().Now(), lineFreeAt_) + characterTime_ * n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return Fail(errno);
        pollfd p{fd_, POLLOUT, 0};
        int timeout = PollTimeoutMs(deadline);
        if (timeout == 0) break;  // time-out: report what went out
        if (::poll(&p, 1, timeout) < 0 && errno != EINTR) return Fail(errno);
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return Fail(EIO);
    }
    return true;
}

bool TermiosPort::Purge(unsigned flags) {
    if (fd_ < 0) return Fail(EBADF);
    const bool tx = flags & (PURGE_TXCLEAR | PURGE_TXABORT);
    const bool rx = flags & (PURGE_RXCLEAR | PURGE_RXABORT);
    if (tx) {
        // What was written counts as sent, as a finished write does on Windows: the closing ACK
        // of the last reply must reach the device before the next frame is started. Only bytes
        // that did not leave within their wire time and a margin (a line held by flow control)
        // are dropped.
        WaitUntilSent();
        if (!queue_->Discard(fd_)) return Fail(errno);
        lineFreeAt_ = std::min(lineFreeAt_, time::SystemClock().Now());  // what was queued is gone
    }
    // After the wait, so that what arrived meanwhile goes too.
    if (rx && ::tcflush(fd_, TCIFLUSH) != 0) return Fail(errno);
    return true;
}

bool TermiosPort::HungUp() {
    if (fd_ < 0) return false;
    // A hung-up terminal reports POLLHUP whatever is asked, and at once.
    pollfd p{fd_, 0, 0};
    int r;
    while ((r = ::poll(&p, 1, 0)) < 0 && errno == EINTR) {
    }
    return r > 0 && (p.revents & (POLLHUP | POLLNVAL));
}

bool TermiosPort::GetCts(bool& on) {
    on = false;
    if (fd_ < 0) return Fail(EBADF);
    int bits = 0;
    if (!lines_->Get(fd_, bits)) return NoModemLines(errno) ? true : Fail(errno);
    on = bits & TIOCM_CTS;
    return true;
}

}  // namespace platform::serial
