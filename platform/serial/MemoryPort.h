#pragma once
// A port that lives in memory, for tests and the in-process simulator: bytes written by the host
// are recorded and handed to a device callback; bytes the device sends arrive at the times it
// gives (optionally paced at a baud rate), measured on an injected clock, so that time-outs can
// be tested with a manual clock without sleeping. Single-threaded.
#include "platform/serial/Port.h"
#include "platform/time/Clock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform::serial {

class MemoryPort final : public Port {
public:
    // The port starts closed; OpenHandle or Reopen opens it.
    explicit MemoryPort(time::Clock& clock);
    void Reopen() {
        closed_ = false;
        hungUp_ = false;
    }

    // Host side.
    bool GetState(LineSettings& settings) override;
    bool SetState(const LineSettings& settings) override;
    bool SetTimeouts(const Timeouts& timeouts) override;
    bool Read(std::span<std::uint8_t> buffer, std::size_t& got) override;
    bool Write(std::span<const std::uint8_t> bytes, std::size_t& written) override;
    bool Purge(unsigned flags) override;
    bool GetCts(bool& on) override;
    bool HungUp() override { return hungUp_; }
    bool Close() override;

    // Opens the port as a program opens a device: one holder at a time (EBUSY otherwise). The
    // handle forwards to this port and closes it when destroyed.
    std::unique_ptr<Port> OpenHandle(int& error);

    // Device side. The callback receives every host write with the time its last byte reached
    // the device (later than the write when the line is paced).
    using HostWriteHandler =
        std::function<void(std::span<const std::uint8_t> bytes, time::TimePoint arrived)>;
    void OnHostWrite(HostWriteHandler handler) { onHostWrite_ = std::move(handler); }
    // Queues bytes for the host; they become readable at `at` (now when omitted) or, when paced,
    // one character time after the previous byte at the earliest.
    void DeviceSend(std::span<const std::uint8_t> bytes);
    void DeviceSend(std::span<const std::uint8_t> bytes, time::TimePoint at);
    // Takes back the device's bytes that would become readable after `at`.
    void WithdrawDeviceBytes(time::TimePoint at);
    void SetCts(bool on) { cts_ = on; }
    // Paces both directions at this many bits per second (10 bits a byte); 0 = instant.
    void SetPacing(std::uint32_t baud) { pacingBaud_ = baud; }
    time::Duration CharacterTime() const;

    // Makes the next call of an operation fail with the error (tests of the link's messages).
    enum class Op { GetState, SetState, SetTimeouts, Read, Write, Purge, GetCts, Close };
    void FailNext(Op op, int error) { failures_[op] = error; }
    // The device goes away, as an unplugged adapter does: every operation but the close fails
    // with EIO until the port is opened again.
    void HangUp() { hungUp_ = true; }

    // What the host wrote, in order, and the device's bytes not yet read.
    const std::vector<std::uint8_t>& HostBytes() const { return hostBytes_; }
    void ClearHostBytes() { hostBytes_.clear(); }
    std::size_t PendingDeviceBytes() const { return incoming_.size(); }
    const LineSettings& Settings() const { return settings_; }
    const Timeouts& CurrentTimeouts() const { return timeouts_; }
    bool IsClosed() const { return closed_; }
    int PurgeCount() const { return purges_; }

private:
    struct Incoming {
        std::uint8_t byte;
        time::TimePoint at;
    };
    // An injected failure or the hang-up; false when the operation may go on.
    bool Injected(Op op);

    time::Clock& clock_;
    LineSettings settings_{19200, 8, Parity::None, 1, false};
    Timeouts timeouts_;
    std::deque<Incoming> incoming_;
    std::vector<std::uint8_t> hostBytes_;
    HostWriteHandler onHostWrite_;
    std::map<Op, int> failures_;
    std::uint32_t pacingBaud_ = 0;
    time::TimePoint lastIncoming_{};
    time::TimePoint lineFreeAt_{};
    bool cts_ = false;
    bool closed_ = true;
    bool hungUp_ = false;
    int purges_ = 0;
};

}  // namespace platform::serial
