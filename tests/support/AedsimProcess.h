#pragma once
// The aedsim program running for one test: started with its link path, waited for until the
// link appears, and ended with SIGTERM when the test is done (also when an assertion failed).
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

    // The program runs and its link exists.
    bool Ready() const { return ready_; }
    // Ends the program with SIGTERM and returns its exit status (-1 when it did not exit).
    int Terminate();

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

}  // namespace qvtest
