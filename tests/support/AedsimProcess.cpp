/*
 * Runs the aedsim program as a child process for one test. The constructor spawns it with --pty
 * and the link path, then polls every 50 ms, up to 100 times, until the link is a symbolic link
 * leading to something or the child has ended. Reap records the exit status and clears pid_, so
 * WaitForExit, Terminate and the destructor all work once the child is gone.
 */
#include "tests/support/AedsimProcess.h"

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace qvtest {
namespace {
constexpr auto kPoll = std::chrono::milliseconds(50);
constexpr int kReadyPolls = 100;
}  // namespace

AedsimProcess::AedsimProcess(const std::string& program, const std::string& link,
                             std::vector<std::string> moreArgs) {
    // The program path is also passed as argv[0], followed by the --pty option, the link and any
    // extra arguments.
    std::vector<std::string> args{program, "--pty", link};
    args.insert(args.end(), moreArgs.begin(), moreArgs.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
        return;
    }
    // A link may be there before the program made it (left by an earlier run): only one that
    // leads to a terminal is the program's.
    auto leads = [&] {
        std::error_code ec;
        return std::filesystem::is_symlink(link, ec) && std::filesystem::exists(link, ec);
    };
    // The wait lasts at most 100 polls of 50 ms, 5 seconds in all, and stops early once the link
    // leads somewhere or the child has already exited.
    for (int i = 0; i < kReadyPolls && !leads() && !Reap(WNOHANG); ++i) std::this_thread::sleep_for(kPoll);
    // A child that exited during the wait has pid_ set to -1, so it is never Ready even if a link
    // was left behind.
    ready_ = pid_ > 0 && leads();
}

AedsimProcess::~AedsimProcess() { Terminate(); }

bool AedsimProcess::Reap(int options) {
    // A pid below zero means the child was never started or is already reaped, so there is nothing
    // left to wait for.
    if (pid_ < 0) return true;
    int status = 0;
    pid_t done = ::waitpid(pid_, &status, options);
    if (done != pid_) return false;
    pid_ = -1;
    // An end by a signal, such as the SIGTERM from Terminate, records -1 rather than an exit code.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

int AedsimProcess::WaitForExit(std::chrono::milliseconds limit) {
    for (auto waited = std::chrono::milliseconds(0); !Reap(WNOHANG); waited += kPoll) {
        if (waited >= limit) return -1;
        std::this_thread::sleep_for(kPoll);
    }
    return status_;
}

int AedsimProcess::Terminate() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        // The blocking wait collects the child after SIGTERM, so no zombie is left and status_
        // holds its end.
        Reap(0);
    }
    return status_;
}

}  // namespace qvtest
