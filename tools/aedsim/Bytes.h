#pragma once
// Little-endian fields and texts in the simulated AED's blocks. Written here rather than taken
// from the host's code, so that the simulator does not share a fault with the code it tests.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace aedsim {

inline void PutLe16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutLe32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::uint16_t GetLe16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
inline std::uint32_t GetLe32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}
// The text's characters from at on, at most size of them.
inline void PutText(std::span<std::uint8_t> b, std::size_t at, std::string_view text,
                    std::size_t size = std::string_view::npos) {
    const std::size_t n = std::min(text.size(), size);
    std::copy_n(text.begin(), n, b.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace aedsim
