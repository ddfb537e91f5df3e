#pragma once
// A serial line that never falls quiet, for the tests of what a program does on it: a
// pseudo-terminal behind a symbolic link whose far end sends one byte at a fixed interval (line
// noise, or a wrong device) and takes in whatever the program writes, from a thread of its own,
// until the object goes. The link is removed then.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>

namespace qvtest {

class BabblingLine {
public:
    BabblingLine(std::filesystem::path link, std::uint8_t byte, std::chrono::milliseconds interval);
    ~BabblingLine();
    BabblingLine(const BabblingLine&) = delete;
    BabblingLine& operator=(const BabblingLine&) = delete;

    // The terminal is there, its link leads to it and the bytes flow.
    bool Ready() const { return ready_; }
    // How many bytes the line has sent so far.
    long Sent() const { return sent_.load(); }

private:
    void Run();

    std::filesystem::path link_;
    std::uint8_t byte_;
    std::chrono::milliseconds interval_;
    int master_ = -1;
    int slaveHold_ = -1;  // keeps the terminal open between the program's openings
    int wake_[2] = {-1, -1};
    bool ready_ = false;
    std::atomic<long> sent_{0};
    std::thread thread_;
};

}  // namespace qvtest
