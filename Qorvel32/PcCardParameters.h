#pragma once
// A parameter card's first sector, read for a get and for a set, which then writes it back: the
// card found on a drive the user picks, its utility block read and its type checked first.
// Every failure shows its message; the caller goes on only after true.
#include <cstdint>
#include <span>

namespace qorvel32 {

// Fills sector (at least one sector long) with the card file's first 512 bytes.
bool ReadCardParameterSector(std::span<std::uint8_t> sector);
// Writes the first 512 bytes of the card file that the last read found from sector (the record
// behind byte 0, which becomes the parameter card's type) in place: the file is neither created
// nor truncated, and what lies behind the first sector stays.
bool WriteCardParameterSector(std::span<const std::uint8_t> sector);

}  // namespace qorvel32
