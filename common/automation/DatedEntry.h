#pragma once
// The entry that closes the error log of a run that reported something: the local date and
// time, then the device's model, serial number and version text, then a blank line.
#include <ctime>
#include <string>
#include <string_view>

namespace qorvel::automation {

// "MM/DD/YYYY  hh:mm:ss AM\r\n" (12-hour clock, always AM or PM whatever the locale), then
// "<model> <serial> <version>\r\n\r\n".
std::string DatedEntry(const std::tm& time, std::string_view model, std::string_view serial,
                       std::string_view version);

}  // namespace qorvel::automation
