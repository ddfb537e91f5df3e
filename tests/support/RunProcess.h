#pragma once
// Runs a program to its end and keeps its exit status and what it wrote to standard error.
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace qvtest {

struct ProcessResult {
    int status = -1;      // exit status, or -1 when it did not exit normally
    std::string output;   // standard output
    std::string errors;   // standard error
    // The processor time the program used, user and system together.
    std::chrono::microseconds cpuTime{};
};

// Whether a program started by root keeps root's power to read and write any file. Without it
// the permission bits bind the program as they bind a user, so that a test run as root can
// still meet a file it may not read. (A program not started by root has no such power.) As the
// user "nobody" it is that user altogether, with the home the password database gives it; as an
// unlisted user it is a user the password database does not know (no name, no home). Only a
// test started by root can run a program as another user.
enum class FileAccess { AsStarted, BoundByPermissions, AsNobody, AsUnlistedUser };

// Runs argv[0] with the arguments; env entries are set (an empty value removes the variable).
// Exit status 125 means the file-access powers or the user could not be given up. A program still running
// after limit (when given) is killed, so that a test of a program that hangs fails instead of
// hanging itself; its status is then -1.
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env = {},
                         const std::string& workingDirectory = {},
                         FileAccess access = FileAccess::AsStarted,
                         std::chrono::milliseconds limit = std::chrono::milliseconds::zero());

}  // namespace qvtest
