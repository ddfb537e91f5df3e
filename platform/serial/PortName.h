#pragma once
// Where a Windows port name ("COM1".."COM8") lives on this machine.
#include <optional>
#include <string>
#include <string_view>

namespace platform::serial {

// "COMn" is the path in $QORVEL_COMn when set and not empty; else COM1 and COM2 are /dev/ttyS0 and
// /dev/ttyS1 and COM3 to COM8 are /dev/ttyUSB0 to /dev/ttyUSB5. Any other name has no device.
std::optional<std::string> ResolvePortName(std::string_view name);

// The name as messages give it to a user, with the device behind it ("COM1 (/dev/ttyS0)"), so
// that the user knows which device to check or to be given access to; a name that has no device
// stays as it is.
std::string PortNameWithDevice(std::string_view name);

}  // namespace platform::serial
