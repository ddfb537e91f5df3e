#pragma once
// The wall clock as the user's time zone reads it, for texts that carry a date.
#include <ctime>

namespace platform::time {

// The local date and time now.
std::tm LocalNow();

}  // namespace platform::time
