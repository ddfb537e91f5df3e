#include "tests/support/Fifo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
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

bool Fifo::EndsWithoutAPeer(const std::function<void()>& work, std::chrono::milliseconds bound,
                            std::chrono::milliseconds giveUp) const {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(bound) == std::future_status::ready) {
        done.get();
        return true;
    }
    // A writer set free writes into a pipe whose reader left: an error, not the end of the test.
    std::signal(SIGPIPE, SIG_IGN);
    // Both ends at once, then gone: a waiting open returns, and reads then meet the end.
    const auto deadline = std::chrono::steady_clock::now() + giveUp;
    for (;;) {
        const int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        if (done.wait_for(std::chrono::milliseconds(100)) == std::future_status::ready) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            // Waiting on something no peer at the FIFO ends: the test fails here, and the
            // program with it, since the future would wait for the work at the end of scope.
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            std::fprintf(stderr, "%s.%s: the work did not end, with or without a peer at %s: giving up\n",
                         test ? test->test_suite_name() : "?", test ? test->name() : "?", path_.c_str());
            std::fflush(stderr);
            std::_Exit(1);
        }
    }
    done.get();
    return false;
}

}  // namespace qvtest
