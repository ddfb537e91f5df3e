#pragma once
// Runs a program to its end and keeps its exit status and what it wrote to standard error.
#include <map>
#include <string>
#include <vector>

namespace qvtest {

struct ProcessResult {
    int status = -1;      // exit status, or -1 when it did not exit normally
    std::string output;   // standard output
    std::string errors;   // standard error
};

// Runs argv[0] with the arguments; env entries are set (an empty value removes the variable).
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env = {},
                         const std::string& workingDirectory = {});

}  // namespace qvtest
