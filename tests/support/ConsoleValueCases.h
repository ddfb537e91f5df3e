#pragma once
// The values typed for the UI board test ("K7ProUI Test") of the test console, which both
// modules send alike as a 16-bit number: what each text sends, or that it is refused.
#include <cstdint>
#include <optional>
#include <string>

namespace qvtest {

inline const std::string kInvalidDecimalValue = "The value must be a decimal number from 0 to 65535.\nNothing was sent.";
inline const std::string kNoArgumentSelected = "No argument selected!\nNothing was sent.";

struct ConsoleValueCase {
    const char* text;
    std::optional<std::uint16_t> sent;  // none: refused with kInvalidDecimalValue, nothing sent
};

inline constexpr ConsoleValueCase kProUiValueCases[] = {
    {"0", 0},
    {"12", 12},
    {"300", 300},
    {"65535", 0xFFFF},
    {"000123", 123},
    {"0000000000065535", 0xFFFF},
    {"00000", 0},
    {"", std::nullopt},
    {"abc", std::nullopt},
    {"12a", std::nullopt},
    {" 12", std::nullopt},
    {"12 ", std::nullopt},
    {"+12", std::nullopt},
    {"-1", std::nullopt},
    {"0x10", std::nullopt},
    {"65536", std::nullopt},
    {"70000", std::nullopt},
    {"99999999999999999999", std::nullopt},
};

}  // namespace qvtest
