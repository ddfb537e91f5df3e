#pragma once
// Starting another program without a shell and without waiting for it (the desktop's "open"
// of a web page runs this way).
#include <string>
#include <vector>

namespace platform::ui {

// Starts the program found on PATH with the arguments, each passed as it is; false when it
// could not be started.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace platform::ui
