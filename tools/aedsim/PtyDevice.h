#pragma once
// The simulated AED on a pseudo-terminal: the host opens the slave side as its serial port.
// Output is paced at the baud rate, and host bytes are taken as arriving after their wire time,
// so that exchanges last about as long as on a cable.
#include "tools/aedsim/DeviceModel.h"
#include "tools/aedsim/Faults.h"
#include "tools/aedsim/XmodemDevice.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <mutex>
#include <string>
#include <thread>

namespace aedsim {

class PtyDevice {
public:
    // Opens the pseudo-terminal; 0 baud sends without pacing. Throws std::system_error.
    explicit PtyDevice(std::uint32_t baud);
    ~PtyDevice();
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    const std::string& SlavePath() const { return slavePath_; }

    // Serves until Stop (from another thread or a signal handler's flag).
    void Run();
    void Stop();
    // Serves on a thread of its own until destroyed.
    void Start();

    DeviceModel model;
    Faults faults;
    // Understand the host only when it set the line to the device's rate (the pseudo-terminal
    // carries the host's line settings); otherwise every rate is understood.
    std::atomic<bool> strictRate{false};
    int Exchanges() const { return exchanges_.load(); }
    // Waits until at least count exchanges are complete: the host's last acknowledgement
    // reaches the device after the host has already finished. False when time ran out.
    bool WaitForExchanges(int count, std::chrono::milliseconds limit);

private:
    struct Outgoing {
        std::uint8_t byte;
        TimePoint at;
    };
    void Queue(std::span<const std::uint8_t> bytes, TimePoint at);
    // Drops the bytes queued to leave after `at`.
    void Withdraw(TimePoint at);
    void Flush(TimePoint now);

    int master_ = -1;
    int slaveHold_ = -1;  // keeps the line up while no host has it open
    int wake_[2] = {-1, -1};
    std::string slavePath_;
    bool HostAtOurRate() const;

    std::uint32_t baud_ = 0;
    std::chrono::nanoseconds charTime_{0};
    std::deque<Outgoing> out_;
    TimePoint lineFree_{};
    TimePoint inputFree_{};
    XmodemDevice device_;
    std::atomic<bool> stop_{false};
    std::atomic<int> exchanges_{0};
    std::mutex exchangesMutex_;
    std::condition_variable exchangesDone_;
    std::thread thread_;
};

}  // namespace aedsim
