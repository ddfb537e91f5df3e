#include "tests/support/Fifo.h"

#include <csignal>
#include <fcntl.h>
#include <future>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace qvtest {

Fifo::Fifo(std::filesystem::path path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
}

Fifo::~Fifo() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

bool Fifo::EndsWithoutAPeer(const std::function<void()>& work, std::chrono::milliseconds bound) const {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(bound) == std::future_status::ready) {
        done.get();
        return true;
    }
    // A writer set free writes into a pipe whose reader left: an error, not the end of the test.
    std::signal(SIGPIPE, SIG_IGN);
    // Both ends at once, then gone: a waiting open returns, and reads then meet the end.
    for (;;) {
        const int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        if (done.wait_for(std::chrono::milliseconds(100)) == std::future_status::ready) break;
    }
    done.get();
    return false;
}

}  // namespace qvtest
