#pragma once
// A parameter card's first sector, read for a get and written by a set: the card found on a
// drive the user picks, its utility block read and its type checked first. Every failure shows
// its message; the caller goes on only after true.
#include <cstdint>
#include <span>

namespace qorvel32 {

// Fills sector (at least one sector long) with the card file's first 512 bytes.
bool ReadCardParameterSector(std::span<std::uint8_t> sector);
// Writes the parameter image of the record that sector holds behind its first byte over the first
// 512 bytes of the card file: the file is neither created nor truncated, so what lies behind the
// first sector stays.
bool WriteCardParameterSector(std::span<const std::uint8_t> sector);

}  // namespace qorvel32
