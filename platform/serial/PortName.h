#pragma once
// Where a Windows port name ("COM1".."COM8") lives on this machine.
#include <optional>
#include <string>
#include <string_view>

namespace platform::serial {

// "COMn" is the path in $QORVEL_COMn when set and not empty, else /dev/ttyS<n-1>; any other
// name has no device.
std::optional<std::string> ResolvePortName(std::string_view name);

}  // namespace platform::serial
