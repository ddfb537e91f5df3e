/*
 * Computes CRC-16/XMODEM one byte per step from a 256-entry table that MakeTable fills at compile
 * time.
 */
#include "common/link/Crc16.h"

#include <array>

namespace qorvel::link {
namespace {

constexpr std::array<std::uint16_t, 256> MakeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t crc = static_cast<std::uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        table[i] = crc;
    }
    return table;
}
constexpr auto kTable = MakeTable();

}  // namespace

std::uint16_t Crc16Xmodem(std::span<const std::uint8_t> data) {
    std::uint16_t crc = 0;
    // The register's high byte XORed with the input byte picks the table entry; an empty span
    // leaves the result at 0.
    for (auto b : data) crc = static_cast<std::uint16_t>((crc << 8) ^ kTable[((crc >> 8) ^ b) & 0xFF]);
    return crc;
}

}  // namespace qorvel::link
