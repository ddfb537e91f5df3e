#pragma once
// A named pipe (FIFO) for a test of code that must not wait on one: the work runs on a thread
// of its own, and when it has not returned within a bound, the FIFO is given a peer at both
// ends (which ends any open waiting on it, and makes reads end) so that the test ends instead
// of hanging. Work that waits on something else (reads a device for ever, say) ends the test
// program with a failure. Removed at the end of the test.
#include <chrono>
#include <filesystem>
#include <functional>

namespace qvtest {

class Fifo {
public:
    explicit Fifo(std::filesystem::path path);
    ~Fifo();
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Runs work (which may open the FIFO); true when it returned within the bound by itself,
    // false when it had to be set free. When it has not returned `giveUp` after the bound either,
    // the program says so on standard error and ends with status 1: a test must fail, not hang,
    // and the work's thread cannot be stopped.
    bool EndsWithoutAPeer(const std::function<void()>& work,
                          std::chrono::milliseconds bound = std::chrono::seconds(20),
                          std::chrono::milliseconds giveUp = std::chrono::seconds(60)) const;

private:
    std::filesystem::path path_;
};

}  // namespace qvtest
