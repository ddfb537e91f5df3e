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
    return "/dev/ttyS" + std::to_string(number - 1);
}

}  // namespace platform::serial
