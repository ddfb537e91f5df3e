/*
 * Breaks the current calendar time into local fields with reentrant localtime_r.
 */
#include "platform/time/LocalTime.h"

namespace platform::time {

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return local;
}

}  // namespace platform::time
