#pragma once
// Comparison of texts the user typed with the ones expected, where letter case does not count
// (ASCII letters only, as the texts compared are).
#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform {

inline bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace platform
