/*
 * Converts GUIDs to and from the 38-character braced text form. ToString prints each field as
 * fixed-width upper-case hex, and ParseGuid checks the length, braces and dash positions before
 * reading the same fields back, so any text ToString produces parses to the same GUID.
 */
#include "platform/com/Guid.h"

#include <cstdio>

namespace platform::com {

std::string ToString(const GUID& g) {
    // Thirty-eight characters and the terminating null fit in 40, since every field has a fixed
    // width.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2],
                  g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

std::optional<GUID> ParseGuid(std::string_view text) {
    // {8-4-4-4-12}
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
    std::string_view s = text.substr(1, 36);
    if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return std::nullopt;
    // Reads len digits from s[pos] in base 16 and fails on any non-hex character; for example,
    // "1A" gives 1*16+10 = 26.
    auto hex = [&](std::size_t pos, std::size_t len, std::uint64_t& out) {
        out = 0;
        for (std::size_t i = pos; i < pos + len; ++i) {
            char c = s[i];
            int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (v < 0) return false;
            out = out * 16 + static_cast<std::uint64_t>(v);
        }
        return true;
    };
    GUID g{};
    std::uint64_t v;
    if (!hex(0, 8, v)) return std::nullopt;
    g.Data1 = static_cast<std::uint32_t>(v);
    if (!hex(9, 4, v)) return std::nullopt;
    g.Data2 = static_cast<std::uint16_t>(v);
    if (!hex(14, 4, v)) return std::nullopt;
    g.Data3 = static_cast<std::uint16_t>(v);
    // The first two bytes come before the dash at 23 and the other six come after it, two digits
    // each.
    const std::size_t bytePos[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!hex(bytePos[i], 2, v)) return std::nullopt;
        g.Data4[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
    }
    return g;
}

}  // namespace platform::com
