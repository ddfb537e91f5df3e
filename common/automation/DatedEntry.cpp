/*
 * Formats the closing error-log entry: the date and 12-hour time go through a 64-byte buffer, then
 * model, serial and version are appended with CRLF endings.
 */
#include "common/automation/DatedEntry.h"

#include <cstdio>

namespace qorvel::automation {

std::string DatedEntry(const std::tm& time, std::string_view model, std::string_view serial,
                       std::string_view version) {
    // Hour 0 gives 12 AM, 12 gives 12 PM and 15 gives 3 PM.
    const int hour12 = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
    char line[64];
    std::snprintf(line, sizeof line, "%02d/%02d/%d  %02d:%02d:%02d %s\r\n", time.tm_mon + 1, time.tm_mday,
                  time.tm_year + 1900, hour12, time.tm_min, time.tm_sec, time.tm_hour < 12 ? "AM" : "PM");
    std::string entry = line;
    entry.append(model).append(" ").append(serial).append(" ").append(version).append("\r\n\r\n");
    return entry;
}

}  // namespace qorvel::automation
