#pragma once
// The aedsim program running for one test: started with its link path, waited for until the
// link leads to its terminal, and ended with SIGTERM when the test is done (also when an
// assertion failed).
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qvtest {

class AedsimProcess {
public:
    AedsimProcess(const std::string& program, const std::string& link, std::vector<std::string> moreArgs);
    ~AedsimProcess();
    AedsimProcess(const AedsimProcess&) = delete;
    AedsimProcess& operator=(const AedsimProcess&) = delete;

    // The program runs and its link leads to a terminal.
    bool Ready() const { return ready_; }
    // Waits at most limit for the program to end by itself: its exit status, -1 when it still
    // runs (or did not exit normally).
    int WaitForExit(std::chrono::milliseconds limit);
    // Ends the program with SIGTERM and returns its exit status (-1 when it did not exit).
    int Terminate();

private:
    // Takes the program's end when it has ended; true then.
    bool Reap(int options);

    pid_t pid_ = -1;
    int status_ = -1;
    bool ready_ = false;
};

}  // namespace qvtest
