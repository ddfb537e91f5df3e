/*
 * Byte i of a field holds bits 8i to 8i+7; for example, 0x1234 is stored as 0x34, 0x12.
 */
#pragma once
// Little-endian fields of wire records, byte by byte.
#include <cstddef>
#include <cstdint>
#include <span>

namespace qorvel::link {

inline std::uint16_t GetLe16(std::span<const std::uint8_t> b, std::size_t at) {
    // Bytes at and at+1 must lie within the span.
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t GetLe32(std::span<const std::uint8_t> b, std::size_t at) {
    // Each byte is widened to 32 bits before shifting, so the shift by 24 cannot overflow int.
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
           (std::uint32_t{b[at + 3]} << 24);
}
inline void PutLe16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutLe32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace qorvel::link
