/*
 * Simulates a serial port against a test clock. Bytes the device sends wait in a time-ordered
 * queue and are read through ReadWithTimeouts once the clock reaches them. Host writes are kept
 * and passed to a callback with the time they reach the device. A pacing baud rate spaces both
 * directions by a character time. Injected failures and a hang-up make operations fail, and
 * handles from OpenHandle forward every call to the port, one at a time.
 */
#include "platform/serial/MemoryPort.h"

#include "platform/serial/TimedRead.h"

#include <algorithm>
#include <cerrno>

namespace platform::serial {

MemoryPort::MemoryPort(time::Clock& clock) : clock_(clock) {}

bool MemoryPort::Injected(Op op) {
    // True means op must fail. With the port hung up, every operation but Close fails with EIO;
    // otherwise a failure set for op fails it once and is then removed.
    if (hungUp_ && op != Op::Close) return !Fail(EIO);
    auto it = failures_.find(op);
    if (it == failures_.end()) return false;
    int error = it->second;
    failures_.erase(it);
    return !Fail(error);
}

time::Duration MemoryPort::CharacterTime() const {
    if (!pacingBaud_) return time::Duration::zero();
    // A character takes ten bit times: at 9600 baud that is 10e9 / 9600 = 1041666 ns, about 1.04
    // ms.
    return std::chrono::nanoseconds(10'000'000'000LL / pacingBaud_);
}

bool MemoryPort::GetState(LineSettings& settings) {
    // The closed check comes first, so a closed port fails with EBADF and keeps any injected
    // failure for later.
    if (closed_) return Fail(EBADF);
    if (Injected(Op::GetState)) return false;
    settings = settings_;
    return true;
}

bool MemoryPort::SetState(const LineSettings& settings) {
    if (closed_) return Fail(EBADF);
    if (Injected(Op::SetState)) return false;
    settings_ = settings;
    return true;
}

bool MemoryPort::SetTimeouts(const Timeouts& timeouts) {
    if (closed_) return Fail(EBADF);
    if (Injected(Op::SetTimeouts)) return false;
    timeouts_ = timeouts;
    return true;
}

bool MemoryPort::Read(std::span<std::uint8_t> buffer, std::size_t& got) {
    got = 0;
    if (closed_) return Fail(EBADF);
    if (Injected(Op::Read)) return false;

    class QueueSource final : public ByteSource {
    public:
        explicit QueueSource(MemoryPort& port) : port_(port) {}
        long ReadAvailable(std::span<std::uint8_t> out) override {
            if (port_.hungUp_) {  // gone in the middle of the read
                errno = EIO;
                return -1;
            }
            auto now = port_.clock_.Now();
            std::size_t n = 0;
            while (n < out.size() && !port_.incoming_.empty() && port_.incoming_.front().at <= now) {
                out[n++] = port_.incoming_.front().byte;
                port_.incoming_.pop_front();
            }
            return static_cast<long>(n);
        }
        bool WaitReadable(std::optional<time::TimePoint> deadline) override {
            std::optional<time::TimePoint> next;
            if (!port_.incoming_.empty()) next = port_.incoming_.front().at;
            if (!next && !deadline) {
                errno = EDEADLK;  // nothing will ever arrive: an endless wait would hang the test
                return false;
            }
            // Sleeps to the earlier of the next arrival and the deadline: a byte due at 5 ms with
            // a deadline at 3 ms wakes the clock at 3 ms.
            auto until = next && deadline ? std::min(*next, *deadline) : next ? *next : *deadline;
            port_.clock_.SleepUntil(until);
            return true;
        }

    private:
        MemoryPort& port_;
    } source(*this);

    int error = 0;
    if (!ReadWithTimeouts(source, clock_, timeouts_, buffer, got, error)) return Fail(error);
    return true;
}

bool MemoryPort::Write(std::span<const std::uint8_t> bytes, std::size_t& written) {
    written = 0;
    if (closed_) return Fail(EBADF);
    if (Injected(Op::Write)) return false;
    hostBytes_.insert(hostBytes_.end(), bytes.begin(), bytes.end());
    written = bytes.size();
    auto arrived = clock_.Now();
    if (pacingBaud_) {
        // Writes queue behind each other. At 9600 baud, 3 bytes written at 0 on a free line arrive
        // at about 3.125 ms, and a write at 1 ms starts only when the line frees at 3.125 ms.
        arrived = std::max(arrived, lineFreeAt_) + CharacterTime() * static_cast<long>(bytes.size());
        lineFreeAt_ = arrived;
    }
    // The callback learns when the bytes reach the device, so a test can answer with DeviceSend at
    // a later time.
    if (onHostWrite_) onHostWrite_(bytes, arrived);
    return true;
}

void MemoryPort::DeviceSend(std::span<const std::uint8_t> bytes) { DeviceSend(bytes, clock_.Now()); }

void MemoryPort::DeviceSend(std::span<const std::uint8_t> bytes, time::TimePoint at) {
    for (auto b : bytes) {
        auto when = at;
        if (pacingBaud_) when = std::max(at, lastIncoming_) + CharacterTime();
        when = std::max(when, lastIncoming_);  // bytes arrive in the order they were sent
        incoming_.push_back({b, when});
        lastIncoming_ = when;
    }
}

void MemoryPort::WithdrawDeviceBytes(time::TimePoint at) {
    while (!incoming_.empty() && incoming_.back().at > at) incoming_.pop_back();
    // The queue is in time order, so bytes after at sit at its back. With bytes left, the next
    // send follows the last of them; with none left, the withdrawn bytes no longer hold it back.
    lastIncoming_ = incoming_.empty() ? std::min(lastIncoming_, at) : incoming_.back().at;
}

bool MemoryPort::Purge(unsigned flags) {
    if (closed_) return Fail(EBADF);
    if (Injected(Op::Purge)) return false;
    // Every purge that gets this far is counted, whatever its flags; transmit flags change nothing
    // else, since written bytes are already recorded.
    ++purges_;
    if (flags & (PURGE_RXCLEAR | PURGE_RXABORT)) {
        // Only what has arrived is thrown away; bytes still on the wire come in later.
        auto now = clock_.Now();
        while (!incoming_.empty() && incoming_.front().at <= now) incoming_.pop_front();
    }
    return true;
}

bool MemoryPort::GetCts(bool& on) {
    on = false;
    if (closed_) return Fail(EBADF);
    if (Injected(Op::GetCts)) return false;
    on = cts_;
    return true;
}

std::unique_ptr<Port> MemoryPort::OpenHandle(int& error) {
    class Handle final : public Port {
    public:
        explicit Handle(MemoryPort& port) : port_(port) {}
        ~Handle() override { Close(); }
        bool GetState(LineSettings& s) override { return Pass(port_.GetState(s)); }
        bool SetState(const LineSettings& s) override { return Pass(port_.SetState(s)); }
        bool SetTimeouts(const Timeouts& t) override { return Pass(port_.SetTimeouts(t)); }
        bool Read(std::span<std::uint8_t> b, std::size_t& got) override {
            return Pass(port_.Read(b, got));
        }
        bool Write(std::span<const std::uint8_t> b, std::size_t& written) override {
            return Pass(port_.Write(b, written));
        }
        bool Purge(unsigned flags) override { return Pass(port_.Purge(flags)); }
        bool GetCts(bool& on) override { return Pass(port_.GetCts(on)); }
        bool HungUp() override { return port_.HungUp(); }
        bool Close() override {
            // A second Close of the same handle returns true without closing the port again.
            if (done_) return true;
            done_ = true;
            return Pass(port_.Close());
        }

    private:
        // A failure is passed on with the port's last error.
        bool Pass(bool ok) { return ok || Fail(port_.LastError()); }
        MemoryPort& port_;
        bool done_ = false;
    };
    // Opening needs a closed port, so a second handle gets EBUSY; a new open also clears a
    // hang-up.
    if (!closed_) {
        error = EBUSY;
        return nullptr;
    }
    closed_ = false;
    hungUp_ = false;
    return std::make_unique<Handle>(*this);
}

bool MemoryPort::Close() {
    if (closed_) return Fail(EBADF);
    // The port counts as closed before the injected failure is checked, so even a failed Close
    // leaves it closed.
    closed_ = true;
    if (Injected(Op::Close)) return false;
    return true;
}

}  // namespace platform::serial
