#pragma once
// Globally unique identifiers of classes, interfaces and type libraries.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::com {

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::array<std::uint8_t, 8> Data4;

    friend bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
std::string ToString(const GUID& guid);
// Parses the braced form (either case); nullopt when the text is not one.
std::optional<GUID> ParseGuid(std::string_view text);

}  // namespace platform::com
