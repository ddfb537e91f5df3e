#include "platform/serial/PortName.h"

#include <charconv>
#include <cstdlib>

namespace platform::serial {

std::optional<std::string> ResolvePortName(std::string_view name) {
    if (name.size() < 4 || name.substr(0, 3) != "COM") return std::nullopt;
    auto digits = name.substr(3);
    unsigned number = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size() || number == 0 || number > 255)
        return std::nullopt;
    std::string variable = "QORVEL_COM" + std::to_string(number);
    if (const char* path = std::getenv(variable.c_str()); path && *path) return std::string(path);
    // The PC's own ports first, then the USB adapters in the order they were plugged in, as a PC
    // numbers them COM3 and up: the detection over COM1 to COM4 finds an AED on a USB cable.
    if (number <= 2) return "/dev/ttyS" + std::to_string(number - 1);
    if (number <= 8) return "/dev/ttyUSB" + std::to_string(number - 3);
    return std::nullopt;
}

std::string PortNameWithDevice(std::string_view name) {
    std::string text(name);
    if (auto path = ResolvePortName(name)) text += " (" + *path + ")";
    return text;
}

}  // namespace platform::serial
