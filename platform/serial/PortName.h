#pragma once
// Where a Windows port name ("COM1".."COM8") lives on this machine.
#include <optional>
#include <string>
#include <string_view>

namespace platform::serial {

// "COMn" is the path in $QORVEL_COMn when set and not empty; else COM1 and COM2 are /dev/ttyS0 and
// /dev/ttyS1 and COM3 to COM8 are /dev/ttyUSB0 to /dev/ttyUSB5. Any other name has no device.
std::optional<std::string> ResolvePortName(std::string_view name);

}  // namespace platform::serial
