#pragma once
// An edit's text read as an unsigned 32-bit decimal number, as a dialog's data exchange reads
// it: blanks around the digits are allowed, anything else (a sign, letters, no digit at all, a
// number beyond 32 bits) is not a number.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qorvel::exchange {

inline std::optional<std::uint32_t> ReadUnsigned32(std::string_view text) {
    auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > UINT32_MAX) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace qorvel::exchange
