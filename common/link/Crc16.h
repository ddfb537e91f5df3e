#pragma once
// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final XOR.
#include <cstdint>
#include <span>

namespace qorvel::link {

std::uint16_t Crc16Xmodem(std::span<const std::uint8_t> data);

}  // namespace qorvel::link
